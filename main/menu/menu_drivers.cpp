#include "main/menu/menu_drivers.hpp"

#include "base/core/debug.hpp"
#include "main/app/driver_record.hpp"
#include "main/app/table_row.hpp"
#include "main/app/text_tokenizer.hpp"
#include "main/menu/menu.hpp"

#include <algorithm>

const char* const kComputerDriverFile = "gamedata/computergegner_u.txt";
const char* const kStandardDriverFile = "gamedata/demo_standardfahrer.txt";

namespace {

constexpr int kNations = 18;
constexpr int kMaxTalent = 25;
constexpr int kMaxStat = 100;
constexpr int kMaxArticle = 29;
constexpr int kGroupSize = 48;

// The equipment choices of a standard driver's columns 11 to 18, then the
// one of column 21.
constexpr int kChoiceColumns = 8;
constexpr int kJerseyChoice = 10;

bool Names(TableRow& row, DriverRecord& driver)
{
  return row.String(driver.firstName, kNameLength) && row.String(driver.lastName, kNameLength);
}

// The talents in the file's order (downhill, super-G, slalom, giant
// slalom) into the record's (downhill, super-G, giant slalom, slalom).
bool Talents(TableRow& row, DriverRecord& driver)
{
  int downhill, superG, slalom, giantSlalom;
  if (!(row.Int(downhill, 0, kMaxTalent) && row.Int(superG, 0, kMaxTalent) && row.Int(slalom, 0, kMaxTalent) &&
        row.Int(giantSlalom, 0, kMaxTalent)))
    return false;
  driver.talents.Set(downhill, superG, giantSlalom, slalom);
  return true;
}

bool ComputerRow(TableRow& row, DriverRecord& driver)
{
  return Names(row, driver) && row.Int(driver.nation, 0, kNations - 1) && Talents(row, driver);
}

bool StandardRow(TableRow& row, DriverRecord& driver)
{
  if (!(Names(row, driver) && Talents(row, driver)))
    return false;
  for (float& stat : driver.athlete.values) {
    int value;
    if (!row.Int(value, 0, kMaxStat))
      return false;
    stat = float(value);
  }
  for (int choice = 0; choice < kChoiceColumns; choice++)
    if (!row.Int(driver.equipment[choice].item, 0, kMaxArticle))
      return false;
  return row.Skip() && row.Int(driver.nation, 0, kNations - 1) &&
         row.Int(driver.equipment[kJerseyChoice].item, 0, kMaxArticle) && row.Int(driver.difficulty, 0, 2);
}

// Resets the list, skips the header and reads one driver a row; a bad row
// or a row beyond the list is fatal.
template <class ReadRow, class Identify>
void ReadDrivers(TextTokenizer& tokens, DriverRecord* drivers, int capacity, int& count, ReadRow readRow,
                 Identify identify, const char* badRow, const char* tooMany)
{
  for (int i = 0; i < capacity; i++)
    drivers[i].Reset();
  count = 0;
  tokens.SkipRecord();
  TableRow row(tokens);
  while (row.Begin()) {
    if (count == capacity)
      sFatal(tooMany);
    DriverRecord& driver = drivers[count];
    if (!readRow(row, driver))
      sFatal(badRow);
    identify(driver, count);
    count++;
    row.End();
  }
}

}  // namespace

void ReadComputerDriverTable(TextTokenizer& tokens, DriverRecord* drivers, int& count)
{
  ReadDrivers(
      tokens, drivers, kComputerDrivers, count, ComputerRow,
      [](DriverRecord& driver, int n) { driver.id = n / kGroupSize * 100 + n % kGroupSize + 100; },
      "Probleme beim Lesen von Computerfahrer\n", "Zu viele Computerfahrer!!!\n");
}

void ReadStandardDriverTable(TextTokenizer& tokens, DriverRecord* drivers, int& count)
{
  ReadDrivers(
      tokens, drivers, kStandardDrivers, count, StandardRow,
      [](DriverRecord& driver, int n) {
        driver.id = 50 + n;
        driver.human = 1;
      },
      "Probleme beim Lesen von Standardfahrern\n", "Zu viele Standardfahrer!!!\n");
}

void Menu::ReadComputerDrivers()
{
  TextTokenizer tokens;
  tokens.Open(kComputerDriverFile);
  ReadComputerDriverTable(tokens, computerDrivers, computerCount);
}

void Menu::ReadStandardDrivers()
{
  TextTokenizer tokens;
  tokens.Open(kStandardDriverFile);
  ReadStandardDriverTable(tokens, standardDrivers, standardCount);
}

namespace {

template <class Record>
DriverRecord* Search(Record* drivers, int count, int id)
{
  for (int i = 0; i < count; i++)
    if (drivers[i].id == id)
      return &drivers[i];
  return nullptr;
}

}  // namespace

// By the id's range: player profiles (the first profile-count) below 25
// and from 1337 on, the further drivers from 400, the computer drivers from
// 100, the standard drivers from 50 and the single-race drivers from 25.
DriverRecord* Menu::FindDriver(int id)
{
  DriverRecord* found = id >= 1337 || id < 25 ? Search(data.profiles, std::clamp(data.profileCount, 0, kProfiles), id)
                        : id >= 400           ? Search(furtherDrivers, kFurtherDrivers, id)
                        : id >= 100           ? Search(computerDrivers, kComputerDrivers, id)
                        : id >= 50            ? Search(standardDrivers, kStandardDrivers, id)
                                              : Search(cupDrivers, kCupDrivers, id);
  if (found)
    return found;
  // One record serves every id that names no driver, and each miss resets
  // it: a caller must not keep it across another lookup nor store anything
  // in it.
  fallback_.Reset();
  fallback_.human = 1;
  CopyName(fallback_.firstName, kNameLength, u"Standardfahrer");
  return &fallback_;
}

DriverRecord* Menu::GetSelectableDriver(int index)
{
  if (index < 0)
    return nullptr;
  if (index < standardCount)
    return &standardDrivers[index];
  index -= standardCount;
  return index < std::clamp(data.profileCount, 0, kProfiles) ? &data.profiles[index] : nullptr;
}
