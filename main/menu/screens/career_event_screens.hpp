#pragma once
// The career's start, events, prizes and season end: the league choice
// (24) and the creation of a career (25), the start of the next
// competition with every skipped calendar event simulated (19), the chain
// of notices after each career race (20) with the talent points (21), and
// the season end with its overall awards and promotion (22).

#include "main/app/driver_record.hpp"
#include "main/app/race_event.hpp"
#include "main/menu/menu_screen.hpp"

#include <cstdint>
#include <string>

class MenuGui;
struct CareerIncident;
struct DriverProfile;
struct EventSeries;
struct League;
struct RaceEvent;

// The rows of the four stats before and after a change (a workout or a
// loss of form), inside a notice box.
void DrawStatRows(MenuGui& gui, const AthleteStats& before, const AthleteStats& after);
// An incident's notice: its text with the money, then each change.
std::u16string IncidentLine(const CareerIncident& incident);

// The participants of a career being created: up to 12 profile ids kept
// packed from the front (-1 free), over the menu's profiles.
class CareerPlayerSelection {
public:
  static constexpr int kSlots = 12;
  // The box texts the selection opens.
  static constexpr int kNotQualifiedText = 758, kLastQualifiedText = 759;

  // All ids free, over `count` profiles.
  void Begin(DriverProfile* profiles, int count);
  // The first free slot takes the id; nothing when all are taken.
  void Add(int id);
  // The id leaves and the gap closes; the last slot becomes free.
  void Remove(int id);
  bool Contains(int id) const;
  // Removes the id unless it is the last qualified participant of several
  // (then the box of text 759 opens and false is returned). An unqualified
  // profile and the only participant always go.
  bool TryRemove(int id);
  // Whether a profile may join: qualified for the league, or somebody is
  // chosen already.
  bool MayAdd(const DriverProfile& profile) const;
  // The two tables and their clicks; the count.
  int Draw(int league);
  // Copies the ids and the count out and detaches the profiles.
  int TakeSelection(int (&ids)[kSlots]);

  int ids[kSlots] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  int count = 0;
  DriverProfile* profiles = nullptr;
  int profileCount = 0;
  uint8_t anyChosen = 0;
  int league = 0;
  int message = 0;  // the text of the open box; 0 none

private:
  DriverProfile* Profile(int id) const;
  void DrawRow(const DriverProfile& profile, float x, float y, bool dimmed) const;
};

// Makes a career in `league` for the profiles of `ids`: the career reset,
// the league current, players and computer drivers entered (48 in all),
// the overall standings and each player's rank, the participation plan
// full.
void CreateCareer(int league, const int* ids, int count);

class CareerStartScreen : public MenuScreen {
public:
  static constexpr int kSkipped = 40;
  // The drivers simulated in one frame.
  static constexpr int kDriversPerFrame = 24;

  CareerStartScreen();
  void OnEnter() override;
  void OnLeave() override;
  void OnFrame() override;
  // Fills the race setup for the next competition and requests the race;
  // without a next event the season ends (screen 22).
  void StartNextCompetition();
  // Two race runs for the next 24 drivers of the current skipped event.
  void SimulateDrivers();

  int target = 0;  // the calendar position raced next; -1 the season end
  int start = 0;
  float progress = 0;  // per cent
  float step = 0;      // per skipped event
  RaceEvent* event = nullptr;
  int eventSeries = 0;
  uint8_t started = 0;
  int drivers = 0;  // simulated of the current event, 0 to 48
  int skippedIndex = 0;
  int skippedCount = 0;
  RaceEvent* skipped[kSkipped] = {};
  int skippedSeries[kSkipped] = {};

private:
  void NextSkipped();
};

class CareerEventsScreen : public MenuScreen {
public:
  CareerEventsScreen();
  void OnEnter() override;
  void OnFrame() override;
  // Books the career race just raced (or left without results) for every
  // player.
  void ProcessRaceResults();
  // The first hint due for the current profile after its race; 0 none.
  int NextHint(DriverProfile& profile);
  void ApplyStatDecline(DriverProfile& profile);
  float StatDeclineTotal() const;

  AthleteStats before{};
  AthleteStats after{};
  // Each player's result entry of the last race, by career slot.
  ResultEntry results[12];
  int resultSeries = 0;

private:
  void BookPlayer(DriverProfile& profile, RaceEvent& event, int series, bool special);
  void MovePlan();
  void StepChain(DriverProfile& profile);
  bool Notice(const char16_t* text);
};

class CareerTalentScreen : public MenuScreen {
public:
  static constexpr int kTalentPanel = 87;

  CareerTalentScreen();
  void OnEnter() override;
  void OnLeave() override;
  void OnFrame() override;

  int points = 0;  // handed over by screen 20
  uint8_t cancelled = 0;
};

class CareerSeasonEndScreen : public MenuScreen {
public:
  CareerSeasonEndScreen();
  void OnEnter() override;
  void OnFrame() override;

  uint8_t promotionDue = 0;
  uint8_t prizePaid = 0;  // the overall prize was paid

private:
  void FinishPlayer(DriverProfile& profile);
};

class CareerLeagueScreen : public MenuScreen {
public:
  CareerLeagueScreen();
  void OnEnter() override;
  void OnFrame() override;

  int eventCount = 0;  // of the league shown; 0 to be counted
  int shownLeague = -1;
};

class CareerCreateScreen : public MenuScreen {
public:
  CareerCreateScreen();
  void OnEnter() override;
  void OnLeave() override;
  void OnFrame() override;

  CareerPlayerSelection selection;
  uint8_t cancelled = 0;
};
