#include "base/core/format.hpp"

#include <cfloat>
#include <climits>
#include <cmath>

namespace {

// Every conversion except 's' is built in a scratch area of this size. The
// precision of 'f' is limited so that its longest text ("0." and the
// precision digits) always fits; the sign is written outside the scratch.
constexpr int kScratch = 32;
constexpr int kMaxPrecision = kScratch - 2;
constexpr int kDefaultPrecision = 4;

// The destination: a character is written only while more than one unit of
// room is left, so the terminator always fits. A refused character ends the
// whole formatting call.
template <class C>
struct Output {
  C* cursor;
  int room;

  bool Put(C c)
  {
    if (room <= 1)
      return false;
    *cursor++ = c;
    room--;
    return true;
  }
};

// What stands between '%' and the conversion character.
struct Spec {
  bool zero = false;
  int width = 0;
  int precision = kDefaultPrecision;
};

// A conversion's text: `length` units at `text`, or up to the terminator
// when `length` is negative (a caller's string).
template <class S>
struct Text {
  const S* text;
  int length;
  bool negative;
};

bool IsDigit(int c) { return c >= '0' && c <= '9'; }

// One more decimal digit, saturating instead of overflowing.
int AddDigit(int value, int digit)
{
  return value > (INT_MAX - digit) / 10 ? INT_MAX : value * 10 + digit;
}

// A text unit of another width: narrowing keeps the low byte, widening
// treats the byte as unsigned.
template <class C, class S>
C Unit(S unit)
{
  using Unsigned = std::make_unsigned_t<S>;
  return C(Unsigned(unit));
}

// Length of a zero-terminated string, counted no further than `limit`:
// padding only needs to know whether the width exceeds it.
template <class S>
int BoundedLength(const S* s, int limit)
{
  int n = 0;
  while (n < limit && s[n])
    n++;
  return n;
}

// Saturating truncation toward zero; NaN gives 0.
int32_t DoubleToInt(double value)
{
  if (!(value == value))
    return 0;
  if (value >= 2147483648.0)
    return INT32_MAX;
  if (value <= -2147483649.0)
    return INT32_MIN;
  return int32_t(value);
}

// A number argument as the 32-bit word of 'c', 'd', 'i' and 'x': integers
// keep their low 32 bits, doubles are truncated and saturated. False for a
// string argument.
bool ArgWord(const sFormatArg& arg, uint32_t& word)
{
  if (arg.kind == sFormatArg::Int)
    word = uint32_t(uint64_t(arg.i));
  else if (arg.kind == sFormatArg::Double)
    word = uint32_t(DoubleToInt(arg.d));
  else
    return false;
  return true;
}

// A number argument as the double of 'f'.
bool ArgDouble(const sFormatArg& arg, double& value)
{
  if (arg.kind == sFormatArg::Double)
    value = arg.d;
  else if (arg.kind == sFormatArg::Int)
    value = double(arg.i);
  else
    return false;
  return true;
}

// A double narrowed to single precision; beyond the float range it becomes
// an infinity (spelled out: the plain conversion would be out of range).
float ToFloat(double value)
{
  if (value > double(FLT_MAX))
    return INFINITY;
  if (value < -double(FLT_MAX))
    return -INFINITY;
  return float(value);
}

// The unsigned decimal digits of `value`, built from the right; returns the
// first digit.
template <class C>
C* Decimal(C* end, uint32_t value)
{
  do {
    *--end = C('0' + value % 10);
    value /= 10;
  } while (value);
  return end;
}

template <class C>
C* Hexadecimal(C* end, uint32_t value)
{
  do {
    *--end = C("0123456789abcdef"[value & 15]);
    value >>= 4;
  } while (value);
  return end;
}

// Fixed-point text of 'f'. The arithmetic is single precision, as the text
// has always been made: scale by ten per precision digit, add one half,
// truncate. The scaled value saturates at the largest 32-bit int.
template <class C>
C* Fixed(C* end, float value, int precision)
{
  for (int i = 0; i < precision; i++)
    value = value * 10.0f;
  value = value + 0.5f;
  int32_t scaled = value >= 2147483648.0f ? INT32_MAX : int32_t(value);
  int produced = 0;
  for (;;) {
    *--end = C('0' + scaled % 10);
    scaled /= 10;
    produced++;
    if (precision != 0 && produced == precision)
      *--end = C('.');
    if (scaled == 0 && produced > precision)
      return end;
  }
}

// Writes one conversion: spaces, the sign, zeros, the text. False when the
// room ran out.
template <class C, class S>
bool Emit(Output<C>& out, const Spec& spec, const Text<S>& text)
{
  int width = spec.width;
  int length = text.length >= 0 ? text.length : BoundedLength(text.text, width);
  if (text.negative)
    length++;
  if (!spec.zero)
    for (; width > length; width--)
      if (!out.Put(C(' ')))
        return false;
  if (text.negative) {
    if (!out.Put(C('-')))
      return false;
    width--;
    length--;
  }
  if (spec.zero)
    for (; width > length; width--)
      if (!out.Put(C('0')))
        return false;
  if (text.length >= 0) {
    for (int i = 0; i < text.length; i++)
      if (!out.Put(Unit<C>(text.text[i])))
        return false;
  } else {
    for (const S* s = text.text; *s; s++)
      if (!out.Put(Unit<C>(*s)))
        return false;
  }
  return true;
}

// 's': either kind of string is accepted in either variant; a null string
// is empty text (still padded).
template <class C>
bool EmitString(Output<C>& out, const Spec& spec, const sFormatArg& arg)
{
  if (arg.kind == sFormatArg::String) {
    static const char empty[1] = {0};
    return Emit(out, spec, Text<char>{arg.s ? arg.s : empty, -1, false});
  }
  if (arg.kind == sFormatArg::WString) {
    static const char16_t empty[1] = {0};
    return Emit(out, spec, Text<char16_t>{arg.w ? arg.w : empty, -1, false});
  }
  return true;
}

// One conversion with its argument (null for a conversion that takes none).
// An argument of the wrong kind prints nothing. False when the room ran out.
template <class C>
bool Convert(Output<C>& out, const Spec& spec, C conversion, const sFormatArg* arg)
{
  C scratch[kScratch];
  C* end = scratch + kScratch;
  C* begin = end;
  bool negative = false;
  uint32_t word = 0;
  double real = 0;
  switch (conversion) {
    case 'c':
      if (!ArgWord(*arg, word))
        return true;
      *--begin = C(word);
      break;
    case 'd':
    case 'i':
      if (!ArgWord(*arg, word))
        return true;
      negative = int32_t(word) < 0;
      // The magnitude is taken unsigned, so the most negative value works.
      begin = Decimal(end, negative ? 0u - word : word);
      break;
    case 'x':
      if (!ArgWord(*arg, word))
        return true;
      begin = Hexadecimal(end, word);
      break;
    case 'f': {
      if (!ArgDouble(*arg, real))
        return true;
      float value = ToFloat(real);
      if (value != value) {
        begin = end - 4;
        begin[0] = C('#');
        begin[1] = C('N');
        begin[2] = C('A');
        begin[3] = C('N');
        break;
      }
      // -0.0 is not below 0.0 and prints no sign.
      negative = value < 0.0f;
      begin = Fixed(end, negative ? -value : value, spec.precision < kMaxPrecision ? spec.precision : kMaxPrecision);
      break;
    }
    case 's':
      return EmitString(out, spec, *arg);
    default:
      *--begin = conversion;
      break;
  }
  return Emit(out, spec, Text<C>{begin, int(end - begin), negative});
}

bool TakesArgument(int conversion)
{
  switch (conversion) {
    case 'c':
    case 'd':
    case 'i':
    case 'x':
    case 'f':
    case 's':
      return true;
    default:
      return false;
  }
}

template <class C>
void Run(Output<C>& out, const C* format, sFormatArgs args)
{
  int used = 0;
  while (C c = *format++) {
    if (c != C('%')) {
      if (!out.Put(c))
        return;
      continue;
    }
    // A format that ends inside a conversion ends the output there.
    Spec spec;
    spec.zero = *format == C('0');
    while (IsDigit(*format))
      spec.width = AddDigit(spec.width, *format++ - '0');
    if (*format == C('.')) {
      format++;
      spec.precision = 0;
      while (IsDigit(*format))
        spec.precision = AddDigit(spec.precision, *format++ - '0');
    }
    C conversion = *format++;
    if (!conversion)
      return;
    const sFormatArg* arg = nullptr;
    if (TakesArgument(conversion)) {
      // A missing argument prints nothing.
      if (used >= args.count)
        continue;
      arg = &args.items[used++];
    }
    if (!Convert(out, spec, conversion, arg))
      return;
  }
}

template <class C>
bool FormatText(C* dest, int size, const C* format, sFormatArgs args)
{
  if (size <= 0 || !dest)
    return false;
  Output<C> out{dest, size};
  if (format)
    Run(out, format, args);
  *out.cursor = 0;
  return out.room > 1;
}

}  // namespace

bool sFormatText(char* dest, int size, const char* format, sFormatArgs args)
{
  return FormatText(dest, size, format, args);
}

bool sFormatTextW(char16_t* dest, int size, const char16_t* format, sFormatArgs args)
{
  return FormatText(dest, size, format, args);
}
