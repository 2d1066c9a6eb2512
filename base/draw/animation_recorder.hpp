#pragma once
// sAnimationRecorder: records, tick by tick, a fixed number of 32-bit phase
// words and, every few ticks, one position and rotation, and plays them
// back interpolated (positions linearly, rotations by sFQuat::Lerp).
//
// Geometry samples are stored as deltas to the encoder's running value in
// 16.16 fixed point: a shift byte, then one signed byte per component
// (three for a position, four for a rotation). When a delta's magnitude
// exceeds 127 the shift is the number of halvings after which every
// magnitude fits in 255, plus one, and each byte is the magnitude shifted
// right with the delta's sign; decoding gives byte * 2^shift / 65536. The
// encoder adds what it decoded to its running value, so rounding never
// accumulates.
//
// Memory block (32-bit words): version 1, maximum ticks, geometry interval,
// channel count, tick count, two zero words, the first position and the
// first rotation (four fixed-point words each), then the recorded phase
// words, rotation samples and position samples, each padded with zero
// bytes to a multiple of four.

#include "base/core/quaternion.hpp"
#include "base/core/vector.hpp"

#include <cstddef>
#include <cstdint>

class sWordReader;
class sWordWriter;

class sAnimationRecorder {
public:
  enum State { kIdle = 0, kRecording = 1, kPlaying = 2, kPaused = 3 };
  static constexpr uint32_t kVersion = 1;

  sAnimationRecorder() = default;
  ~sAnimationRecorder();
  sAnimationRecorder(const sAnimationRecorder&) = delete;
  sAnimationRecorder& operator=(const sAnimationRecorder&) = delete;

  // Room for that many ticks of `channels` phase words, with one geometry
  // sample every `interval` ticks; the old recording goes.
  void Init(int maxTicks, int interval, int channels);
  void StartRecording();
  // From the first tick of the recording.
  void StartPlayback();
  void Pause() { state_ = kPaused; }
  void Resume() { state_ = kPlaying; }
  // After recording prints what was recorded; idle, at tick 0. The
  // recording stays for playback.
  void Stop();
  // While recording stores the tick's phase words and, every interval-th
  // tick, the position and rotation; a full buffer prints a warning and
  // stops. Returns the state.
  int OnTick(const uint32_t* phases, const sFVector& position, const sFQuat& rotation);
  // While recording, playing or paused: the phase words of the current
  // tick and the interpolated geometry; playback then moves to the next
  // tick, holding at the last. False when idle or nothing was recorded.
  bool GetState(uint32_t* phases, sFVector* position, sFQuat* rotation);
  // The geometry at any recorded tick; false past the recording.
  bool GetGeometryAt(int tick, sFVector* position, sFQuat* rotation);

  bool Save(sWordWriter& out) const;
  // False for a damaged block or one of other sizes than Init gave.
  bool Load(sWordReader& in);

  int GetStateCode() const { return state_; }
  int RecordedTicks() const { return recordedTicks_; }
  int GeometrySamples() const { return samples_; }

private:
  // Fixed-point components: x, y, z of a position or x, y, z, w of a
  // rotation.
  struct Fixed {
    int32_t value[4];
  };

  void Free();
  int SampleCapacity() const;
  size_t UsedBytes() const;
  size_t CapacityBytes() const;
  void EncodeGeometry(const sFVector& position, const sFQuat& rotation);
  // Moves the decoder to a sample, decoding forward from its cache or from
  // the first values.
  void DecodeTo(int sample);
  void Reset();

  uint32_t* phases_ = nullptr;
  uint8_t* rotations_ = nullptr;  // 5 bytes a sample
  uint8_t* positions_ = nullptr;  // 4 bytes a sample
  Fixed firstPosition_{};
  Fixed firstRotation_{};
  Fixed runPosition_{};
  Fixed runRotation_{};
  int maxTicks_ = 0;
  int channels_ = 0;
  int interval_ = 1;
  int state_ = kIdle;
  int tick_ = 0;
  int recordedTicks_ = 0;
  int samples_ = 0;
  int cacheSample_ = -1;
  Fixed cachePosition_{};
  Fixed cacheRotation_{};
};
