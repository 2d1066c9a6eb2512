#pragma once
// Number parsing from 8-bit and UTF-16 text. The cursor forms move the
// cursor behind what they read. Integers are accumulated in 32 bits and wrap
// on overflow.

// An optional '-', then "0x" or "0X" and hexadecimal digits, else decimal
// digits. No digit gives 0 with the cursor behind the '-'. The prefix counts
// only when a hexadecimal digit follows it; "0x" alone reads as the decimal
// 0 with the cursor on the 'x'.
int sScanInt(const char*& cursor);
// An optional '-' and decimal digits.
int sScanWInt(const char16_t*& cursor);
// An optional '-' and hexadecimal digits (no prefix). The number of chars
// read, '-' included, goes to `count` when it is given.
int sScanHex(const char* text, int* count = nullptr);
// An optional '-', decimal digits, optionally '.' and fraction digits; no
// exponent. Worked in float: sign * (whole + fraction digits / 10^count),
// whole and fraction digits each accumulated as a float. A '.' with no digit
// behind it is read too ("7." gives 7 with the cursor behind the '.').
float sScanFloat(const char*& cursor);
float sScanWFloat(const char16_t*& cursor);
