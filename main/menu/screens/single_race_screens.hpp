#pragma once
// Single race: the human participants, their race list or a cup of the
// league system, the start of the races and the results after them.
//
// The participants are the menu's single-race drivers (ids 25 + slot, count
// -1 while none was ever added); the races are the menu's single-race
// series, whose events carry month 12 and day = position + 1 so that their
// date order is their list order.

#include "main/app/driver_record.hpp"
#include "main/menu/menu_screen.hpp"

struct EventSeries;

// The id of the first single-race participant; each slot adds one.
constexpr int kFirstCupDriverId = 25;

// Screen 9: a group of opponents for a series; nothing leads here.
class RaceModeScreen : public MenuScreen {
public:
  RaceModeScreen();
  void OnEnter() override;
  void OnFrame() override;
};

// Screen 10: a participant built from a standard driver or a profile, then
// named.
class DriverEditScreen : public MenuScreen {
public:
  // The name buffers the text entry edits; a name keeps at most
  // kNameLength - 1 of them.
  static constexpr int kEditUnits = 120;
  // The state word of the box shown when both names are empty.
  static constexpr int kEmptyNamesBox = 666;

  DriverEditScreen();
  void OnEnter() override;
  void OnLeave() override;
  void OnFrame() override;

  uint8_t freshOrCancelled = 1;  // the next enter starts a new participant
  uint8_t namesValid = 0;
  uint8_t baseMode = 1;  // choosing the driver to start from
  int baseIndex = 0;     // over Menu::GetSelectableDriver
  int editState = 0;  // 0 none, 1 the first name, 2 the last name
  char16_t editBuffer[kEditUnits] = {};
  char16_t firstName[kNameLength] = {};
  char16_t lastName[kNameLength] = {};
  uint8_t namesEdited = 0;

private:
  DriverRecord& Slot() const;
  void CopyBaseIntoSlot();
  void DrawBaseMode();
  void DrawNameMode();
  void RunTextEntry();
  void Cancel();
};

// Screen 11: a race list started by itself; nothing leads here.
class RaceDriverListScreen : public MenuScreen {
public:
  RaceDriverListScreen();
  void OnFrame() override;
  // The first race with the group's computer drivers behind the
  // participants; the later races start as the first.
  void StartRace();

  int group = 0;  // 0 to 2
};

// Screen 12: the venue and discipline of a race to add.
class RaceTrackScreen : public MenuScreen {
public:
  RaceTrackScreen();
  void OnEnter() override;
  void OnLeave() override;
  void OnFrame() override;

  uint8_t cancelled = 0;
  int venue = 15;
  int discipline = 0;
  uint8_t driversPresent = 0;
};

// Screen 13: the standings of the single-race series after its races, a
// page of 12 places at a time; it opens on the first page that holds a
// player.
class RaceResultScreen : public MenuScreen {
public:
  static constexpr int kPages = 4, kPageRows = 12;

  RaceResultScreen();
  void OnEnter() override;
  void OnFrame() override;

  int page = 0;  // 0 to 3
};

// Screen 15: the participants, the hub of the single race.
class SingleRaceScreen : public MenuScreen {
public:
  static constexpr int kMaxParticipants = 6;

  SingleRaceScreen();
  void OnEnter() override;
  void OnFrame() override;

  int selectedRow = 0;

private:
  void DrawParticipants(int count);
  void RemoveSelected();
};

// Screen 16: the opponents' group of the race list.
class RaceTypeScreen : public MenuScreen {
public:
  RaceTypeScreen();
  void OnEnter() override;
  void OnLeave() override;
  void OnFrame() override;

  uint8_t cancelled = 0;
  int raceType = 0;  // 0 to 2
};

// What the race list and the cup summary share: the visit's cancel and
// the race started (nothing more is drawn until the menu is left).
class SingleRaceStartScreen : public MenuScreen {
public:
  void OnLeave() override { started = 0; }
  // The races, the first now, the rest by the cup continuation.
  virtual void StartRace() = 0;
  // Fields cleared and the series emptied (count -1).
  virtual void Reset() = 0;

  uint8_t cancelled = 0;
  uint8_t started = 0;
};

// Screen 17: the race list.
class RaceDriverSelectScreen : public SingleRaceStartScreen {
public:
  static constexpr int kMaxRaces = 10;

  RaceDriverSelectScreen();
  void OnEnter() override;
  void OnFrame() override;
  void StartRace() override;
  // No race selected; the series under the single race's name.
  void Reset() override;

  int selectedRace = -1;

private:
  void DrawRaces(int count);
  void RemoveSelected();
};

// Screen 18: a cup of the league system raced as a single race.
class RaceSummaryScreen : public SingleRaceStartScreen {
public:
  // The rows of the cup's table.
  static constexpr int kRows = 9;

  RaceSummaryScreen();
  void OnEnter() override;
  void OnFrame() override;
  // The cup's races with its league's computer drivers.
  void StartRace() override;
  // The first league and discipline; the series under the quick start's
  // name.
  void Reset() override;

  int discipline = 0;  // 0 to 3
  int league = 0;      // 0 to 2

private:
  void DrawCup(const EventSeries& cup, float top);
};

// The single race's start shared by the race list and the cup: race 0 of
// the menu's series with the participants first and the computer drivers
// of the group behind them (ids group * 100 + 100 + place).
// `kind` 0 screen 11's own series, 1 the race list, 2 the cup.
void StartSingleRace(int kind, int group);
