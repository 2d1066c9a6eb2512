#pragma once
// The race-time text shown in results and on the race screen.

// Room for every layout's text and its terminator.
constexpr int sRACE_TIME_SIZE = 12;

// Writes the time `ms` (milliseconds) into text (size code units) in one of
// seven layouts:
//   0 hh:mm:ss   1 h:mm:ss   2 mm:ss   3 mm:ss.hh   4 mm:ss.t   5 m:ss.hh
//   6 ss.hh (minutes folded into the seconds, up to 99.99)
// Fractions are cut, not rounded. From one hour on, the layouts without
// hours show 59:59.999; the hours of layouts 0 and 1 go up to 99 (then
// 99:59:59). The one-digit fields ("h", "m") grow to two digits when
// needed. A time below 0 or above 0x1FFFFFFF ms shows each digit as '-'
// ("--:--.--"); any other layout gives the empty text.
void sFormatRaceTime(char16_t* text, int size, int ms, int layout);
