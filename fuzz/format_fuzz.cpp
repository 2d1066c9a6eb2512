// Format texts from the input, with a fixed set of typed arguments, into a
// small and a large destination. The 8-bit and the UTF-16 variant must stay
// inside their destinations, always terminate, and agree with each other.
#include "base/core/format.hpp"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const sFormatArg kArgs[] = {
    42, INT_MIN, -1, 0xffffffffu, 3.25, std::nan(""), -0.0, 1e30, double(INFINITY), -0.0001,
    "text", nullptr, "\xe9t\xe9", u"wide\u0141", 'c', 0x10141, 123456789012345ll,
};
const sFormatArgs kArgList{kArgs, int(sizeof kArgs / sizeof kArgs[0])};

void Check(bool condition)
{
  if (!condition)
    std::abort();
}

// Formats into a destination of exactly `size` units (so the sanitizer sees
// any write past it) and checks the size rule; returns the text.
template <class C>
std::basic_string<C> FormatInto(int size, const C* format, bool (*run)(C*, int, const C*, sFormatArgs), bool& result)
{
  std::vector<C> dest(size_t(size > 0 ? size : 0));
  result = run(dest.data(), size, format, kArgList);
  if (size <= 0) {
    Check(!result);
    return {};
  }
  int length = 0;
  while (length < size && dest[size_t(length)])
    length++;
  Check(length < size);  // terminated inside the destination
  // True only with room left ('%c' of 0 may end the text earlier still).
  Check(!result || length < size - 1);
  return std::basic_string<C>(dest.data(), size_t(length));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  if (size < 1)
    return 0;
  // The first byte chooses the small destination's size (0 to 32).
  const int small = data[0] % 33;
  data++;
  size--;

  std::string format(reinterpret_cast<const char*>(data), size);
  std::u16string widened;
  for (char c : format)
    widened += char16_t(uint8_t(c));
  std::u16string pairs;
  for (size_t i = 0; i + 1 < size; i += 2)
    pairs += char16_t(data[i] | data[i + 1] << 8);

  for (int destSize : {small, 4096}) {
    bool narrowResult = false;
    bool wideResult = false;
    bool pairsResult = false;
    std::string narrow = FormatInto<char>(destSize, format.c_str(), sFormatText, narrowResult);
    std::u16string wide = FormatInto<char16_t>(destSize, widened.c_str(), sFormatTextW, wideResult);
    FormatInto<char16_t>(destSize, pairs.c_str(), sFormatTextW, pairsResult);
    // Narrowing the UTF-16 result of the widened format gives the 8-bit one.
    std::string back;
    for (char16_t c : wide)
      back += char(c);
    Check(back == narrow);
    Check(wideResult == narrowResult);
  }
  return 0;
}
