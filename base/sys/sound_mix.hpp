#pragma once
// Sound mixes: layered, parameter-driven sounds over the sound engine. A
// mix holds groups, a group holds entries (one sample slot each), and the
// group's parameter (0 to 100) decides through each entry's curves whether
// it sounds, how loud, at what pitch and how often. Mixes are read from
// text; aliases name slots by id (an alias's index in the list is its slot).
//
// Percent values are plain integers (100 = full); volumes, pans and
// frequencies reach the sound engine in its own units.

#include "base/core/named_object.hpp"
#include "base/core/object_list.hpp"

struct sSampleInfo;
struct sSoundMix_;
class sSoundGroup;

// Flags of an entry.
enum : int {
  sSME_PAUSED = 0x1,
  sSME_SELECTED = 0x2,
  sSME_CONTINUOUS = 0x100,      // dense at both ends: loops on without waits
  sSME_VARYING = 0x1000,        // its volume is followed every tick
  sSME_LEAVING = 0x10000000,    // the parameter left its range: fading out
};

// The value of a four-point curve c over the range points x at `value`:
// flat outside x0..x3, piecewise linear inside, truncated to an integer.
int sSoundCurveValue(const int x[4], const int c[4], int value);

class sSoundAlias : public sNamedObject {
public:
  ~sSoundAlias() override;
  // Keeps an own copy; null clears it.
  void SetFileName(const char* name);
  const char* GetFileName() const { return fileName_; }

  int Id = 0;
  int VolumeOffset = 100;  // percent

private:
  char* fileName_ = nullptr;
};

class sSoundEntry : public sNamedObject {
public:
  // Counter 0, leaving cleared, the voice stopped.
  void Stop();
  void SetPaused(bool on);
  void SetSelected(bool on);
  // Starts fading out; a continuous entry waits for its fade-out first.
  void Leave();
  // Where `value` lies in x0..x3: 0 below, 1 above (and when x0 = x3).
  float RangePosition(int value) const;
  // One tick of `ms`: starts, follows and ends the entry's voice.
  void Update(int ms);
  // Sets the varying and continuous flags from the curves (after parsing).
  void Classify();
  // A wait before the next start from the density at the group's parameter.
  void ChooseDelay();

  int Flags = 0;
  int Slot = -1;      // -1 until given
  int Handle = 0;     // 0 while not playing
  int Counter = 0;    // ms; negative while waiting before a start
  int Duration = 0;   // ms, 0 until read
  int Rate = 0;       // Hz
  int X[4] = {0, 0, 0, 0};          // range points, parameter units
  int Vol[4] = {100, 100, 100, 100};  // volume curve, percent
  int Pit[4] = {0, 0, 0, 0};        // pitch curve, percent
  int Den[4] = {100, 100, 100, 100};  // density curve, percent
  int FadeIn = 0;   // ms
  int FadeOut = 0;  // ms
  sSoundGroup* Owner = nullptr;

private:
  bool InRange(int value) const { return value >= X[0] && value <= X[3]; }
  int SampleDuration();
  void StartVoice();
};

class sSoundGroup : public sNamedObject {
public:
  static constexpr int kMaxEntries = 32;

  ~sSoundGroup() override;
  void Tick(int ms);
  // The parameter clamped to 0..100; waiting entries choose a new delay.
  void SetParameter(int value);
  // What StartGroup does to a group that is already active.
  void Update(int parameter, int volume, int pan, int pitch);
  // Selecting an entry makes it the active range alone and stops every
  // entry; deselecting it makes all entries the range again.
  void SelectEntry(int index, bool on);
  // A new entry while the group has at most 30; else null.
  sSoundEntry* AddEntry(const char* name);
  void RemoveEntry(int index);
  void PauseGroup();
  void ResumeGroup();
  // The active range: the selected entry alone, or all of them.
  int RangeBegin() const { return Selected >= 0 ? Selected : 0; }
  int RangeEnd() const { return Selected >= 0 ? Selected + 1 : EntryCount; }

  sSoundMix_* Owner = nullptr;
  int Elapsed = 0;  // ms
  int Id = 0;
  int EntryCount = 0;
  int Selected = -1;
  int Parameter = 0;
  int BaseVolume = 0;    // percent
  int VolumeOffset = 0;  // percent: start volume + base volume
  int Pan = 0;           // engine units
  int PitchOffset = 0;   // percent
  uint8_t Changed = 0;
  sSoundEntry* Entries[kMaxEntries] = {};
};

struct sSoundMix_ {
  static constexpr int kMaxGroups = 32;

  explicit sSoundMix_(int masterVolume);
  ~sSoundMix_();
  sSoundMix_(const sSoundMix_&) = delete;
  sSoundMix_& operator=(const sSoundMix_&) = delete;

  // Releases every group and empties both lists.
  void Clear();
  // Reads a mix text from the archives; false when missing or damaged.
  bool LoadMix(const char* name);
  // Reads a mix text (zero-terminated) into this mix; false after an error,
  // with what was read before it kept.
  bool ParseText(const char* text);

  // Groups by id; an unknown id in StartGroup is an assertion.
  void StartGroup(int id, int parameter, int volume, int pan, int pitch);
  void StopGroup(int id);
  bool IsGroupActive(int id);
  sSoundGroup* FindGroup(int id);
  void PauseAll();
  void ResumeAll();
  void Tick(int ms);

  // Aliases by id; an unknown id gives -1, 0 or false.
  int FindAlias(int id);
  bool IsAliasPlaying(int id);
  void StopAlias(int id);
  bool GetAliasInfo(int id, sSampleInfo* info);
  // The play handle.
  int PlayAlias(int id, int volume, int pan, int pitch);
  // The number of voices changed; 0 when the slot plays nothing.
  int SetAliasParams(int id, int volume, int pan, int pitch);

  // Percent to engine volume: p = trunc((value + offset) x master x 0.01);
  // 0 is silence, else 40 p - 4000 within -10000..0.
  int VolumeRule(int value, int offset) const;
  // Pitch percent to Hz: 0 keeps the sample's own rate (0); -100 halves
  // the rate and +100 doubles it; within 0..100000.
  int PitchToFrequency(int slot, int pitch) const;
  // A pan in percent (-100 left, 100 right) in engine units.
  static int PanToEngine(int pan);

  int MasterVolume;  // percent
  int GroupCount = 0;
  sSoundGroup* Groups[kMaxGroups] = {};
  sList* Aliases;
  sList* Active;
};
