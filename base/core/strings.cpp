#include "base/core/strings.hpp"

#include "base/core/scalar.hpp"

#include <cstring>

namespace {

// The value a char is compared by: signed for 8-bit text, unsigned for
// UTF-16 code units.
int Value(char c)
{
  return static_cast<signed char>(c);
}
int Value(char16_t c)
{
  return c;
}

int Fold(int c)
{
  return c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c;
}

int FoldPath(int c)
{
  return c == '\\' ? '/' : Fold(c);
}

int Order(int a, int b)
{
  return a < b ? -1 : a > b ? 1 : 0;
}

template <class C>
int Length(const C* text)
{
  int n = 0;
  while (text[n])
    n++;
  return n;
}

template <class C>
void CopyBounded(C* dst, const C* src, int size)
{
  if (size <= 0)
    return;
  int n = 0;
  while (n < size - 1 && src[n]) {
    dst[n] = src[n];
    n++;
  }
  dst[n] = 0;
}

template <class C>
void AppendBounded(C* dst, const C* src, int size)
{
  if (size <= 0)
    return;
  int n = 0;
  while (n < size && dst[n])
    n++;
  if (n == size) {
    dst[size - 1] = 0;
    return;
  }
  CopyBounded(dst + n, src, size - n);
}

// Compares two texts after mapping each char through `map`.
template <class C, class Map>
int Compare(const C* a, const C* b, Map map)
{
  for (;; a++, b++) {
    int x = map(Value(*a));
    int y = map(Value(*b));
    if (x != y)
      return Order(x, y);
    if (!*a)
      return 0;
  }
}

int Same(int c)
{
  return c;
}

template <class C>
int Find(const C* text, const C* needle)
{
  int textLen = Length(text);
  int needleLen = Length(needle);
  for (int k = 0; k + needleLen <= textLen; k++) {
    int i = 0;
    while (i < needleLen && text[k + i] == needle[i])
      i++;
    if (i == needleLen)
      return k;
  }
  return -1;
}

template <class C>
int FindChar(const C* text, int c)
{
  for (int i = 0; text[i]; i++)
    if (text[i] == static_cast<C>(c))
      return i;
  return -1;
}

template <class C>
int FindLastChar(const C* text, int c)
{
  int found = -1;
  for (int i = 0; text[i]; i++)
    if (text[i] == static_cast<C>(c))
      found = i;
  return found;
}

template <class C>
void CutAtLast(C* text, int c)
{
  int at = FindLastChar(text, c);
  if (at >= 0)
    text[at] = 0;
}

// Widening and narrowing bounded copy; `convert` maps one element.
template <class D, class S, class Convert>
void ConvertBounded(D* dst, const S* src, int size, Convert convert)
{
  if (size <= 0)
    return;
  int n = 0;
  while (n < size - 1 && src[n]) {
    dst[n] = convert(src[n]);
    n++;
  }
  dst[n] = 0;
}

}  // namespace

void sCopyMem(void* dst, const void* src, int n)
{
  if (n > 0)
    std::memcpy(dst, src, size_t(n));
}

void sSetMem(void* dst, int byte, int n)
{
  if (n > 0)
    std::memset(dst, byte, size_t(n));
}

void sSetMem32(void* dst, uint32_t word, int n)
{
  auto* out = static_cast<uint8_t*>(dst);
  for (int i = 0; i < n; i++)
    std::memcpy(out + size_t(i) * 4, &word, 4);
}

int sCmpMem(const void* a, const void* b, int n)
{
  auto* x = static_cast<const uint8_t*>(a);
  auto* y = static_cast<const uint8_t*>(b);
  for (int i = 0; i < n; i++)
    if (x[i] != y[i])
      return Order(x[i], y[i]);
  return 0;
}

int sCmpMemI(const void* a, const void* b, int n)
{
  auto* x = static_cast<const uint8_t*>(a);
  auto* y = static_cast<const uint8_t*>(b);
  for (int i = 0; i < n; i++)
    if (Fold(x[i]) != Fold(y[i]))
      return Order(Fold(x[i]), Fold(y[i]));
  return 0;
}

int sGetStringLen(const char* text)
{
  return Length(text);
}

int sGetWStringLen(const char16_t* text)
{
  return Length(text);
}

void sCopyString(char* dst, const char* src, int size)
{
  CopyBounded(dst, src, size);
}

void sCopyWString(char16_t* dst, const char16_t* src, int size)
{
  CopyBounded(dst, src, size);
}

void sAppendString(char* dst, const char* src, int size)
{
  AppendBounded(dst, src, size);
}

void sAppendWString(char16_t* dst, const char16_t* src, int size)
{
  AppendBounded(dst, src, size);
}

void sWStringToString(char* dst, const char16_t* src, int size)
{
  ConvertBounded(dst, src, size, [](char16_t c) { return char(c & 0xFF); });
}

void sStringToWString(char16_t* dst, const char* src, int size)
{
  ConvertBounded(dst, src, size, [](char c) { return char16_t(static_cast<unsigned char>(c)); });
}

int sCmpString(const char* a, const char* b)
{
  return Compare(a, b, Same);
}

int sCmpWString(const char16_t* a, const char16_t* b)
{
  return Compare(a, b, Same);
}

int sCmpStringI(const char* a, const char* b)
{
  return Compare(a, b, Fold);
}

int sCmpPathW(const char16_t* a, const char16_t* b)
{
  return Compare(a, b, FoldPath);
}

int sFindString(const char* text, const char* needle)
{
  return Find(text, needle);
}

int sFindWString(const char16_t* text, const char16_t* needle)
{
  return Find(text, needle);
}

int sFindChar(const char* text, int c)
{
  return FindChar(text, c);
}

int sFindWChar(const char16_t* text, int c)
{
  return FindChar(text, c);
}

int sFindLastChar(const char* text, int c)
{
  return FindLastChar(text, c);
}

int sFindLastWChar(const char16_t* text, int c)
{
  return FindLastChar(text, c);
}

bool sMatchPattern(const char* text, const char* pattern)
{
  for (;;) {
    if (!*pattern)
      return !*text;
    if (!*text)
      return false;
    if (*pattern == '*') {
      if (!pattern[1])
        return true;
      if (Fold(Value(*text)) == Fold(Value(pattern[1])))
        pattern += 2;
      text++;
      continue;
    }
    if (*pattern != '?' && Fold(Value(*pattern)) != Fold(Value(*text)))
      return false;
    pattern++;
    text++;
  }
}

bool sMatchWPattern(const char16_t* text, const char16_t* pattern)
{
  for (; *text && *pattern; text++, pattern++)
    if (*pattern != u'?' && FoldPath(*pattern) != FoldPath(*text))
      return false;
  return !*text && !*pattern;
}

void sCutExtension(char* text)
{
  CutAtLast(text, '.');
}

void sCutWExtension(char16_t* text)
{
  CutAtLast(text, u'.');
}

void sCutFileName(char* path)
{
  int at = sMax(FindLastChar(path, '/'), FindLastChar(path, '\\'));
  if (at >= 0)
    path[at] = 0;
}

void sAppendPath(char* path, const char* name, int size)
{
  if (size <= 0)
    return;
  int n = 0;
  while (n < size && path[n])
    n++;
  if (n > 0 && n < size && path[n - 1] != '/' && path[n - 1] != '\\')
    AppendBounded(path, "/", size);
  if (*name == '/' || *name == '\\')
    name++;
  AppendBounded(path, name, size);
}

const char16_t* sGetWField(int index, const char16_t* text, char16_t* dst, int size)
{
  for (int skipped = 0; skipped < index && *text; text++)
    if (*text == u'|')
      skipped++;
  int n = 0;
  for (; *text && *text != u'|'; text++)
    if (n < size - 1)
      dst[n++] = *text;
  if (size > 0)
    dst[n] = 0;
  return text;
}

int sCountWFields(const char16_t* text)
{
  int count = 1;
  for (; *text; text++)
    if (*text == u'|')
      count++;
  return count;
}
