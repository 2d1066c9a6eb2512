#pragma once
// The start crew file "gamedata/startcrew.txt": the bone-mesh banks the
// crew at the start house is drawn with, the crew's objects (a bank and
// the key of the level mesh's crew nodes they stand at) and the objects'
// animations. Records, each closed by ';':
//   file "<bank>" ;                      the bank "<bank>_pch.fin"
//   object <bank> <key> ;                banks and objects by index from 0
//   anim <object> <chance> <first> <last> ;  frames at 25 a second
// The bank is a quoted string (it holds '/'); numbers are decimal or 0x
// hexadecimal. And the choice of a crew node's next animation.

#include <cstdint>
#include <functional>

struct CrewObject {
  int32_t bank;
  uint32_t key;
};

struct CrewAnimation {
  int32_t object;
  int32_t chance;  // 0: always taken; else in per cent
  int32_t startMs, endMs;
};

struct StartCrew {
  static constexpr const char* kFileName = "gamedata/startcrew.txt";
  static constexpr const char* kBankSuffix = "_pch.fin";
  // A longer file is refused before it is read.
  static constexpr int kMaxFileBytes = 2047;
  static constexpr int kMaxBanks = 8;
  static constexpr int kMaxObjects = 8;
  static constexpr int kMaxAnimations = 64;
  // A bank's file name with its suffix and terminator.
  static constexpr int kMaxBankName = 64;
  static constexpr int kFramesPerSecond = 25;

  char banks[kMaxBanks][kMaxBankName] = {};
  int bankCount = 0;
  CrewObject objects[kMaxObjects] = {};
  int objectCount = 0;
  CrewAnimation animations[kMaxAnimations] = {};
  int animationCount = 0;
};

// Reads a crew file's text into `crew`. Null when it reads, else what is
// wrong: "error reading startcrew.txt" for a stray token, a bad number or
// an unclosed record, or the limit that was passed (a bank name too long
// or leaving the archives, more banks, objects or animations than the
// limits, a bank or object index that names none).
const char* ReadStartCrew(const char* text, StartCrew& crew);

// The animation a crew node of that key takes next, among the animations
// of the objects with the key: one with chance 0 always replaces the pick,
// one with chance c when random(100) < c, the last replacing one winning.
// -1 when none replaces (the node stays idle).
int ChooseCrewAnimation(const StartCrew& crew, uint32_t key, const std::function<int(int)>& random);
