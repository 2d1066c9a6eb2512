#pragma once
// sPerformer, the optional frame profiler: code brackets stretches with
// PerfBegin and PerfEnd, the profiler records time-stamped events in a ring
// and sums the microseconds of each section per frame over a history of 256
// frames. Without a profiler PerfBegin and PerfEnd do nothing.

#include <cstdint>

// The named sections, all timers.
enum PerfSection : int {
  PERF_DEFAULT = 0,  // the whole frame
  PERF_ONPAINT = 1,
  PERF_ONFRAME = 2,
  PERF_ONTICK = 3,
  PERF_ONKEY = 4,
  PERF_ONPAINTGUI = 5,
  PERF_JOBPREP = 6,
  PERF_JOBPAINT = 7,
  PERF_FLIP = 8,
  PERF_BONEPHASE = 9,
  PERF_BONEPAINT = 10,
  PERF_BONEHANDLER = 11,
  PERF_PARTICLE = 12,
  PERF_JOBHANDLER = 13,
  PERF_HANDLER1 = 14,
  PERF_HANDLER2 = 15,
};

// Section kinds; 0 is a section that is not set up.
enum PerfKind : uint8_t { PK_NONE = 0, PK_TIMER = 1, PK_COUNTER = 3, PK_VALUE = 4 };
// Event types.
enum PerfEventType : uint8_t { PE_FRAME = 0, PE_BEGIN = 1, PE_END = 2, PE_COUNT = 3, PE_VALUE = 4 };

struct PerfEvent {
  uint8_t type;
  uint8_t arg;
  uint16_t section;
  uint32_t time;  // microseconds
};

class sPerformer {
public:
  static constexpr int kSections = 1024;
  static constexpr int kEvents = 65536;
  static constexpr int kHistory = 256;
  static constexpr int kAverageFrames = 32;

  // Sets up the sixteen named sections, calibrates the clock and begins
  // section 0.
  sPerformer();
  ~sPerformer();
  sPerformer(const sPerformer&) = delete;
  sPerformer& operator=(const sPerformer&) = delete;

  // A section outside 0 to 1023, or one that is not a timer, is fatal.
  void Begin(int section);
  void End(int section);
  // Ends the frame: a stretch still open is split at the frame's end, so
  // each frame's sum holds its own part of it.
  void NextFrame();
  // 1000000 / the last frame's microseconds; 0 for a frame of no time.
  float GetFps() const;
  // The mean of a section's sums over the last 32 whole frames.
  uint32_t Average(int section) const;
  // The overlay's time scale follows the frame time (auto-zoom); the
  // overlay itself is drawn by the debug panel (base/draw), which calls
  // this first.
  void Paint();

  const char* SectionName(int section) const { return sections_[section].name; }
  // A section's sum in the frame `framesAgo` frames back (0 the current).
  uint32_t FrameSum(int framesAgo, int section) const;
  int EventPosition() const { return ringPos_; }
  const PerfEvent& EventAt(int position) const { return ring_[position & (kEvents - 1)]; }
  // The events of the last whole frame by their running numbers: from the
  // first to the end (exclusive), only those the ring still holds (a frame
  // of more events than the ring loses its first ones).
  void LastFrameEvents(uint64_t& first, uint64_t& end) const;
  const PerfEvent& EventNumber(uint64_t number) const { return ring_[number & (kEvents - 1)]; }
  bool IsTimer(int section) const { return section >= 0 && section < kSections && sections_[section].kind == PK_TIMER; }
  uint32_t SectionColour(int section) const { return sections_[section].colour; }
  int FrameIndex() const { return frame_; }
  uint32_t TimeScale() const { return timeScale_; }

  // Microseconds since the calibration point. Tests give a clock of their
  // own; null restores the real one.
  uint32_t GetMicroseconds() const;
  static void SetClockSource(uint64_t (*micros)());

private:
  struct Section {
    uint8_t kind;
    const char* name;
    uint32_t colour;  // of the section's bar
  };
  void Record(uint8_t type, int section, uint32_t time);
  uint32_t* Sums(int frame) { return sums_ + frame * kSections; }
  const uint32_t* Sums(int frame) const { return sums_ + frame * kSections; }

  Section sections_[kSections] = {};
  int open_[kSections] = {};  // begins without an end, per section
  PerfEvent* ring_ = nullptr;
  uint32_t* sums_ = nullptr;
  int ringPos_ = 0;
  int frame_ = 0;
  int frameStart_[kHistory] = {};
  uint64_t written_ = 0;                // events recorded so far
  uint64_t frameFirst_[kHistory] = {};  // the running number of each frame's first event
  bool sampling_ = true;
  uint32_t timeScale_ = 40000;
  int zoomCounter_ = 0;
  uint64_t calibration_ = 0;
};

// The one profiler; null when none was made.
extern sPerformer* sPerf;

void PerfBegin(int section);
void PerfEnd(int section);
// After each paint: the global profiler's next frame.
void sPerformerFrameStep();
