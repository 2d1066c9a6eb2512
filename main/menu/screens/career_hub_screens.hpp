#pragma once
// The career menu (23), the hub between two competitions (26) and the
// pages it leads to: the season calendar with the participation plan (27),
// the event information (28), the workout (29) under a trainer chosen on
// 30, the bet on the next race (45) and the award page (58).

#include "main/app/driver_record.hpp"
#include "main/menu/menu_screen.hpp"

#include <cstdint>
#include <vector>

struct CareerTrainer;
struct RaceEvent;

// Starts the next competition once: screen 19, which starts the race or
// ends the season. The hub's start flag guards it until the hub is entered
// again.
void StartCompetition();

class CareerMenuScreen : public MenuScreen {
public:
  CareerMenuScreen();
  void OnEnter() override;
  void OnFrame() override;
  // A one-player career in league 0 for the built-in profile; the hub.
  void StartBuiltinCareer();

  uint8_t newCareerRequest = 0;
  uint8_t builtinRequest = 0;
  int helpIndex = 0;

private:
  void AnswerNewCareer();
  void AnswerBuiltinCareer();
};

class CareerHubScreen : public MenuScreen {
public:
  CareerHubScreen();
  void OnEnter() override;
  void OnFrame() override;

  uint8_t startFlag = 0;  // the next competition was started from here
  RaceEvent* nextEvent = nullptr;  // null: no further event for the player
  int nextSeries = 0;
  uint8_t nextSpecial = 0;

private:
  void StepStates(DriverProfile& profile);
  void DrawMainButtons(DriverProfile& profile);
  void DrawCard(const DriverProfile& profile) const;
  void DrawNextEvent() const;
};

// The workout: 20 units handed out over the four stats, one unit spent
// every 100 ms, each raising its stat by chance under the hired trainer.
class CareerWorkoutScreen : public MenuScreen {
public:
  CareerWorkoutScreen();
  void OnEnter() override;
  void OnLeave() override;
  void OnFrame() override;
  // Whether a unit raises a stat (0-100) under a trainer's rating (0-100):
  // one draw of the global generator.
  static bool TrainingChance(float stat, int rating);
  // Paces the steps, every tick while the menu is ready, with the platform
  // time in ms: while the busy flag is clear the stamp follows the clock; a
  // set flag clears itself 100 ms after the last stamp.
  void UpdateStepTimer(uint32_t now);

  uint8_t cancelled = 0;
  int currentStat = 0;
  int allotment[4] = {};
  int freeUnits = 0;
  uint8_t running = 0;
  AthleteStats before{};
  uint8_t stepBusy = 0;
  uint32_t stepStamp = 0;

private:
  void Step(DriverProfile& profile, const CareerTrainer& trainer);
  void ShowResult(DriverProfile& profile, const CareerTrainer& trainer);
  void AfterResult(DriverProfile& profile);
  void DrawPage(DriverProfile& profile, const CareerTrainer& trainer);
};

class CareerCalendarScreen : public MenuScreen {
public:
  static constexpr int kPageRows = 12;

  CareerCalendarScreen();
  void OnEnter() override;
  void OnLeave() override;
  void OnFrame() override;

  int page = 0;
  int pageCount = 1;
  RaceEvent* events[kCalendarPositions] = {};
  int eventSeries[kCalendarPositions] = {};
  uint8_t flags[kCalendarPositions] = {};
  uint8_t cancelled = 0;

private:
  void DrawRow(int row, int position);
};

// One event of the season with its results, a page of twelve places at a
// time. No page leads here: the calendar's rows do not open it.
class CareerEventInfoScreen : public MenuScreen {
public:
  static constexpr int kLastPage = 3;

  CareerEventInfoScreen();
  void OnFrame() override;

  int position = 0;  // the event's calendar position
  int page = 0;
};

// The trainer choice: record 0 (no trainer) and the trainers of the
// career's league.
class CareerPage30Screen : public MenuScreen {
public:
  static constexpr int kListSize = 20;

  CareerPage30Screen();
  void OnEnter() override;
  void OnLeave() override;
  void OnFrame() override;

  uint8_t cancelled = 0;
  int chosen = 0;    // the table index of the trainer shown
  int position = 0;  // in the list
  std::vector<int> list;  // table indices; entry 0 is record 0

private:
  void Choose(DriverProfile& profile);
};

class CareerPage45Screen : public MenuScreen {
public:
  CareerPage45Screen();
  void OnEnter() override;
  void OnLeave() override;
  void OnFrame() override;

  uint8_t cancelled = 0;
  float slider = 0;
  int bet = 0;
};

// The award page: the best place and the title of one ranking of a league.
class CareerPage58Screen : public MenuScreen {
public:
  CareerPage58Screen();
  void OnEnter() override;
  void OnFrame() override;
  // The best podium place (0-2) of the ranking shown; -1 none.
  int BestPlace(DriverProfile& profile) const;

  int league = 0;
  int series = 0;
  int bestPlace = -1;
  int kind = 0;  // 0 series, 1 special ranking, 2 overall
  float displayValue = 0.6f;
};
