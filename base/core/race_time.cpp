#include "base/core/race_time.hpp"

#include "base/core/types.hpp"

namespace {

// One pattern per layout. Fields: H hours (2 digits), h hours (1 or more),
// M minutes (2), m minutes (1 or more), S seconds (2), T total seconds (2),
// c hundredths (2), t tenths (1); other chars stand for themselves.
const char* const layouts[] = {
    "H:M:S",  // 0
    "h:M:S",  // 1
    "M:S",    // 2
    "M:S.c",  // 3
    "M:S.t",  // 4
    "m:S.c",  // 5
    "T.c",    // 6
};

constexpr int maxTime = 0x1FFFFFFF;

struct Parts {
  int hours, minutes, seconds, totalSeconds, millis;
};

// The fields a layout shows, capped at what it can show.
Parts Split(int ms, const char* pattern)
{
  Parts p{ms / 3600000, ms / 60000 % 60, ms / 1000 % 60, 0, ms % 1000};
  bool withHours = pattern[0] == 'H' || pattern[0] == 'h';
  if (withHours && p.hours > 99)
    p = {99, 59, 59, 0, 999};
  if (!withHours && p.hours > 0)
    p = {0, 59, 59, 0, 999};
  p.totalSeconds = p.minutes * 60 + p.seconds;
  if (pattern[0] == 'T' && p.totalSeconds > 99) {
    p.totalSeconds = 99;
    p.millis = 999;
  }
  return p;
}

class Writer {
public:
  Writer(char16_t* text, int size) : text_(text), size_(size) {}
  void Char(char16_t c)
  {
    if (n_ < size_ - 1)
      text_[n_++] = c;
  }
  // The value with at least `digits` digits, or `digits` dashes.
  void Number(int value, int digits, bool dashes)
  {
    if (dashes) {
      for (int i = 0; i < digits; i++)
        Char(u'-');
      return;
    }
    char16_t buffer[10];
    int count = 0;
    do {
      buffer[count++] = char16_t(u'0' + value % 10);
      value /= 10;
    } while (value > 0 || count < digits);
    while (count > 0)
      Char(buffer[--count]);
  }
  void End()
  {
    if (size_ > 0)
      text_[n_] = 0;
  }

private:
  char16_t* text_;
  int size_;
  int n_ = 0;
};

}  // namespace

void sFormatRaceTime(char16_t* text, int size, int ms, int layout)
{
  Writer out(text, size);
  if (layout >= 0 && layout < sCountOf(layouts)) {
    const char* pattern = layouts[layout];
    bool dashes = ms < 0 || ms > maxTime;
    Parts p = Split(dashes ? 0 : ms, pattern);
    for (; *pattern; pattern++) {
      switch (*pattern) {
      case 'H': out.Number(p.hours, 2, dashes); break;
      case 'h': out.Number(p.hours, 1, dashes); break;
      case 'M': out.Number(p.minutes, 2, dashes); break;
      case 'm': out.Number(p.minutes, 1, dashes); break;
      case 'S': out.Number(p.seconds, 2, dashes); break;
      case 'T': out.Number(p.totalSeconds, 2, dashes); break;
      case 'c': out.Number(p.millis / 10, 2, dashes); break;
      case 't': out.Number(p.millis / 100, 1, dashes); break;
      default: out.Char(char16_t(*pattern)); break;
      }
    }
  }
  out.End();
}
