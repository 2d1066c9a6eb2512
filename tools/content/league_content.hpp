#pragma once
// The league's data tables for the content tool, in the column form of the
// game's readers: the time table (every venue, discipline and level) and
// the cup table (a full season of our own cups for the three leagues).

#include <cstdint>
#include <vector>

// "gamedata/timetable_u.txt": a header, then one record per venue,
// discipline and level: split references, base time and the gaps in
// seconds, and three comments (venue, discipline, level).
std::vector<uint8_t> MakeTimeTable();

// "gamedata/alpin_cups_u.txt": a header, then per league and discipline
// the regular events of the season and a final special event, each at a
// venue that has a course for the discipline. All events of a league lie
// on distinct dates between November and March, the special events last.
std::vector<uint8_t> MakeCupTable();
