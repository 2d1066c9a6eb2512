#pragma once
// The engine's own formatter. The grammar is "%[0][width][.precision]c" with
// the conversions c, d, i, x, f and s; every other character after '%' is a
// conversion of its own that prints itself and takes no argument. Arguments
// are typed: a format text from a data file can never read an argument that
// was not passed, or one of another kind (such a conversion prints nothing).
// Numbers convert among themselves: 'c', 'd', 'i' and 'x' take the low 32
// bits of an integer or a double truncated toward zero (saturated); 'f' takes
// either. 's' takes an 8-bit or a UTF-16 string in both variants (narrowing
// keeps the low byte). The formatter allocates nothing.

#include <cstddef>
#include <cstdint>
#include <type_traits>

struct sFormatArg {
  enum Kind : uint8_t { Int, Double, String, WString };
  Kind kind;
  union {
    int64_t i;
    double d;
    const char* s;
    const char16_t* w;
  };

  constexpr sFormatArg(int v) : kind(Int), i(v) {}
  constexpr sFormatArg(unsigned v) : kind(Int), i(v) {}
  constexpr sFormatArg(long v) : kind(Int), i(v) {}
  constexpr sFormatArg(unsigned long v) : kind(Int), i(int64_t(v)) {}
  constexpr sFormatArg(long long v) : kind(Int), i(v) {}
  constexpr sFormatArg(unsigned long long v) : kind(Int), i(int64_t(v)) {}
  constexpr sFormatArg(short v) : kind(Int), i(v) {}
  constexpr sFormatArg(unsigned short v) : kind(Int), i(v) {}
  constexpr sFormatArg(char v) : kind(Int), i(v) {}
  constexpr sFormatArg(signed char v) : kind(Int), i(v) {}
  constexpr sFormatArg(unsigned char v) : kind(Int), i(v) {}
  constexpr sFormatArg(char16_t v) : kind(Int), i(v) {}
  constexpr sFormatArg(bool v) : kind(Int), i(v) {}
  constexpr sFormatArg(float v) : kind(Double), d(v) {}
  constexpr sFormatArg(double v) : kind(Double), d(v) {}
  constexpr sFormatArg(const char* v) : kind(String), s(v) {}
  constexpr sFormatArg(const char16_t* v) : kind(WString), w(v) {}
  // A bare null pointer is an empty string.
  constexpr sFormatArg(std::nullptr_t) : kind(String), s(nullptr) {}
  template <class E>
    requires std::is_enum_v<E>
  constexpr sFormatArg(E v) : kind(Int), i(static_cast<int64_t>(v))
  {
  }
};

// The arguments of one formatting call.
struct sFormatArgs {
  const sFormatArg* items;
  int count;
};

// Formats into `dest` of `size` characters (terminator included). At most
// size - 1 characters are written and the text is always terminated; a size
// of 0 or less writes nothing. When the room runs out the rest of the
// format is not processed. True when more than one character of room was
// left at the end: a text that fills the destination exactly also gives
// false, so the result does not tell a cut text from a full one.
bool sFormatText(char* dest, int size, const char* format, sFormatArgs args);
// The same with UTF-16 text; sizes in code units.
bool sFormatTextW(char16_t* dest, int size, const char16_t* format, sFormatArgs args);

inline bool sVSPrintF(char* dest, int size, const char* format, sFormatArgs args)
{
  return sFormatText(dest, size, format, args);
}
inline bool sVSPrintFW(char16_t* dest, int size, const char16_t* format, sFormatArgs args)
{
  return sFormatTextW(dest, size, format, args);
}

// Packs a call's arguments; the array has one spare element so that a call
// without arguments still makes a valid array.
#define sFORMAT_ARGS(args) \
  const sFormatArg formatItems_[sizeof...(args) + 1] = {args..., sFormatArg(0)}; \
  const sFormatArgs formatArgs_{formatItems_, int(sizeof...(args))}

template <class... A>
bool sSPrintF(char* dest, int size, const char* format, const A&... args)
{
  sFORMAT_ARGS(args);
  return sFormatText(dest, size, format, formatArgs_);
}

template <class... A>
bool sSPrintFW(char16_t* dest, int size, const char16_t* format, const A&... args)
{
  sFORMAT_ARGS(args);
  return sFormatTextW(dest, size, format, formatArgs_);
}
