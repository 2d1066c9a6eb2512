/*
 * Checks the text made from a time in milliseconds in seven layouts, and the limits of time,
 * layout number and buffer size. Format calls the function on a UTF-16 buffer and narrows the
 * result so the expected texts can be plain strings.
 */
#include "base/core/race_time.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Format(int ms, int layout, int size = sRACE_TIME_SIZE)
{
  char16_t text[sRACE_TIME_SIZE + 4];
  // A missing terminator shows up as '#' in the returned text.
  for (char16_t& c : text)
    c = u'#';
  sFormatRaceTime(text, size, ms, layout);
  std::string narrow;
  for (int i = 0; i < size && text[i]; i++)
    narrow += char(text[i]);
  return narrow;
}

}  // namespace

TEST(RaceTime, Layouts)
{
  const int hour = 3600000;
  struct Case {
    int ms;
    // The index is the layout number. Layout 6 has seconds without minutes and stops at 99.99, so
    // 754321 ms, over 754 seconds, shows that cap.
    const char* layouts[7];
  } cases[] = {
      {0, {"00:00:00", "0:00:00", "00:00", "00:00.00", "00:00.0", "0:00.00", "00.00"}},
      // fractions are cut, not rounded
      {59999, {"00:00:59", "0:00:59", "00:59", "00:59.99", "00:59.9", "0:59.99", "59.99"}},
      {83456, {"00:01:23", "0:01:23", "01:23", "01:23.45", "01:23.4", "1:23.45", "83.45"}},
      {754321, {"00:12:34", "0:12:34", "12:34", "12:34.32", "12:34.3", "12:34.32", "99.99"}},
      // from one hour on the layouts without hours show 59:59.999
      {hour, {"01:00:00", "1:00:00", "59:59", "59:59.99", "59:59.9", "59:59.99", "99.99"}},
      {10 * hour + 61000, {"10:01:01", "10:01:01", "59:59", "59:59.99", "59:59.9", "59:59.99", "99.99"}},
      // hours up to 99
      {0x1FFFFFFF, {"99:59:59", "99:59:59", "59:59", "59:59.99", "59:59.9", "59:59.99", "99.99"}},
      // out of range: dashes in place of the digits
      {-1, {"--:--:--", "-:--:--", "--:--", "--:--.--", "--:--.-", "-:--.--", "--.--"}},
      {0x20000000, {"--:--:--", "-:--:--", "--:--", "--:--.--", "--:--.-", "-:--.--", "--.--"}},
  };
  for (const Case& c : cases)
    for (int layout = 0; layout < 7; layout++)
      EXPECT_EQ(Format(c.ms, layout), c.layouts[layout]) << c.ms << " layout " << layout;
}

TEST(RaceTime, OtherLayoutsAndSmallBuffers)
{
  EXPECT_EQ(Format(1000, 7), "");
  EXPECT_EQ(Format(1000, -1), "");
  // The size counts the terminator: 4 units hold three characters of "01:23.45", and 1 unit holds
  // the terminator alone.
  EXPECT_EQ(Format(83456, 3, 4), "01:");  // cut within the buffer
  EXPECT_EQ(Format(83456, 3, 1), "");
  char16_t untouched[1] = {u'#'};
  sFormatRaceTime(untouched, 0, 83456, 3);
  EXPECT_EQ(untouched[0], u'#');
}
