/*
 * Keeps timing data in two places: a ring of time-stamped events and a table of per-section sums
 * for each frame of the history. Begin and End write to both, and NextFrame closes one frame and
 * opens the next. Readers look one frame back, because the current frame's sums are still partial.
 * PerfBegin, PerfEnd and sPerformerFrameStep forward to the global profiler when there is one.
 */
#include "base/core/profiler.hpp"

#include "base/core/debug.hpp"
#include "base/core/memory.hpp"

#include <chrono>
#include <cstring>

sPerformer* sPerf = nullptr;

namespace {

uint64_t SteadyMicros()
{
  using namespace std::chrono;
  return uint64_t(duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count());
}

uint64_t (*gClock)() = SteadyMicros;

struct NamedSection {
  const char* name;
  uint32_t colour;
};
// The index is the section number, so the order must match PerfSection.
constexpr NamedSection kNamed[16] = {
    {"default", 0xFF808080},   {"OnPaint", 0xFF0000FF},    {"OnFrame", 0xFF00FF00},
    {"OnTick", 0xFFFF0000},    {"OnKey", 0xFFFFFF00},      {"OnPaintGui", 0xFF00FFFF},
    {"JobPrep", 0xFFFF00FF},   {"JobPaint", 0xFF8080FF},   {"Flip", 0xFFFFFFFF},
    {"BonePhase", 0xFF80FF80}, {"BonePaint", 0xFFFF8080}, {"BoneHandler", 0xFF408040},
    {"Particle", 0xFFFF8000},  {"JobHandler", 0xFF0080FF}, {"Handler1", 0xFF804000},
    {"Handler2", 0xFF004080},
};

}  // namespace

void sPerformer::SetClockSource(uint64_t (*micros)())
{
  gClock = micros ? micros : SteadyMicros;
}

sPerformer::sPerformer()
{
  ring_ = static_cast<PerfEvent*>(sALLOC(sizeof(PerfEvent) * kEvents));
  sums_ = static_cast<uint32_t*>(sALLOC(sizeof(uint32_t) * kHistory * kSections));
  if (!ring_ || !sums_)
    sFatal("out of memory");
  std::memset(ring_, 0, sizeof(PerfEvent) * kEvents);
  std::memset(sums_, 0, sizeof(uint32_t) * kHistory * kSections);
  for (int i = 0; i < 16; i++)
    sections_[i] = {PK_TIMER, kNamed[i].name, kNamed[i].colour};
  // The clock counts microseconds already: its calibration point is the
  // profiler's start, so times never jump between frames.
  calibration_ = gClock();
  Begin(PERF_DEFAULT);
}

sPerformer::~sPerformer()
{
  End(PERF_DEFAULT);
  sFreeMem(ring_);
  sFreeMem(sums_);
}

uint32_t sPerformer::GetMicroseconds() const
{
  // The narrowed value wraps after about 71 minutes; differences modulo 2^32 stay right for
  // shorter stretches.
  return uint32_t(gClock() - calibration_);
}

void sPerformer::Record(uint8_t type, int section, uint32_t time)
{
  ring_[ringPos_] = {type, 0, uint16_t(section), time};
  // The mask works because kEvents is a power of two: position 65535 is followed by 0. written_
  // keeps counting, so an event's running number can outlive its slot.
  ringPos_ = (ringPos_ + 1) & (kEvents - 1);
  written_++;
}

void sPerformer::Begin(int section)
{
  sVERIFY(section >= 0 && section < kSections && sections_[section].kind == PK_TIMER);
  uint32_t now = GetMicroseconds();
  Record(PE_BEGIN, section, now);
  // Subtracting the start and later adding the end leaves the duration, even if the sum wraps in
  // between: begin at 100, end at 350, sum 250.
  Sums(frame_)[section] -= now;
  open_[section]++;
}

void sPerformer::End(int section)
{
  sVERIFY(section >= 0 && section < kSections && sections_[section].kind == PK_TIMER);
  uint32_t now = GetMicroseconds();
  Record(PE_END, section, now);
  Sums(frame_)[section] += now;
  if (open_[section] > 0)
    open_[section]--;
}

void sPerformer::NextFrame()
{
  End(PERF_DEFAULT);
  uint32_t now = GetMicroseconds();
  Record(PE_FRAME, 0, now);
  // Open stretches are closed here in the old frame and reopened below at the same time. One begun
  // at 900 and ended at 1300, with the frame ending at 1000, gives 100 to this frame and 300 to
  // the next.
  for (int s = 0; s < kSections; s++)
    Sums(frame_)[s] += now * uint32_t(open_[s]);
  if (sampling_) {
    frame_ = (frame_ + 1) % kHistory;
    // Taken after the frame event is recorded, so that event belongs to the finished frame.
    frameStart_[frame_] = ringPos_;
    frameFirst_[frame_] = written_;
  } else {
    ringPos_ = frameStart_[frame_];
    written_ = frameFirst_[frame_];
  }
  uint32_t* sums = Sums(frame_);
  std::memset(sums, 0, sizeof(uint32_t) * kSections);
  for (int s = 0; s < kSections; s++)
    sums[s] -= now * uint32_t(open_[s]);
  Begin(PERF_DEFAULT);
}

uint32_t sPerformer::FrameSum(int framesAgo, int section) const
{
  // The remainder of a negative number is negative in C++, hence the added kHistory: frame 0, one
  // back, gives -1, then 255.
  return Sums(((frame_ - framesAgo) % kHistory + kHistory) % kHistory)[section];
}

void sPerformer::LastFrameEvents(uint64_t& first, uint64_t& end) const
{
  first = frameFirst_[(frame_ + kHistory - 1) % kHistory];
  end = frameFirst_[frame_];
  // The ring holds the last kEvents events, this frame's among them.
  uint64_t oldest = written_ > uint64_t(kEvents) ? written_ - uint64_t(kEvents) : 0;
  // With first 100000, end 180000 and written_ 180001, the oldest held event is 114465 and becomes
  // first. If none of the frame is left, first equals end.
  if (first < oldest)
    first = oldest < end ? oldest : end;
}

float sPerformer::GetFps() const
{
  uint32_t last = FrameSum(1, PERF_DEFAULT);
  return last ? 1000000.0f / float(last) : 0.0f;
}

uint32_t sPerformer::Average(int section) const
{
  // Summed in 64 bits, as 32 sums may exceed 32 bits. Frames that have not run yet count as 0.
  uint64_t total = 0;
  for (int i = 1; i <= kAverageFrames; i++)
    total += FrameSum(i, section);
  return uint32_t(total / kAverageFrames);
}

void sPerformer::Paint()
{
  uint32_t last = FrameSum(1, PERF_DEFAULT);
  // At a scale of 40000, frames above 40000 count up and those below 13333 count down; others
  // leave the counter alone. The scale changes only past a net count of 100, so single slow frames
  // don't make it flicker.
  if (last > timeScale_)
    zoomCounter_++;
  else if (last < timeScale_ / 3)
    zoomCounter_--;
  if (sampling_) {
    if (zoomCounter_ > 100) {
      timeScale_ *= 2;
      zoomCounter_ = 0;
    } else if (zoomCounter_ < -100) {
      timeScale_ = timeScale_ > 1 ? timeScale_ / 2 : 1;
      zoomCounter_ = 0;
    }
  }
  // The title, the timeline and the section lines are drawn once the debug
  // fonts exist.
}

void PerfBegin(int section)
{
  if (sPerf)
    sPerf->Begin(section);
}

void PerfEnd(int section)
{
  if (sPerf)
    sPerf->End(section);
}

void sPerformerFrameStep()
{
  if (sPerf)
    sPerf->NextFrame();
}
