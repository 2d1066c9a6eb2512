/*
 * Turns the game's state into a checksummed byte image and back, and moves a file that cannot be
 * read out of the way. Save goes through WriteSaveImage and Serialize to the platform call; Load
 * goes through ReadSaveImage to Parse. Serialize and Parse must handle the same fields in the same
 * order, since the stream carries no field tags. Both also reach the global sLeagues, so reading a
 * save changes state outside the GameData object. A new field belongs behind the existing ones,
 * with its own version constant.
 */
#include "main/app/save_game.hpp"

#include "base/core/crc32.hpp"
#include "base/core/debug.hpp"
#include "base/core/files.hpp"
#include "base/core/memory.hpp"
#include "base/core/word_cursor.hpp"
#include "base/sys/system.hpp"
#include "main/app/game_data.hpp"
#include "main/app/league_system.hpp"
#include "main/app/time_table.hpp"

#include <cstring>

namespace {

// The fields of each stream version beyond version 1.
constexpr int kProfileCountSince = 3;
// Parse compares the stream's version with these: for version 5 it reads up to the hints and skips
// keys, records, names, address and value.
constexpr int kCareerSince = 2;
constexpr int kOptionsSince = 4;
constexpr int kHintsSince = 5;
constexpr int kKeysSince = 6;
constexpr int kFirstRecordsSince = 7;
constexpr int kSecondRecordsSince = 8;
constexpr int kNamesSince = 9;
constexpr int kAddressSince = 10;
constexpr int kValueSince = 11;

// Assembled byte by byte, so the header reads the same on a machine of either byte order: 08 00 00
// 00 gives 8.
uint32_t ReadLe(const uint8_t* p)
{
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void WriteLe(uint8_t* p, uint32_t value)
{
  for (int i = 0; i < 4; i++)
    p[i] = uint8_t(value >> (8 * i));
}

// A fixed 8-bit text field, terminated whatever the stream holds.
bool ReadText(sWordReader& r, char* text, int size)
{
  bool ok = r.Bytes(text, size_t(size));
  text[size - 1] = 0;
  return ok;
}

}  // namespace

const char* SaveFaultSuffix(SaveFault fault)
{
  switch (fault) {
  case SaveFault::None: return "";
  case SaveFault::Unreadable: return "unreadable";
  case SaveFault::Length: return "length";
  case SaveFault::Checksum: return "crc";
  case SaveFault::Version: return "version";
  case SaveFault::Damaged: return "damaged";
  }
  return "damaged";
}

bool GameData::Parse(sWordReader& r)
{
  int version = r.Int();
  // An unknown version is refused before any of the state has changed.
  if (version < 1 || version > kSaveVersion)
    return false;
  // A stream without the start marker holds nothing: the state stays.
  if (r.Word() != kSaveStartMarker)
    return r.Ok();
  int count = r.Int();
  if (count < 0 || count > kProfiles)
    return false;
  for (int i = 0; i < count; i++)
    if (!profiles[i].Read(r))
      return false;
  // Versions 1 and 2 carry no such count, so they yield 0.
  int used = version >= kProfileCountSince ? r.Int() : 0;
  if (used < 0 || used > kProfiles)
    return false;
  profileCount = used;
  // Defaults come first so that a version 1 stream, which has no career, does not leave the
  // previous one in place; the options below work the same way.
  career.SetDefaults();
  if (version >= kCareerSince && !(career.Read(r) && sLeagues.Read(r)))
    return false;
  options.SetDefaults();
  if (version >= kOptionsSince && !options.Read(r))
    return false;
  // Unlike career and options, the hints and the fields after them are not reset here. An older
  // stream leaves them as they were, which in Load is the state after SetDefaults.
  if (version >= kHintsSince)
    for (uint8_t& hint : hints)
      hint = uint8_t(r.Word());
  if (version >= kKeysSince && !(keys[0].Read(r) && keys[1].Read(r)))
    return false;
  if (version >= kFirstRecordsSince && !records[0].Read(r, sTimeTab))
    return false;
  if (version >= kSecondRecordsSince && !records[1].Read(r, sTimeTab))
    return false;
  if (version >= kNamesSince && !(ReadText(r, names[0], sizeof names[0]) && ReadText(r, names[1], sizeof names[1])))
    return false;
  if (version >= kAddressSince && !ReadText(r, address, sizeof address))
    return false;
  if (version >= kValueSince)
    value = r.Int();
  // The end marker shows that reading stayed in step with writing; a record read one word too
  // short or too long would miss it.
  return r.Word() == kSaveEndMarker && r.Ok();
}

void GameData::Serialize(sWordWriter& w) const
{
  w.Int(kSaveVersion);
  w.Word(kSaveStartMarker);
  // The full array is written whatever profileCount says, so this count is constant and the used
  // number follows behind the records.
  w.Int(kProfiles);
  for (const DriverProfile& profile : profiles)
    profile.Write(w);
  w.Int(profileCount);
  career.Write(w);
  sLeagues.Write(w);
  options.Write(w);
  // The byte goes out sign-extended: 255 is stored as -1, and Parse keeps the low byte, which is
  // 255 again.
  for (uint8_t hint : hints)
    w.Int(int8_t(hint));
  keys[0].Write(w);
  keys[1].Write(w);
  records[0].Write(w);
  records[1].Write(w);
  w.Bytes(names, sizeof names);
  w.Bytes(address, sizeof address);
  w.Int(value);
  w.Word(kSaveEndMarker);
}

int WriteSaveImage(const GameData& data, uint8_t* buffer)
{
  std::memset(buffer, 0xAA, kSaveBufferBytes);
  sWordWriter w(buffer + kSaveHeaderBytes, kSaveBufferBytes - kSaveHeaderBytes);
  data.Serialize(w);
  int length = int(w.Written()) + kSaveHeaderBytes;
  WriteLe(buffer, uint32_t(length));
  // The checksum is taken after Serialize and starts behind the header. It does not cover the
  // length, which the reader compares with the file's size instead.
  WriteLe(buffer + 4, Crc32Update(buffer + kSaveHeaderBytes, size_t(length - kSaveHeaderBytes), kSaveCrcStart));
  return length;
}

SaveFault ReadSaveImage(GameData& data, const uint8_t* bytes, int size)
{
  if (size < kSaveHeaderBytes)
    return SaveFault::Length;
  uint32_t length = ReadLe(bytes);
  // These bounds come before the checksum because length decides how many bytes it reads.
  if (length < uint32_t(kSaveHeaderBytes) || length > uint32_t(kSaveBufferBytes) || length != uint32_t(size))
    return SaveFault::Length;
  if (Crc32Update(bytes + kSaveHeaderBytes, length - kSaveHeaderBytes, kSaveCrcStart) != ReadLe(bytes + 4))
    return SaveFault::Checksum;
  sWordReader r(bytes + kSaveHeaderBytes, length - kSaveHeaderBytes);
  if (data.Parse(r))
    return SaveFault::None;
  // Parse returns just a bool, so the version word is read again to tell the two faults apart. It
  // needs the 8 header bytes plus 4; a shorter image counts as version 0 and gives Version.
  int32_t version = int32_t(length >= 12 ? ReadLe(bytes + kSaveHeaderBytes) : 0);
  return version < 1 || version > kSaveVersion ? SaveFault::Version : SaveFault::Damaged;
}

bool KeepSaveAside(SaveFault fault)
{
  char path[4096], aside[4200];
  if (!sSystem::MemcardPath(path, sizeof path) || !platform::PathExists(path))
    return false;
  // A file kept aside earlier for the same reason is never replaced: the
  // next free number follows the suffix.
  for (int n = 1; n < 1000; n++) {
    // For a checksum fault the names tried are the path with .crc, then .crc.2 and so on up to
    // .crc.999. When all are taken, the file stays where it is and the result is false.
    if (n == 1)
      sSPrintF(aside, sizeof aside, "%s.%s", path, SaveFaultSuffix(fault));
    else
      sSPrintF(aside, sizeof aside, "%s.%s.%d", path, SaveFaultSuffix(fault), n);
    if (platform::PathExists(aside))
      continue;
    if (!RenameFile(aside, path))
      return false;
    sDPrintF("The save game could not be read (%s); it was kept as %s and the game starts from the defaults.\n",
             SaveFaultSuffix(fault), aside);
    return true;
  }
  return false;
}

// Returns 0 on success, -1 when the buffer cannot be allocated, and otherwise the platform's own
// code.
int GameData::Save(int flag, int slot, int slot2) const
{
  uint8_t* buffer = static_cast<uint8_t*>(sALLOC(kSaveBufferBytes));
  if (!buffer)
    return -1;
  sDPrintF("Start writing Memory card data!\n");
  int length = WriteSaveImage(*this, buffer);
  int code = flag ? sSys->MemcardSaveAlt(buffer, length, slot, slot2, "BLA")
                  : sSys->MemcardSave(buffer, length, slot, slot2, "BLA");
  if (code == 0) {
    sDPrintF("Successfully finished writing data\n");
  } else {
    sDPrintF("Error writing Memory card data! Error: ");
    if (code == -1)
      sDPrintF("Generic save error!\n");
  }
  sFreeMem(buffer);
  return code;
}

// Returns 0 on success and -3 on failure. What remains after a failure depends on the fault: with
// an unreadable file, a wrong length or a wrong checksum nothing was parsed, so the object keeps
// what SetDefaults gave it; otherwise the snapshot is parsed back.
int GameData::Load()
{
  uint8_t* file = static_cast<uint8_t*>(sALLOC(kSaveBufferBytes));
  uint8_t* snapshot = static_cast<uint8_t*>(sALLOC(kSaveBufferBytes));
  if (!file || !snapshot) {
    if (file)
      sFreeMem(file);
    if (snapshot)
      sFreeMem(snapshot);
    return -3;
  }
  sDPrintF("Begin Memory card read\n");
  // The snapshot has to be taken before SetDefaults replaces the state. It is a bare stream
  // without the 8-byte header, so Parse can read it directly.
  sWordWriter keep(snapshot, kSaveBufferBytes);
  Serialize(keep);
  SetDefaults();
  sDPrintF("->Load\n");

  int result = -3;
  int size = 0;
  if (sSys->MemcardLoad(file, kSaveBufferBytes, &size) != 0) {
    sDPrintF("Problems during memcard access!\n");
    KeepSaveAside(SaveFault::Unreadable);
  } else {
    sDPrintF("Finished reading ... decrypting data ...");
    SaveFault fault = ReadSaveImage(*this, file, size);
    if (fault == SaveFault::None) {
      sDPrintF("Successfully finished reading\n");
      result = 0;
    } else {
      sDPrintF(fault == SaveFault::Length || fault == SaveFault::Checksum ? " ... failed!\n" : "Reading failed\n");
      KeepSaveAside(fault);
      if (fault == SaveFault::Version || fault == SaveFault::Damaged) {
        // A stream that broke off part-way: back to the state before the
        // load.
        sWordReader restore(snapshot, keep.Written());
        Parse(restore);
      }
    }
  }
  sFreeMem(file);
  sFreeMem(snapshot);
  return result;
}
