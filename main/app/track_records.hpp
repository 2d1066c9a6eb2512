#pragma once
// TrackRecords: the five best times of every venue and discipline, sorted
// by ascending time.

#include <cstdint>

class TableWidget;
class sWordReader;
class sWordWriter;
class sTimeTable;

constexpr int kVenues = 18;
constexpr int kDisciplines = 4;
constexpr int kRecordPlaces = 5;

struct TrackRecord {
  float time;  // seconds
  int32_t driverId;
};

// A record time in seconds as "%1d:%02d:%02d": minutes, seconds and
// hundredths, cut to the hundredth (a negative time as 0).
void FormatRecordTime(float seconds, char16_t* out, int size);

struct TrackRecords {
  TrackRecord places[kVenues][kDisciplines][kRecordPlaces];

  // Enters a time at its place (an equal time goes behind the existing
  // one; the fifth falls out). A time of 0.1 or less, one not below the
  // fifth, or a venue or discipline outside the table is not entered.
  bool Insert(int driverId, float time, int venue, int discipline);
  // Five ascending times per venue and discipline from the time table's
  // base time (level 1) and random steps, with computer drivers 100 to 109.
  // Without a time table the base is 0.
  void SetDefaults(const sTimeTable* times);

  // The first three places of a venue and discipline as a framed table of
  // place, name and time at (x, y), drawn.
  void DrawTop3(TableWidget& table, int venue, int discipline, float x, float y) const;

  // Record version 2: the dimensions 18, 4, 5, then time and driver id of
  // every place. The reader takes version 1 (times only) and 2, sets the
  // defaults first, and fails on dimensions above the table's.
  bool Read(sWordReader& r, const sTimeTable* times);
  void Write(sWordWriter& w) const;
};
