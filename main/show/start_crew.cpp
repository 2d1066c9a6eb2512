/*
 * Parses the crew text into fixed tables and picks animations from them. ReadStartCrew loops over
 * the records, ReadRecord scans one record's fields, and an Add function checks and stores them.
 * An index is checked against the entries read so far, so a bank must come before its objects and
 * an object before its animations; ChooseCrewAnimation relies on this when it looks up an
 * animation's object. After a fault the crew keeps what was stored before it, so test the result
 * before using the tables.
 */
#include "main/show/start_crew.hpp"

#include "base/core/scanner.hpp"
#include "base/core/strings.hpp"

#include <cstring>

namespace {

enum : int { kTokenFile = 100, kTokenObject, kTokenAnim, kTokenEnd };

constexpr const char* kReadError = "error reading startcrew.txt";

// One frame lasts 40 ms, so frame 50 becomes 2000.
int FrameMs(int frame)
{
  return frame * 1000 / StartCrew::kFramesPerSecond;
}

// The bank of a "file" record, with its suffix; null when it is taken.
const char* AddBank(const char* name, StartCrew& crew)
{
  if (crew.bankCount >= StartCrew::kMaxBanks)
    return "startcrew.txt: more than 8 banks";
  // The suffix takes 8 characters and the terminator one, so a name of 55 characters still fits
  // and one of 56 is refused.
  if (std::strlen(name) + std::strlen(StartCrew::kBankSuffix) >= size_t(StartCrew::kMaxBankName))
    return "startcrew.txt: a bank name too long";
  // The name is looked up in the archives: no way out of them.
  if (name[0] == '/' || std::strstr(name, ".."))
    return "startcrew.txt: a bank name outside the archives";
  char* bank = crew.banks[crew.bankCount++];
  sCopyString(bank, name, StartCrew::kMaxBankName);
  sAppendString(bank, StartCrew::kBankSuffix, StartCrew::kMaxBankName);
  return nullptr;
}

const char* AddObject(int bank, uint32_t key, StartCrew& crew)
{
  if (crew.objectCount >= StartCrew::kMaxObjects)
    return "startcrew.txt: more than 8 objects";
  if (bank < 0 || bank >= crew.bankCount)
    return "startcrew.txt: an object of an unknown bank";
  crew.objects[crew.objectCount++] = {bank, key};
  return nullptr;
}

const char* AddAnimation(int object, int chance, int first, int last, StartCrew& crew)
{
  if (crew.animationCount >= StartCrew::kMaxAnimations)
    return "startcrew.txt: more than 64 animations";
  if (object < 0 || object >= crew.objectCount)
    return "startcrew.txt: an animation of an unknown object";
  // Frames beyond these would overflow the times in ms.
  constexpr int kMaxFrame = 1 << 20;
  // At the limit the product in FrameMs is 1,048,576,000, which fits a 32-bit int. A first frame
  // equal to the last is accepted.
  if (first < 0 || last < first || last > kMaxFrame)
    return kReadError;
  crew.animations[crew.animationCount++] = {object, chance, FrameMs(first), FrameMs(last)};
  return nullptr;
}

// One record after its keyword; null when it reads.
const char* ReadRecord(int keyword, sScanner& scanner, StartCrew& crew)
{
  const char* fault = nullptr;
  switch (keyword) {
  case kTokenFile: {
    char name[sScanner::TEXT_SIZE];
    scanner.ScanString(name, sizeof name);
    if (!scanner.Error)
      fault = AddBank(name, crew);
    break;
  }
  case kTokenObject: {
    int bank = scanner.ScanInt();
    uint32_t key = uint32_t(scanner.ScanInt());
    if (!scanner.Error)
      fault = AddObject(bank, key, crew);
    break;
  }
  // Only "anim" gets here, since ReadStartCrew turns away other tokens before the call.
  default: {
    int object = scanner.ScanInt();
    int chance = scanner.ScanInt();
    int first = scanner.ScanInt();
    int last = scanner.ScanInt();
    if (!scanner.Error)
      fault = AddAnimation(object, chance, first, last, crew);
    break;
  }
  }
  // A fault from an Add function goes out before the ';' is looked for, so its specific message is
  // not replaced by the general one.
  if (fault)
    return fault;
  scanner.Match(kTokenEnd);
  return scanner.Error ? kReadError : nullptr;
}

}  // namespace

const char* ReadStartCrew(const char* text, StartCrew& crew)
{
  crew = StartCrew();
  sScanner scanner;
  scanner.Init(4, sSCAN_HASH_COMMENTS);
  scanner.AddToken("file", kTokenFile);
  scanner.AddToken("object", kTokenObject);
  scanner.AddToken("anim", kTokenAnim);
  scanner.AddToken(";", kTokenEnd);
  scanner.Start(text);
  scanner.Scan();
  while (scanner.Token != sTOK_END) {
    int keyword = scanner.Token;
    if (keyword != kTokenFile && keyword != kTokenObject && keyword != kTokenAnim)
      return kReadError;
    // Steps past the keyword, so that ReadRecord starts on the record's first field.
    scanner.Scan();
    if (const char* fault = ReadRecord(keyword, scanner, crew))
      return fault;
  }
  return nullptr;
}

int ChooseCrewAnimation(const StartCrew& crew, uint32_t key, const std::function<int(int)>& random)
{
  int pick = -1;
  for (int i = 0; i < crew.animationCount; i++) {
    const CrewAnimation& animation = crew.animations[i];
    if (crew.objects[animation.object].key != key)
      continue;
    // Chance 0 takes the animation without a roll. With chances 0, 30 and 50 and rolls of 20 and
    // 70, the second is picked; an animation with chance 0 overrides those before it, so its place
    // in the file matters.
    if (animation.chance == 0 || random(100) < animation.chance)
      pick = i;
  }
  return pick;
}
