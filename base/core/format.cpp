// Placeholder: the formatter is being written.
#include "base/core/format.hpp"

bool sFormatText(char* dest, int size, const char* format, sFormatArgs)
{
  if (size <= 0)
    return false;
  int n = 0;
  while (format[n] && n < size - 1) {
    dest[n] = format[n];
    n++;
  }
  dest[n] = 0;
  return n < size - 1;
}

bool sFormatTextW(char16_t* dest, int size, const char16_t* format, sFormatArgs)
{
  if (size <= 0)
    return false;
  int n = 0;
  while (format[n] && n < size - 1) {
    dest[n] = format[n];
    n++;
  }
  dest[n] = 0;
  return n < size - 1;
}
