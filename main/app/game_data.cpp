/*
 * Sets the saved data to its starting state, moves the career through the word stream and looks
 * profiles up by id. The career holds ids, not pointers: currentSlot picks an entry of activeIds,
 * and that id is searched for among the profiles. Read and Reset also act on the shared sLeagues,
 * so the league choice and results there follow the career.
 */
#include "main/app/game_data.hpp"

#include "base/core/debug.hpp"
#include "base/core/word_cursor.hpp"
#include "main/app/league_system.hpp"
#include "main/app/text_table.hpp"
#include "main/app/time_table.hpp"

#include <cstring>

namespace {

constexpr int kCareerVersion = 4;

// The low byte of each character, cut to the field and terminated.
void CopyNarrow(char* dest, int size, const char16_t* text)
{
  // Stops one short of size so that the memset still has room for the terminator: a 20-character
  // text in a 16-byte field keeps 15 characters and one zero.
  int n = 0;
  for (; n < size - 1 && text[n]; n++)
    dest[n] = char(text[n] & 0xFF);
  std::memset(dest + n, 0, size_t(size - n));
}

}  // namespace

void CareerState::SetDefaults()
{
  active = 0;
  league = -1;
  calendarPosition = -1;
  for (int32_t& id : activeIds)
    id = -1;
  extra = 0;
  currentSlot = 0;
  conditions.Randomize();
}

void CareerState::Reset()
{
  active = 1;
  calendarPosition = 0;
  currentSlot = 0;
  extra = 0;
  for (int32_t& id : activeIds)
    id = -1;
  sLeagues.ClearResults();
  conditions.Randomize();
}

int CareerState::AddPlayer(int profileId)
{
  for (int slot = 0; slot < kProfiles; slot++)
    if (activeIds[slot] == -1) {
      activeIds[slot] = profileId;
      return slot;
    }
  sVerifyFailed(__LINE__, __FILE__);
}

// Each version only appends words, so a version 1 record sets calendarPosition alone, and fields a
// record lacks keep their values. The order must match Write.
bool CareerState::Read(sWordReader& r)
{
  int version = r.Int();
  if (version < 1 || version > kCareerVersion)
    return false;
  calendarPosition = r.Int();
  if (version >= 2) {
    active = uint8_t(r.Word());
    int chosen = r.Int();
    if (chosen < -1 || chosen > 2)
      return false;
    league = chosen;
    if (league >= 0)
      sLeagues.SelectLeague(league);
  }
  if (version >= 3) {
    int count = r.Int();
    if (count < 0 || count > kProfiles)
      return false;
    for (int i = 0; i < count; i++)
      activeIds[i] = r.Int();
    int slot = r.Int();
    if (slot < 0 || slot >= kProfiles)
      return false;
    currentSlot = slot;
  }
  if (version >= 4)
    extra = r.Int();
  return r.Ok();
}

void CareerState::Write(sWordWriter& w) const
{
  w.Int(kCareerVersion);
  w.Int(calendarPosition);
  // Sign-extended to a full word; Read keeps the low byte, so 255 goes out as -1 and comes back as
  // 255.
  w.Int(int8_t(active));
  w.Int(league);
  w.Int(kProfiles);
  for (int32_t id : activeIds)
    w.Int(id);
  w.Int(currentSlot);
  w.Int(extra);
}

void GameData::SetDefaults()
{
  profileCount = 0;
  for (DriverProfile& profile : profiles)
    profile.Reset();
  career.SetDefaults();
  for (TrackRecords& table : records)
    table.SetDefaults(sTimeTab);
  options.SetDefaults();
  keys[0].SetDefaults(0);
  keys[1].SetDefaults(1);
  std::memset(hints, 0, sizeof hints);
  value = -1;
  CopyNarrow(names[0], sizeof names[0], GetText(818));
  CopyNarrow(names[1], sizeof names[1], GetText(819));
  std::memset(address, 0, sizeof address);
  std::strcpy(address, "255.255.255.255");
}

DriverProfile* GameData::GetCurrentProfile()
{
  if (career.currentSlot < 0 || career.currentSlot >= kProfiles)
    return nullptr;
  int id = career.activeIds[career.currentSlot];
  DriverProfile* found = nullptr;
  for (int i = 0; i < profileCount && i < kProfiles; i++)
    if (profiles[i].id == id)
      found = &profiles[i];
  return found;
}

int GameData::FreeProfileId() const
{
  // Looks at all 12 profiles, whatever profileCount says: with ids 0, 1 and 3 present the result
  // is 2.
  for (int id = 0; id < kProfiles; id++) {
    bool used = false;
    for (const DriverProfile& profile : profiles)
      used = used || profile.id == id;
    if (!used)
      return id;
  }
  return kProfiles;
}
