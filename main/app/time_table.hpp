#pragma once
// Least form of the time table until the league unit lands: the reference
// times of every venue, discipline and level, all 0 (the file is not read
// yet).

class sTimeTable {
public:
  // Clears the table.
  void Build();
  // One of the five values of (venue 0-17, discipline 0-3, level 0-2); an
  // index outside its range is fatal.
  float GetValue(int venue, int discipline, int level, int index) const;

private:
  float values_[18][4][3][5] = {};
};

// The application's one time table; null before it is built.
extern sTimeTable* sTimeTab;
