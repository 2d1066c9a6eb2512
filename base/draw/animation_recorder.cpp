/*
 * Records an animation tick by tick and plays it back: the phase words are stored raw for every
 * tick, position and rotation only once per interval as small deltas in 16.16 fixed point. Init
 * sizes the three buffers and has to come before recording or loading. Each delta builds on what
 * the samples before it decode to, so reading runs forward from the stored first values, with a
 * cache that remembers the last decoded sample. Ticks between samples are interpolated. Save
 * writes the settings and the used part of the buffers, and Load accepts only data whose settings
 * equal those given to Init.
 */
#include "base/draw/animation_recorder.hpp"

#include "base/core/debug.hpp"
#include "base/core/memory.hpp"
#include "base/core/word_cursor.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// One shift byte, then one signed mantissa byte for each of x, y and z.
constexpr int kPositionBytes = 4;
// One shift byte, then four mantissa bytes.
constexpr int kRotationBytes = 5;
// Values are limited to +-2^29 in fixed point (8192 units), so a delta
// needs a shift of at most 24 and a decoded delta fits in 32 bits.
constexpr double kFixedLimit = double(1 << 29);
// Two values at opposite limits differ by 2^30. EncodeSample's loop then stops at 23, where 2^30
// >> 23 is 128, and its extra step makes 24.
constexpr int kMaxShift = 24;

int32_t ToFixed(float value)
{
  // Clamped as a double before rounding, so an out-of-range value sticks at +-8192 instead of
  // overflowing the integer. 1.5 becomes 98304.
  double fixed = std::clamp(double(value) * 65536.0, -kFixedLimit, kFixedLimit);
  return int32_t(std::lround(fixed));
}

float FromFixed(int32_t value)
{
  return float(double(value) / 65536.0);
}

// Adds a signed delta with 32-bit wrap-around, so that a damaged block can
// not overflow.
int32_t AddDelta(int32_t value, int64_t delta)
{
  return int32_t(uint32_t(value) + uint32_t(delta));
}

// One sample of n components toward the target; the running value moves
// by what the sample decodes to.
void EncodeSample(const int32_t* target, int32_t* running, int n, uint8_t* out)
{
  // 64 bits, so that neither the difference of two 32-bit values nor its absolute value can
  // overflow.
  int64_t delta[4];
  int64_t largest = 0;
  for (int i = 0; i < n; i++) {
    delta[i] = int64_t(target[i]) - running[i];
    largest = std::max(largest, std::abs(delta[i]));
  }
  int shift = 0;
  // All components share one shift, set by the largest delta. Up to 127 the shift is 0 and the
  // sample exact. Otherwise the loop brings the largest to 255 or less and the extra step to 127
  // or less, which fits a signed byte: 1001 stops at shift 2 (250), ends at 3 and stores 125.
  if (largest > 127) {
    while ((largest >> shift) > 255)
      shift++;
    shift++;
  }
  out[0] = uint8_t(shift);
  for (int i = 0; i < n; i++) {
    // Shifting the magnitude, not the signed delta, cuts toward zero for both signs.
    int64_t magnitude = std::abs(delta[i]) >> shift;
    int8_t mantissa = int8_t(delta[i] < 0 ? -magnitude : magnitude);
    out[1 + i] = uint8_t(mantissa);
    // The running value follows the decoder, not the target. Storing 125 with shift 3 moves it by
    // 1000 for a delta of 1001, and the missing 1 is part of the next delta, so rounding errors do
    // not add up.
    running[i] = AddDelta(running[i], int64_t(mantissa) * (int64_t(1) << shift));
  }
}

void DecodeSample(const uint8_t* in, int32_t* value, int n)
{
  // Must mirror the step at the end of EncodeSample exactly. The shift byte is used unchecked
  // here, so loaded samples have to pass ShiftsValid first.
  for (int i = 0; i < n; i++)
    value[i] = AddDelta(value[i], int64_t(int8_t(in[1 + i])) * (int64_t(1) << in[0]));
}

size_t Padded(size_t bytes)
{
  // Rounds up to whole 32-bit words: 5 gives 8, and 8 stays 8.
  return (bytes + 3) & ~size_t(3);
}

void WritePadded(sWordWriter& out, const uint8_t* bytes, size_t n)
{
  const uint8_t zeros[3] = {};
  out.Bytes(bytes, n);
  out.Bytes(zeros, Padded(n) - n);
}

bool ReadPadded(sWordReader& in, uint8_t* bytes, size_t n)
{
  return in.Bytes(bytes, n) && in.Skip(Padded(n) - n);
}

// Every sample's shift byte is one the encoder can make.
bool ShiftsValid(const uint8_t* samples, int count, int stride)
{
  // The shift is the first byte of each sample, so stepping by the sample size visits just those
  // bytes.
  for (int i = 0; i < count; i++)
    if (samples[size_t(i) * size_t(stride)] > kMaxShift)
      return false;
  return true;
}

void WriteFixed(sWordWriter& out, const int32_t (&value)[4])
{
  for (int32_t v : value)
    out.Int(v);
}

void ReadFixed(sWordReader& in, int32_t (&value)[4])
{
  for (int32_t& v : value)
    v = in.Int();
}

}  // namespace

sAnimationRecorder::~sAnimationRecorder()
{
  Free();
}

void sAnimationRecorder::Free()
{
  for (void* block : {static_cast<void*>(phases_), static_cast<void*>(rotations_), static_cast<void*>(positions_)})
    if (block)
      sFreeMem(block);
  // Cleared so that a later Free, from Init or the destructor, does not release the same blocks
  // again.
  phases_ = nullptr;
  rotations_ = nullptr;
  positions_ = nullptr;
}

int sAnimationRecorder::SampleCapacity() const
{
  // Rounds up because tick 0 already takes a sample: 10 ticks at interval 4 sample at 0, 4 and 8,
  // which makes (10 + 3) / 4 = 3.
  return (maxTicks_ + interval_ - 1) / interval_;
}

void sAnimationRecorder::Init(int maxTicks, int interval, int channels)
{
  sVERIFY(maxTicks > 0 && interval > 0 && channels >= 0);
  Free();
  // SampleCapacity reads these members, so they are set before the buffers are allocated.
  maxTicks_ = maxTicks;
  interval_ = interval;
  channels_ = channels;
  phases_ = static_cast<uint32_t*>(sALLOC(sizeof(uint32_t) * size_t(channels) * size_t(maxTicks)));
  rotations_ = static_cast<uint8_t*>(sALLOC(size_t(SampleCapacity()) * kRotationBytes));
  positions_ = static_cast<uint8_t*>(sALLOC(size_t(SampleCapacity()) * kPositionBytes));
  sVERIFY(phases_ && rotations_ && positions_);
  state_ = kIdle;
  recordedTicks_ = 0;
  samples_ = 0;
  Reset();
}

void sAnimationRecorder::Reset()
{
  tick_ = 0;
  // -1 means nothing is decoded yet, so the next DecodeTo starts from the first values. This is
  // needed whenever the samples are replaced.
  cacheSample_ = -1;
}

void sAnimationRecorder::StartRecording()
{
  state_ = kRecording;
  recordedTicks_ = 0;
  samples_ = 0;
  Reset();
}

void sAnimationRecorder::StartPlayback()
{
  // Keeps the recorded data and only rewinds to tick 0.
  state_ = kPlaying;
  Reset();
}

size_t sAnimationRecorder::UsedBytes() const
{
  return sizeof(uint32_t) * size_t(channels_) * size_t(recordedTicks_) +
         size_t(samples_) * (kRotationBytes + kPositionBytes);
}

size_t sAnimationRecorder::CapacityBytes() const
{
  return sizeof(uint32_t) * size_t(channels_) * size_t(maxTicks_) +
         size_t(SampleCapacity()) * (kRotationBytes + kPositionBytes);
}

void sAnimationRecorder::Stop()
{
  // Only the end of a recording prints statistics; the data stays and can be played or saved
  // afterwards.
  if (state_ == kRecording) {
    sDPrintF("%d anim phases and %d geos recorded.\n", recordedTicks_, samples_);
    // 100 ticks count as one second: 7500 ticks give 75 seconds, printed as 01:15.
    const int seconds = recordedTicks_ / 100;
    const int capacity = maxTicks_ / 100;
    const size_t total = CapacityBytes();
    sDPrintF("%d of %d bytes used (%.2f%%) for %02d:%02d recording time (%02d:%02d).\n", int(UsedBytes()),
             int(total), total ? 100.0 * double(UsedBytes()) / double(total) : 0.0, seconds / 60, seconds % 60,
             capacity / 60, capacity % 60);
  }
  state_ = kIdle;
  Reset();
}

void sAnimationRecorder::EncodeGeometry(const sFVector& position, const sFQuat& rotation)
{
  const int32_t p[4] = {ToFixed(position.x), ToFixed(position.y), ToFixed(position.z), 0};
  const int32_t r[4] = {ToFixed(rotation.x), ToFixed(rotation.y), ToFixed(rotation.z), ToFixed(rotation.w)};
  // The first values are kept in full and the running values start equal to them, so sample 0
  // holds only zero deltas. OnTick raises recordedTicks_ after this call, which the test relies
  // on.
  if (recordedTicks_ == 0) {
    std::memcpy(firstPosition_.value, p, sizeof p);
    std::memcpy(firstRotation_.value, r, sizeof r);
    runPosition_ = firstPosition_;
    runRotation_ = firstRotation_;
  }
  EncodeSample(p, runPosition_.value, 3, positions_ + size_t(samples_) * kPositionBytes);
  EncodeSample(r, runRotation_.value, 4, rotations_ + size_t(samples_) * kRotationBytes);
  samples_++;
}

int sAnimationRecorder::OnTick(const uint32_t* phases, const sFVector& position, const sFQuat& rotation)
{
  if (state_ != kRecording)
    return state_;
  // A full buffer ends the recording, and the caller sees the idle state in the return value. The
  // check also keeps the sample count within SampleCapacity.
  if (recordedTicks_ >= maxTicks_) {
    sDPrintF("[sAnimationRecorder::OnTick] WARNING: Record Buffer Overflow!\n");
    Stop();
    return state_;
  }
  // Tested before the count goes up, so tick 0 is sampled and sample n belongs to tick n *
  // interval_.
  if (recordedTicks_ % interval_ == 0)
    EncodeGeometry(position, rotation);
  if (channels_)
    std::memcpy(phases_ + size_t(recordedTicks_) * size_t(channels_), phases, sizeof(uint32_t) * size_t(channels_));
  recordedTicks_++;
  return state_;
}

void sAnimationRecorder::DecodeTo(int sample)
{
  // Deltas can't be undone here, so going back restarts from the first values. With sample 5
  // cached, asking for 7 decodes two more, while asking for 3 decodes 0 to 3 again.
  if (sample < cacheSample_ || cacheSample_ < 0) {
    cachePosition_ = firstPosition_;
    cacheRotation_ = firstRotation_;
    cacheSample_ = -1;
  }
  for (; cacheSample_ < sample; cacheSample_++) {
    DecodeSample(positions_ + size_t(cacheSample_ + 1) * kPositionBytes, cachePosition_.value, 3);
    DecodeSample(rotations_ + size_t(cacheSample_ + 1) * kRotationBytes, cacheRotation_.value, 4);
  }
}

bool sAnimationRecorder::GetGeometryAt(int tick, sFVector* position, sFQuat* rotation)
{
  if (tick < 0 || tick >= recordedTicks_)
    return false;
  const int sample = tick / interval_;
  DecodeTo(sample);
  // The next sample is decoded into copies, so the cache stays at the current sample and later
  // calls can go on from it.
  Fixed fromP = cachePosition_, toP = cachePosition_;
  Fixed fromR = cacheRotation_, toR = cacheRotation_;
  float t = 0.0f;
  // Behind the last sample there is nothing to blend toward, so both ends stay equal and the pose
  // holds. Otherwise tick 10 at interval 4 lies between samples 2 and 3 with t = 0.5.
  if (sample + 1 < samples_) {
    DecodeSample(positions_ + size_t(sample + 1) * kPositionBytes, toP.value, 3);
    DecodeSample(rotations_ + size_t(sample + 1) * kRotationBytes, toR.value, 4);
    t = float(tick % interval_) / float(interval_);
  }
  auto lerp = [t](int32_t a, int32_t b) { return FromFixed(a) + (FromFixed(b) - FromFixed(a)) * t; };
  position->Set(lerp(fromP.value[0], toP.value[0]), lerp(fromP.value[1], toP.value[1]),
                lerp(fromP.value[2], toP.value[2]));
  sFQuat a, b;
  a.Set(FromFixed(fromR.value[0]), FromFixed(fromR.value[1]), FromFixed(fromR.value[2]), FromFixed(fromR.value[3]));
  b.Set(FromFixed(toR.value[0]), FromFixed(toR.value[1]), FromFixed(toR.value[2]), FromFixed(toR.value[3]));
  rotation->Lerp(a, b, t);
  return true;
}

bool sAnimationRecorder::GetState(uint32_t* phases, sFVector* position, sFQuat* rotation)
{
  if (state_ == kIdle || recordedTicks_ == 0)
    return false;
  // While recording this is the newest tick, during playback the play position.
  const int tick = state_ == kRecording ? recordedTicks_ - 1 : std::min(tick_, recordedTicks_ - 1);
  if (channels_)
    std::memcpy(phases, phases_ + size_t(tick) * size_t(channels_), sizeof(uint32_t) * size_t(channels_));
  GetGeometryAt(tick, position, rotation);
  // Each call during playback moves one tick on, so it should be made once per tick. At the last
  // tick the position stays and that state repeats.
  if (state_ == kPlaying && tick_ < recordedTicks_ - 1)
    tick_++;
  return true;
}

bool sAnimationRecorder::Save(sWordWriter& out) const
{
  out.Word(kVersion);
  out.Int(maxTicks_);
  out.Int(interval_);
  out.Int(channels_);
  out.Int(recordedTicks_);
  // Two zero words that Load skips with its 8 bytes.
  out.Word(0);
  out.Word(0);
  WriteFixed(out, firstPosition_.value);
  WriteFixed(out, firstRotation_.value);
  out.Bytes(phases_, sizeof(uint32_t) * size_t(channels_) * size_t(recordedTicks_));
  // The sample count is not written, as Load derives it from the tick count. Padding keeps the
  // stream on word boundaries.
  WritePadded(out, rotations_, size_t(samples_) * kRotationBytes);
  WritePadded(out, positions_, size_t(samples_) * kPositionBytes);
  return out.Ok();
}

bool sAnimationRecorder::Load(sWordReader& in)
{
  const uint32_t version = in.Word();
  const int maxTicks = in.Int();
  const int interval = in.Int();
  const int channels = in.Int();
  const int ticks = in.Int();
  in.Skip(8);
  // Rejected before anything is overwritten, so the present recording survives. Equal settings and
  // the limit on ticks ensure that the data fits the buffers from Init.
  if (in.Failed() || version != kVersion || maxTicks != maxTicks_ || interval != interval_ ||
      channels != channels_ || ticks < 0 || ticks > maxTicks_ || !phases_)
    return false;
  // Read into locals, so the members change only on success. A stream that ends here is caught
  // below, since the reader's failure latches.
  Fixed position, rotation;
  ReadFixed(in, position.value);
  ReadFixed(in, rotation.value);
  const int samples = (ticks + interval_ - 1) / interval_;
  if (!in.Bytes(phases_, sizeof(uint32_t) * size_t(channels_) * size_t(ticks)) ||
      !ReadPadded(in, rotations_, size_t(samples) * kRotationBytes) ||
      !ReadPadded(in, positions_, size_t(samples) * kPositionBytes) ||
      !ShiftsValid(rotations_, samples, kRotationBytes) || !ShiftsValid(positions_, samples, kPositionBytes)) {
    // The buffers may be partly overwritten by now, so the old recording is dropped too.
    recordedTicks_ = 0;
    samples_ = 0;
    return false;
  }
  firstPosition_ = position;
  firstRotation_ = rotation;
  recordedTicks_ = ticks;
  samples_ = samples;
  state_ = kIdle;
  // The decode cache may still belong to the former samples.
  Reset();
  return true;
}
