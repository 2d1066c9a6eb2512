#pragma once
// Statistics and records, read-only: a player's statistics of a league
// (from the main menu, 68, and from the career hub, 59), the three best
// times of a venue and discipline from either records table (69) and the
// first places of the two tables (70, 71).

#include "main/menu/menu_screen.hpp"

#include <string>

class DriverStatsPanel;
struct DriverProfile;
struct TrackRecord;

// The statistics of the current career player, else of the first
// profile, on the embedded statistics panel with its league selector.
class StatisticsPage : public MenuScreen {
public:
  void OnEnter() override;

protected:
  // The panel and its selector; then the leave button to `back`.
  void DrawPanel(int back);

  DriverStatsPanel* panel = nullptr;
};

class CareerStatisticsScreen : public StatisticsPage {
public:
  void OnFrame() override;
};

class StatisticsScreen : public StatisticsPage {
public:
  void OnFrame() override;
};

class RecordsScreen : public MenuScreen {
public:
  void OnEnter() override;
  void OnFrame() override;
  // The venues and discipline whose first table shows in detail.
  bool Detailed() const;

  int venue = 15;
  int discipline = 0;
  int table = 1;  // 1 the first table (training), 0 the second (races)

private:
  void DrawChoice();
  void DrawDetails();
};

// The detailed lines of a record at place 0 to 2: "place. first last time
// (player or computer)" and the comment; both empty when the record's
// holder is no known driver.
struct RecordLines {
  std::u16string line, comment;
};
RecordLines DetailedRecordLines(const TrackRecord& record, int place);

class RecordsTable1Screen : public MenuScreen {
public:
  void OnFrame() override;
};

class RecordsTable2Screen : public MenuScreen {
public:
  void OnFrame() override;
};
