/*
 * Reads numbers by hand from zero-terminated text, one set of templates serving 8-bit and UTF-16
 * characters. Each reader takes an optional minus, then digits until a digit function returns -1,
 * as it does for any other character, the terminating zero included.
 */
#include "base/core/parse.hpp"

#include <cstdint>

namespace {

int DecimalDigit(int c)
{
  return c >= '0' && c <= '9' ? c - '0' : -1;
}

int HexDigit(int c)
{
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return DecimalDigit(c);
}

// Reads digits of one base from the cursor; the value wraps at 2^32.
template <class C>
uint32_t Digits(const C*& cursor, uint32_t base, int (*digit)(int))
{
  uint32_t value = 0;
  for (int d; (d = digit(*cursor)) >= 0; cursor++)
    value = value * base + uint32_t(d);
  return value;
}

template <class C>
bool Minus(const C*& cursor)
{
  if (*cursor != '-')
    return false;
  cursor++;
  return true;
}

// Negates while still unsigned, where wrapping is defined: "-2147483648" has the magnitude
// 0x80000000, which no positive int holds, and still comes out right.
int Signed(bool negative, uint32_t magnitude)
{
  return int(negative ? 0u - magnitude : magnitude);
}

template <class C>
float ScanFloat(const C*& cursor)
{
  bool negative = Minus(cursor);
  float whole = 0.0f;
  for (int d; (d = DecimalDigit(*cursor)) >= 0; cursor++)
    whole = whole * 10.0f + float(d);
  float fraction = 0.0f;
  float scale = 1.0f;
  if (*cursor == '.') {
    cursor++;
    // Digits past the 30th are read but not counted: they cannot change a
    // float, and counting them would overflow the scale (inf / inf).
    for (int d, count = 0; (d = DecimalDigit(*cursor)) >= 0; cursor++, count++) {
      if (count < 30) {
        fraction = fraction * 10.0f + float(d);
        scale *= 10.0f;
      }
    }
  }
  // "-2.75" arrives here with whole 2, fraction 75 and scale 100; without fraction digits, 0 / 1
  // is added.
  float value = whole + fraction / scale;
  return negative ? -value : value;
}

}  // namespace

int sScanInt(const char*& cursor)
{
  bool negative = Minus(cursor);
  // Each test runs only if the one before held, so nothing is read beyond the terminating zero.
  if (cursor[0] == '0' && (cursor[1] == 'x' || cursor[1] == 'X') && HexDigit(cursor[2]) >= 0) {
    cursor += 2;
    return Signed(negative, Digits(cursor, 16, HexDigit));
  }
  return Signed(negative, Digits(cursor, 10, DecimalDigit));
}

int sScanWInt(const char16_t*& cursor)
{
  bool negative = Minus(cursor);
  return Signed(negative, Digits(cursor, 10, DecimalDigit));
}

int sScanHex(const char* text, int* count)
{
  const char* cursor = text;
  bool negative = Minus(cursor);
  // "-1F" gives -31 and a count of 3.
  int value = Signed(negative, Digits(cursor, 16, HexDigit));
  if (count)
    *count = int(cursor - text);
  return value;
}

float sScanFloat(const char*& cursor)
{
  return ScanFloat(cursor);
}

float sScanWFloat(const char16_t*& cursor)
{
  return ScanFloat(cursor);
}
