// Sound mixes: the groups and entries that drive voices of the sound
// engine, and the reader of the mix text.
#include "base/sys/sound_mix.hpp"

#include "base/core/debug.hpp"
#include "base/core/memory.hpp"
#include "base/core/pack_archive.hpp"
#include "base/core/random.hpp"
#include "base/core/rounding.hpp"
#include "base/core/scanner.hpp"
#include "base/core/types.hpp"
#include "base/sys/sound_engine.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kTokenGroup = 7;  // "::"
constexpr int kTokenAlias = 8;  // ".."
// Four curves of four values (X, Vol, Pit, Den) and the two fades: 4 * 4 + 2.
constexpr int kFieldCount = 18;

float Lerp(int a, int b, float t)
{
  return float(a) + float(b - a) * t;
}

// A curve counts as constant by the comparison chain ((c0 = c1) = c2) = c3,
// each comparison giving 1 or 0: a constant 0 is constant, a constant 100
// is not.
bool ChainConstant(const int c[4])
{
  // Four zeros give 1, then 1 == 0 is 0, then 0 == 0 is 1. Four 100s give 1, 0, 0, so an entry at
  // a steady 100 still counts as varying in Classify.
  return (int(int(c[0] == c[1]) == c[2]) == c[3]) != 0;
}

// The volume step toward a target: at most max(10, |volume| / 30).
int VolumeStep(int volume)
{
  // From -10000 the step is 333, from -6000 it is 200, and from -300 upward it stays 10. The value
  // is the largest change for one pass, whatever the pass's length in ms.
  return std::max(10, std::abs(volume) / 30);
}

// Calls `visit` for every group of the active list.
template <class Visit>
void ForEachActive(sList* active, Visit visit)
{
  // Get hands out a reference, given back after the visit. The list is walked by index, so `visit`
  // must not add or remove groups, or positions would shift under the loop.
  for (int i = 0; i < active->GetCount(); i++) {
    sSimpleObject* item = active->Get(i);
    if (item) {
      visit(static_cast<sSoundGroup*>(item));
      item->Release();
    }
  }
}

const char* TokenName(int token)
{
  static const char* const kNames[] = {"sTOK_END", "sTOK_ERROR", "sTOK_INT", "sTOK_FLOAT", "sTOK_NAME", "sTOK_STRING", "sTOK_NEWLINE"};
  return token >= 0 && token < sCountOf(kNames) ? kNames[token] : "???";
}

// The version of a mix text in hundredths, from the four characters after
// the version line's head ("1.02" is 102); 0 without the line.
int MixVersion(const char* text)
{
  static const char kHead[] = "# SoundMix Version:";
  if (std::strncmp(text, kHead, sizeof kHead - 1) != 0)
    return 0;
  const char* digits = text + sizeof kHead - 1;
  if (*digits == ' ')
    digits++;
  // fractionDigits is -1 until the point is met, then counts the digits after it, of which two at
  // most are read.
  int whole = 0, fraction = 0, fractionDigits = -1;
  for (int i = 0; i < 4 && digits[i]; i++) {
    char c = digits[i];
    if (c == '.' && fractionDigits < 0)
      fractionDigits = 0;
    else if (c >= '0' && c <= '9' && fractionDigits < 0)
      whole = whole * 10 + (c - '0');
    else if (c >= '0' && c <= '9' && fractionDigits < 2) {
      fraction = fraction * 10 + (c - '0');
      fractionDigits++;
    } else
      break;
  }
  // A single digit means tenths: "1.5" has fraction 5, scaled to 50, and gives 150 rather than
  // 105.
  if (fractionDigits == 1)
    fraction *= 10;
  return whole * 100 + fraction;
}

}  // namespace

// Piecewise linear curve through the points (x[i], c[i]), held flat outside them and cut to an
// integer. The x values must not decrease. With x = 0, 20, 80, 100 and c = 0, 100, 100, 0, the
// value 10 gives e = 0.1 and h = 0.2, so it lies halfway up the first segment: 50.
int sSoundCurveValue(const int x[4], const int c[4], int value)
{
  if (value < x[0])
    return c[0];
  // The second test also keeps an empty range from dividing by zero below.
  if (value > x[3] || x[0] == x[3])
    return c[3];
  float e = float(value - x[0]) / float(x[3] - x[0]);
  if (e == 0.0f)
    return c[0];
  if (e >= 1.0f)
    return c[3];
  // When the inner points sit on the ends, the curve is one straight line from c[0] to c[3], and
  // c[1] and c[2] have no effect.
  if (x[1] == x[0] && x[2] == x[3])
    return sTruncToInt(Lerp(c[0], c[3], e));
  // Here e lies strictly between 0 and 1, which keeps the three divisors above zero: e <= h means
  // h > 0, e >= m means m < 1, and otherwise h < e < m.
  float h = float(x[1] - x[0]) / float(x[3] - x[0]);
  float m = float(x[2] - x[0]) / float(x[3] - x[0]);
  if (e <= h)
    return sTruncToInt(Lerp(c[0], c[1], e / h));
  if (e >= m)
    return sTruncToInt(Lerp(c[2], c[3], (e - m) / (1.0f - m)));
  return sTruncToInt(Lerp(c[1], c[2], (e - h) / (m - h)));
}

sSoundAlias::~sSoundAlias()
{
  SetFileName(nullptr);
}

// Keeps its own copy of the name. The old copy is freed first, so `name` must not point into it.
// Null, or a failed allocation, leaves no name.
void sSoundAlias::SetFileName(const char* name)
{
  if (fileName_)
    sFreeMem(fileName_);
  fileName_ = nullptr;
  if (name) {
    size_t length = std::strlen(name);
    fileName_ = static_cast<char*>(sALLOC(length + 1));
    if (fileName_)
      std::memcpy(fileName_, name, length + 1);
  }
}

// Cuts the voice without a fade and returns the entry to idle. Counter 0 makes the next Update
// choose a new delay, or start at once if the entry is continuous.
void sSoundEntry::Stop()
{
  Counter = 0;
  Flags &= ~sSME_LEAVING;
  if (Handle && sSound->IsVoicePlaying(Handle))
    sSound->StopVoice(Handle);
  Handle = 0;
}

// The flag keeps Update from starting a new voice. Resuming does not continue the old sound: the
// entry begins again from idle.
void sSoundEntry::SetPaused(bool on)
{
  if (on) {
    Flags |= sSME_PAUSED;
    Stop();
  } else {
    Flags &= ~sSME_PAUSED;
    Counter = 0;
  }
}

void sSoundEntry::SetSelected(bool on)
{
  Flags = on ? Flags | sSME_SELECTED : Flags & ~sSME_SELECTED;
}

// For a continuous entry Counter turns from elapsed time into a countdown to 0 of at least 100 ms:
// FadeOut 500 gives -500, FadeOut 0 gives -100. Other entries keep their play position, and their
// sample runs to its end.
void sSoundEntry::Leave()
{
  Flags |= sSME_LEAVING;
  if (Flags & sSME_CONTINUOUS)
    Counter = std::min(-100, -FadeOut);
}

float sSoundEntry::RangePosition(int value) const
{
  if (value < X[0])
    return 0.0f;
  if (value > X[3] || X[0] == X[3])
    return 1.0f;
  return float(value - X[0]) / float(X[3] - X[0]);
}

// Must run again after the curves or fades change. Varying entries send their parameters on each
// Update, the others just when the group has changed. Continuous looks at the two end densities
// and not at the inner ones.
void sSoundEntry::Classify()
{
  bool varying = !ChainConstant(Vol) || !ChainConstant(Pit) || FadeIn != 0 || FadeOut != 0;
  Flags = varying ? Flags | sSME_VARYING : Flags & ~sSME_VARYING;
  bool continuous = Den[0] >= 100 && Den[3] >= 100;
  Flags = continuous ? Flags | sSME_CONTINUOUS : Flags & ~sSME_CONTINUOUS;
}

// The slot's duration, read once. A slot outside the engine's range or
// without a sample has none, and its entry never sounds.
int sSoundEntry::SampleDuration()
{
  // Duration 0 means not known yet, so an empty slot is asked again at each call. Once found, the
  // duration is kept even if the slot later gets another sample.
  if (Duration == 0 && Slot >= 0 && Slot < sSOUND_SLOTS) {
    sSampleInfo info;
    sSound->GetSampleInfo(Slot, &info);
    Duration = info.duration;
    Rate = info.rate;
  }
  return Duration;
}

// A density of 100 or more starts without a wait: a density above 100
// would give a positive counter that never passes 0, so the entry would
// never sound. No density (0 or below) never starts.
void sSoundEntry::ChooseDelay()
{
  // Reads the group's parameter, which must be set before this call.
  int density = sSoundCurveValue(X, Den, Owner->Parameter);
  if (density <= 0) {
    Counter = 0;
    return;
  }
  if (density >= 100) {
    Counter = -1;
    return;
  }
  float duration = float(SampleDuration());
  // At density 50 a 1000 ms sample passes 1000 - 2000 = -1000 to the random draw; at density 25 it
  // passes -3000, a longer wait. The final -1 keeps a draw of 0 negative, since Counter 0 stands
  // for no delay chosen.
  Counter = sTruncToInt(sFRandom(duration - duration * 100.0f / float(density))) - 1;
}

// Stop comes first: it ends an earlier voice and sets Counter to 0, from where it counts the ms
// played. If no voice is given, Handle stays 0 and Update tries again.
void sSoundEntry::StartVoice()
{
  Stop();
  if (SampleDuration() <= 0)
    return;
  const sSoundMix_* mix = Owner->Owner;
  int x = Owner->Parameter;
  // Entries that fade in, and continuous ones, start from percent 0 and are raised by Update. The
  // group's volume offset is still added to that 0.
  int percent = (FadeIn != 0 || (Flags & sSME_CONTINUOUS)) ? 0 : sSoundCurveValue(X, Vol, x);
  int frequency = mix->PitchToFrequency(Slot, sSoundCurveValue(X, Pit, x) + Owner->PitchOffset);
  Handle = sSound->PlaySample(Slot, frequency, mix->VolumeRule(percent, Owner->VolumeOffset), Owner->Pan);
}

// Counter has three meanings here. Without a voice it is the wait, negative and counting up to 0;
// with a voice it is the ms played; for a continuous entry that is leaving it is the negative time
// left. Handle tells the first from the others, so the two must change together.
void sSoundEntry::Update(int ms)
{
  const sSoundMix_* mix = Owner->Owner;
  const int x = Owner->Parameter;
  // The voice ended by itself. With both cleared, the idle branch below can choose the next delay
  // in this same call.
  if (Handle && !sSound->IsVoicePlaying(Handle)) {
    Handle = 0;
    Counter = 0;
  }
  if (!Handle) {
    if ((Flags & sSME_PAUSED) || !InRange(x))
      return;
    if (Flags & sSME_CONTINUOUS) {
      StartVoice();
    } else if (Counter == 0) {
      ChooseDelay();
      // A freshly chosen wait of 5 ms or less is not worth a pass and starts at once; this is also
      // how the -1 of density 100 starts.
      if (Counter >= -5 && Counter <= -1)
        StartVoice();
    } else {
      // Starts on the pass that crosses zero: at 16 ms a pass, -20 becomes -4, then 12, and the
      // voice starts.
      int before = Counter;
      Counter += ms;
      if (before < 0 && Counter >= 0)
        StartVoice();
    }
    return;
  }
  // Coming back into range does not undo this. The entry finishes leaving, and can start anew
  // after that.
  if (!(Flags & sSME_LEAVING) && !InRange(x))
    Leave();
  const bool continuous = Flags & sSME_CONTINUOUS;
  const bool leaving = Flags & sSME_LEAVING;
  // The countdown is ending. From here the volume drops by one step a pass until the device
  // reports silence, and then the voice is stopped, so a loop is not cut while audible. Counter
  // keeps rising, which holds the entry in this branch.
  if (continuous && leaving && Counter + ms >= 0) {
    int volume = sSound->GetVoiceVolume(Handle);
    if (volume < -9999) {
      Stop();
    } else {
      sSound->SetVoiceVolume(Handle, std::max(-10000, volume - VolumeStep(volume)));
      Counter += ms;
    }
    return;
  }
  // A duration of 0 must not reach the remainder below.
  const int duration = SampleDuration();
  if (duration <= 0) {
    Stop();
    return;
  }
  // Place within the sample. For a continuous entry the countdown is laid over the sample's end,
  // so the fade-out formula below serves both kinds.
  int position = Counter;
  if (continuous)
    position = Counter < 0 ? Counter + duration : Counter % duration;
  if ((Flags & sSME_VARYING) || Owner->Changed) {
    // Curve volume in percent, scaled by the first fade that applies. With duration 2000, FadeOut
    // 500 and Counter -250, position is 1750, which is 250 past the fade's start at 1500, so v is
    // halved. Without a FadeOut, continuous entries use 100 ms ramps: Counter -50 when leaving, or
    // 50 after the start, also gives half.
    float v = float(sSoundCurveValue(X, Vol, x));
    if (FadeIn != 0 && Counter >= 0 && Counter < FadeIn)
      v = v * float(Counter) / float(FadeIn);
    else if (FadeOut != 0 && (!continuous || leaving) && position > duration - FadeOut)
      v = v * (1.0f - float(position - (duration - FadeOut)) / float(FadeOut));
    else if (FadeOut == 0 && continuous && leaving)
      v = v * float(Counter) * -0.01f;
    else if (FadeOut == 0 && continuous && Counter < 100)
      v = v * float(Counter) * 0.01f;
    // The new volume moves from what the device plays now toward the target by one step at most:
    // from -6000 toward 0 it becomes -5800. This smooths jumps of the parameter or the offsets.
    int target = mix->VolumeRule(sTruncToInt(v), Owner->VolumeOffset);
    int current = sSound->GetVoiceVolume(Handle);
    int step = VolumeStep(current);
    int volume = std::clamp(target, current - step, current + step);
    int frequency = mix->PitchToFrequency(Slot, sSoundCurveValue(X, Pit, x) + Owner->PitchOffset);
    sSound->SetVoiceParams(Handle, frequency, volume, Owner->Pan);
  }
  Counter += ms;
}

sSoundGroup::~sSoundGroup()
{
  for (int i = 0; i < EntryCount; i++)
    sRelease(Entries[i]);
}

// Changed is cleared after the loop, so that each entry updated here sees it once.
void sSoundGroup::Tick(int ms)
{
  Elapsed += ms;
  for (int i = RangeBegin(); i < RangeEnd(); i++)
    Entries[i]->Update(ms);
  Changed = 0;
}

void sSoundGroup::SetParameter(int value)
{
  // The new density applies to entries still waiting, so their delay is drawn again, at every call
  // and even for an unchanged value. Continuous entries are left out because their negative
  // Counter is the leaving countdown.
  Parameter = std::clamp(value, 0, 100);
  for (int i = 0; i < EntryCount; i++)
    if (Entries[i]->Counter < 0 && !(Entries[i]->Flags & sSME_CONTINUOUS))
      Entries[i]->ChooseDelay();
}

// For a group that is already running. Changed makes entries with constant curves send the new
// volume, pitch and pan at the next Tick.
void sSoundGroup::Update(int parameter, int volume, int pan, int pitch)
{
  SetParameter(parameter);
  VolumeOffset = volume + BaseVolume;
  PitchOffset = pitch;
  Pan = sSoundMix_::PanToEngine(pan);
  Changed = 1;
}

// Switching off an entry that is not the selected one does nothing. Switching one on stops all the
// group's voices, its own included, and the next Tick starts again from idle.
void sSoundGroup::SelectEntry(int index, bool on)
{
  if (index < 0 || index >= EntryCount)
    return;
  if (!on) {
    if (Selected == index) {
      Entries[index]->SetSelected(false);
      Selected = -1;
    }
    return;
  }
  if (Selected >= 0 && Selected != index)
    Entries[Selected]->SetSelected(false);
  Selected = index;
  Entries[index]->SetSelected(true);
  for (int i = 0; i < EntryCount; i++)
    Entries[i]->Stop();
}

sSoundEntry* sSoundGroup::AddEntry(const char* name)
{
  // A group holds at most 31 entries. The group keeps the reference made here; the caller gets a
  // plain pointer and must not release it.
  if (EntryCount > 30)
    return nullptr;
  sSoundEntry* entry = sNEW(sSoundEntry);
  if (!entry)
    return nullptr;
  entry->SetName(name);
  entry->Owner = this;
  Entries[EntryCount++] = entry;
  return entry;
}

void sSoundGroup::RemoveEntry(int index)
{
  if (index < 0 || index >= EntryCount)
    return;
  sRelease(Entries[index]);
  for (int i = index; i + 1 < EntryCount; i++)
    Entries[i] = Entries[i + 1];
  Entries[--EntryCount] = nullptr;
  // The selection keeps pointing at its own entry.
  if (Selected == index)
    Selected = -1;
  else if (Selected > index)
    Selected--;
}

void sSoundGroup::PauseGroup()
{
  for (int i = 0; i < EntryCount; i++)
    Entries[i]->SetPaused(true);
}

void sSoundGroup::ResumeGroup()
{
  for (int i = 0; i < EntryCount; i++)
    Entries[i]->SetPaused(false);
}

sSoundMix_::sSoundMix_(int masterVolume) : MasterVolume(masterVolume), Aliases(sNEW(sList)), Active(sNEW(sList))
{
  sVERIFY(Aliases && Active);
}

sSoundMix_::~sSoundMix_()
{
  Clear();
  sRelease(Aliases);
  sRelease(Active);
}

// Active holds references of its own to groups that Groups also holds, so both must let go.
void sSoundMix_::Clear()
{
  Active->Clear();
  Aliases->Clear();
  for (int i = 0; i < GroupCount; i++)
    sRelease(Groups[i]);
  GroupCount = 0;
}

bool sSoundMix_::LoadMix(const char* name)
{
  // The text is loaded before Clear, so a missing file leaves the present mix as it was. A text
  // that fails in parsing leaves what was read up to the error.
  char* text = LoadPackText(name);
  if (!text) {
    sDPrintF("[sSoundMix_::LoadMix] WARNING: Unable to load text from file %s\n", name);
    return false;
  }
  Clear();
  bool read = ParseText(text);
  sFreeMem(text);
  return read;
}

namespace {

// The integer fields of an entry line, in the order of the text's version.
void ReadEntryFields(sScanner& scanner, sSoundEntry* entry, int version)
{
  int values[kFieldCount];
  int count = 0;
  // Numbers beyond the eighteenth are read and dropped; fields the line does not reach keep the
  // values the entry was made with.
  while (scanner.Token == sTOK_INT) {
    int value = scanner.ScanInt();
    if (count < kFieldCount)
      values[count++] = value;
  }
  if (version > 101) {
    int* const fields[kFieldCount] = {
        &entry->X[0],   &entry->X[1],   &entry->X[2],   &entry->X[3],   &entry->Vol[0], &entry->Vol[1],
        &entry->Vol[2], &entry->Vol[3], &entry->Pit[0], &entry->Pit[1], &entry->Pit[2], &entry->Pit[3],
        &entry->Den[0], &entry->Den[1], &entry->Den[2], &entry->Den[3], &entry->FadeIn, &entry->FadeOut,
    };
    for (int i = 0; i < count; i++)
      *fields[i] = values[i];
    return;
  }
  // The old order: a range pair, the fades, then pairs of volume and
  // density values; there is no pitch curve.
  int* const pairs[8][2] = {
      {&entry->X[0], &entry->X[1]},     {&entry->X[2], &entry->X[3]},     {&entry->FadeIn, &entry->FadeIn},
      {&entry->FadeOut, &entry->FadeOut}, {&entry->Vol[0], &entry->Vol[1]}, {&entry->Vol[2], &entry->Vol[3]},
      {&entry->Den[0], &entry->Den[1]}, {&entry->Den[2], &entry->Den[3]},
  };
  // Each old value fills two neighbours: a range of 10 and 90 becomes X = 10, 10, 90, 90, for
  // which sSoundCurveValue draws one straight line.
  for (int i = 0; i < std::min(count, 8); i++) {
    *pairs[i][0] = values[i];
    *pairs[i][1] = values[i];
  }
}

void Unexpected(sScanner& scanner)
{
  sDPrintF("[sSoundMix_::ParseText] got unexpected %s token (line %d)\n", TokenName(scanner.Token), scanner.TokenLine);
  // Ends ParseText's loop and makes it return false.
  scanner.Error = 1;
}

}  // namespace

// Adds to the groups and aliases already there; LoadMix clears them first. The version is taken
// from the raw text because the scanner skips lines that begin with a hash sign as comments.
bool sSoundMix_::ParseText(const char* text)
{
  const int version = MixVersion(text);
  sScanner scanner;
  scanner.Init(10, sSCAN_HASH_COMMENTS | sSCAN_NEWLINES);
  scanner.AddToken("::", kTokenGroup);
  scanner.AddToken("..", kTokenAlias);
  scanner.Start(text);
  // Names and file names are read and not kept.
  char name[sScanner::TEXT_SIZE] = "";
  // -1 before any section, 0 after a group, 1 after "..". It decides whether a leading integer is
  // an alias id or an entry's slot.
  int mode = -1;
  while (!scanner.Error) {
    // The branches below leave Token on the first token they did not take, normally the line's
    // end, and this call steps past it.
    int token = scanner.Scan();
    if (token == sTOK_NEWLINE)
      continue;
    if (token == sTOK_END)
      break;
    if (token == kTokenGroup) {
      // "::", a name, one token passed over, the id, an optional base volume.
      if (GroupCount == kMaxGroups) {
        Unexpected(scanner);
        break;
      }
      scanner.Scan();
      scanner.ScanName(name, sizeof name);
      scanner.Scan();
      int id = scanner.ScanInt();
      int baseVolume = scanner.Token == sTOK_INT ? scanner.ScanInt() : 0;
      sSoundGroup* group = sNEW(sSoundGroup);
      if (!group)
        break;
      group->Owner = this;
      group->Id = id;
      group->BaseVolume = baseVolume;
      Groups[GroupCount++] = group;
      mode = 0;
    } else if (token == kTokenAlias) {
      mode = 1;
    } else if (token == sTOK_INT && mode == 1) {
      // An alias: id, a name, an optional file name, an optional volume
      // offset; kept only with a file name.
      int id = scanner.ScanInt();
      scanner.ScanName(name, sizeof name);
      bool named = scanner.Token == sTOK_STRING;
      if (named)
        scanner.ScanString(name, sizeof name);
      // VolumeRule adds this offset to the volume of a play, so with the default 100 and a master
      // volume of 100, volume 0 plays at full level.
      int offset = scanner.Token == sTOK_INT ? scanner.ScanInt() : 100;
      if (named) {
        sSoundAlias* alias = sNEW(sSoundAlias);
        if (!alias)
          break;
        alias->Id = id;
        alias->VolumeOffset = offset;
        // The position in this list is the alias's sample slot, so the order of adding matters and
        // an alias without a file name takes no slot.
        Aliases->Add(alias);
        alias->Release();
      }
    } else if (token == sTOK_INT || token == sTOK_STRING) {
      // An entry of the last group, with its slot or with a file name whose
      // slot is given after the text. An entry needs a group, a room in it
      // and a slot the engine has.
      sSoundGroup* group = GroupCount ? Groups[GroupCount - 1] : nullptr;
      int slot = token == sTOK_INT ? scanner.ValI : -1;
      // The room is tested here so that a full group is reported as an error; AddEntry would just
      // return null and end the loop without one.
      if (!group || group->EntryCount > 30 || (token == sTOK_INT && (slot < 0 || slot >= sSOUND_SLOTS))) {
        Unexpected(scanner);
        break;
      }
      if (token == sTOK_INT)
        scanner.ScanInt();
      else
        scanner.ScanString(name, sizeof name);
      sSoundEntry* entry = group->AddEntry("");
      if (!entry)
        break;
      entry->Slot = slot;
      ReadEntryFields(scanner, entry, version);
    } else {
      Unexpected(scanner);
    }
  }
  if (scanner.Error)
    sDPrintF("[sSoundMix_::ParseText] scan failed\n");
  // Entries given by file name take the slots after the aliases, in text order: with 10 aliases
  // the first gets 10, the next 11. The bank's samples must come in the same order.
  int nextSlot = Aliases->GetCount();
  for (int g = 0; g < GroupCount; g++) {
    for (int i = 0; i < Groups[g]->EntryCount; i++) {
      sSoundEntry* entry = Groups[g]->Entries[i];
      if (entry->Slot == -1)
        entry->Slot = nextSlot++;
      entry->Classify();
    }
  }
  return !scanner.Error;
}

sSoundGroup* sSoundMix_::FindGroup(int id)
{
  for (int i = 0; i < GroupCount; i++)
    if (Groups[i]->Id == id)
      return Groups[i];
  return nullptr;
}

bool sSoundMix_::IsGroupActive(int id)
{
  sSoundGroup* group = FindGroup(id);
  return group && Active->Find(group) >= 0;
}

void sSoundMix_::StartGroup(int id, int parameter, int volume, int pan, int pitch)
{
  // An unknown id is an assertion failure here, while StopGroup ignores it.
  sSoundGroup* group = FindGroup(id);
  sVERIFY(group);
  if (Active->Find(group) >= 0) {
    group->Update(parameter, volume, pan, pitch);
    return;
  }
  group->Parameter = parameter;
  group->Elapsed = 0;
  group->Changed = 0;
  group->VolumeOffset = volume + group->BaseVolume;
  group->PitchOffset = pitch;
  group->Pan = PanToEngine(pan);
  // Entries out of range choose their delay in Update once the parameter reaches them. No voice
  // starts before the next Tick.
  for (int i = group->RangeBegin(); i < group->RangeEnd(); i++) {
    sSoundEntry* entry = group->Entries[i];
    if (parameter >= entry->X[0] && parameter <= entry->X[3])
      entry->ChooseDelay();
  }
  Active->AddHead(group);
}

void sSoundMix_::StopGroup(int id)
{
  sSoundGroup* group = FindGroup(id);
  if (!group || Active->Find(group) < 0)
    return;
  // Voices are cut at once; FadeOut is not played.
  for (int i = 0; i < group->EntryCount; i++)
    group->Entries[i]->Stop();
  group->Elapsed = 0;
  group->VolumeOffset = 0;
  group->Pan = 0;
  group->PitchOffset = 0;
  Active->Remove(group);
}

void sSoundMix_::PauseAll()
{
  ForEachActive(Active, [](sSoundGroup* group) { group->PauseGroup(); });
  // This also ends alias plays, which ResumeAll does not bring back. Groups that are not active do
  // not get the pause flag.
  sSound->StopAll();
}

void sSoundMix_::ResumeAll()
{
  ForEachActive(Active, [](sSoundGroup* group) { group->ResumeGroup(); });
}

void sSoundMix_::Tick(int ms)
{
  ForEachActive(Active, [ms](sSoundGroup* group) { group->Tick(ms); });
}

// Returns the list position, which is also the sample slot. Of several aliases with the same id
// the first is found.
int sSoundMix_::FindAlias(int id)
{
  for (int i = 0; i < Aliases->GetCount(); i++) {
    sSimpleObject* item = Aliases->Get(i);
    bool match = item && static_cast<sSoundAlias*>(item)->Id == id;
    if (item)
      item->Release();
    if (match)
      return i;
  }
  return -1;
}

bool sSoundMix_::IsAliasPlaying(int id)
{
  int slot = FindAlias(id);
  return slot >= 0 && sSound->CountPlaying(slot) != 0;
}

void sSoundMix_::StopAlias(int id)
{
  // Unlike FindAlias this goes on after a match, so aliases that share the id are all stopped.
  for (int i = 0; i < Aliases->GetCount(); i++) {
    sSimpleObject* item = Aliases->Get(i);
    if (item && static_cast<sSoundAlias*>(item)->Id == id)
      sSound->StopSample(i);
    if (item)
      item->Release();
  }
}

bool sSoundMix_::GetAliasInfo(int id, sSampleInfo* info)
{
  int slot = FindAlias(id);
  if (slot < 0 || slot >= sSOUND_SLOTS)
    return false;
  sSound->GetSampleInfo(slot, info);
  return true;
}

namespace {

// The volume of an alias's play: its own offset stands in for the group's.
int AliasVolume(const sSoundMix_* mix, sList* aliases, int slot, int volume)
{
  // The slot must come from a successful FindAlias, as the item is used without a test.
  sSimpleObject* item = aliases->Get(slot);
  int offset = static_cast<sSoundAlias*>(item)->VolumeOffset;
  item->Release();
  return mix->VolumeRule(volume, offset);
}

}  // namespace

int sSoundMix_::PlayAlias(int id, int volume, int pan, int pitch)
{
  int slot = FindAlias(id);
  if (slot < 0 || slot >= sSOUND_SLOTS)
    return 0;
  return sSound->PlaySample(slot, PitchToFrequency(slot, pitch), AliasVolume(this, Aliases, slot, volume), PanToEngine(pan));
}

int sSoundMix_::SetAliasParams(int id, int volume, int pan, int pitch)
{
  int slot = FindAlias(id);
  if (slot < 0 || slot >= sSOUND_SLOTS || sSound->CountPlaying(slot) == 0)
    return 0;
  return sSound->SetSampleParams(slot, PitchToFrequency(slot, pitch), AliasVolume(this, Aliases, slot, volume), PanToEngine(pan));
}

// Value and offset add up to a percentage, scaled by the master volume, then mapped at 40
// hundredths of a decibel per percent. With master 100, 50 gives -2000 and 100 or more gives 0.
// Zero percent is set to silence, since the formula alone would give -4000. The sum is made in 64
// bits so that it cannot overflow.
int sSoundMix_::VolumeRule(int value, int offset) const
{
  double percent = std::trunc(double(int64_t(value) + offset) * double(MasterVolume) * 0.01);
  if (percent == 0.0)
    return -10000;
  return int(std::clamp(40.0 * percent - 4000.0, -10000.0, 0.0));
}

// Pitch 100 doubles the rate and -100 halves it, hence the two factors: at 22050 Hz, 50 gives
// 33075 and -50 gives 16537. Pitch 0 returns 0, which the engine takes as the sample's own rate.
int sSoundMix_::PitchToFrequency(int slot, int pitch) const
{
  if (pitch == 0 || slot < 0 || slot >= sSOUND_SLOTS)
    return 0;
  sSampleInfo info;
  sSound->GetSampleInfo(slot, &info);
  double factor = pitch < 0 ? 1.0 + pitch * 0.005 : 1.0 + pitch * 0.01;
  double hz = std::clamp(double(info.rate) * factor, 0.0, 100000.0);
  return int(hz);
}

// Percent to engine units: 100 gives 65536 and -50 gives -32768. Values beyond 100 are not limited
// here.
int sSoundMix_::PanToEngine(int pan)
{
  return int(double(pan) * 65536.0 * 0.01);
}
