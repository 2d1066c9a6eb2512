/*
 * Splits UTF-16 text into strings, integers, comma decimals and record separators, one token per
 * Next. Open or OpenBytes makes a private copy of the text; Next then moves the cursor and leaves
 * the token's kind and value in members, which the Get functions read without moving on. A value
 * lasts until the next token of its kind overwrites it or Next resets it, so fetch it before going
 * further.
 */
#include "main/app/text_tokenizer.hpp"

#include "base/core/debug.hpp"
#include "base/core/memory.hpp"
#include "base/core/pack_archive.hpp"
#include "base/core/strings.hpp"

#include <algorithm>
#include <climits>

namespace {

constexpr char16_t kByteOrderMark = 0xFEFF;

bool IsBlank(char16_t c)
{
  return c == '\t' || c == '\n' || c == '\r' || c == ' ';
}

bool IsDigit(char16_t c)
{
  return c >= '0' && c <= '9';
}

}  // namespace

TextTokenizer::TextTokenizer() = default;

TextTokenizer::~TextTokenizer()
{
  Close();
}

void TextTokenizer::Open(const char* name)
{
  Close();
  int size = 0;
  void* file = LoadPackFile(name, &size);
  if (!file)
    sFatal("Datei %s konnte nicht gefunden werden!!!\n", name);
  OpenBytes(file, size_t(size));
  sFreeMem(file);
  // Must follow OpenBytes, whose call to Close empties the name. Text opened from bytes therefore
  // has no name in error messages.
  sCopyString(name_, name, sizeof name_);
}

void TextTokenizer::OpenBytes(const void* bytes, size_t size)
{
  Close();
  const unsigned char* b = static_cast<const unsigned char*>(bytes);
  size_t units = size / 2;
  text_ = static_cast<char16_t*>(sALLOC((units + 1) * sizeof(char16_t)));
  if (!text_)
    sFatal("out of memory");
  for (size_t i = 0; i < units; i++)
    text_[i] = char16_t(b[2 * i] | b[2 * i + 1] << 8);
  text_[units] = 0;
  length_ = units;
  cursor_ = units > 0 && text_[0] == kByteOrderMark ? 1 : 0;
}

void TextTokenizer::Close()
{
  if (text_)
    sFreeMem(text_);
  // Resetting everything here makes a second Close harmless, as happens when Open calls OpenBytes.
  text_ = nullptr;
  length_ = cursor_ = 0;
  kind_ = kNone;
  name_[0] = 0;
}

int TextTokenizer::Next()
{
  kind_ = kNone;
  // Numbers are reset for each token, but string_ is not; GetString relies on the kind to tell
  // whether it is current.
  integer_ = 0;
  decimal_ = 0;
  if (!text_)
    return kind_;
  while (IsBlank(At(cursor_)))
    cursor_++;
  char16_t c = At(cursor_);
  if (c == 0)
    kind_ = kEndOfText;  // the cursor stays: every further call gives the end
  else if (c == '"')
    kind_ = ReadQuoted();
  else if (IsDigit(c) || c == '-')
    kind_ = ReadNumber();
  else
    cursor_++;
  return kind_;
}

int TextTokenizer::ReadQuoted()
{
  cursor_++;
  // A quote followed directly by a semicolon is never a string, so a text cannot begin with a
  // semicolon.
  if (At(cursor_) == ';') {
    // A record separator: everything up to the next quote belongs to it.
    while (cursor_ < length_ && text_[cursor_] != '"')
      cursor_++;
    if (cursor_ < length_)
      cursor_++;
    return kRecordEnd;
  }
  int n = 0;
  for (;; cursor_++) {
    char16_t c = At(cursor_);
    if (c == '"')
      break;
    if (c == '\r' || c == '\n' || cursor_ >= length_)
      FailUnclosed();
    // Characters beyond the buffer are dropped, but the scan goes on to the closing quote so that
    // the rest is not read as further tokens.
    if (n < kStringLength)
      string_[n++] = c;
  }
  string_[n] = 0;
  cursor_++;
  return kString;
}

void TextTokenizer::FailUnclosed() const
{
  if (name_[0])
    sFatal("Missing \" !!! (%s)", name_);
  sFatal("Missing \" !!!");
}

// The comma is the decimal sign. "-12,50" collects 12 and 50 with two digits, so 50 / 100 + 12 =
// 12.5, and the sign comes last. That order keeps "-0,5" at -0.5, although its integer part is 0.
int TextTokenizer::ReadNumber()
{
  int sign = 1;
  if (At(cursor_) == '-') {
    sign = -1;
    cursor_++;
  }
  // Digits beyond the range of an int saturate.
  int64_t value = 0;
  // Clamped after each digit, so the 64-bit value cannot overflow however long the number is. The
  // lowest result is -INT_MAX.
  for (; IsDigit(At(cursor_)); cursor_++)
    value = std::min<int64_t>(value * 10 + (At(cursor_) - '0'), INT_MAX);
  bool isDecimal = At(cursor_) == ',';
  int64_t fraction = 0;
  int digits = 0;
  if (isDecimal) {
    cursor_++;
    // Only the first nine fraction digits count; float has no more.
    for (; IsDigit(At(cursor_)); cursor_++)
      if (digits < 9) {
        fraction = fraction * 10 + (At(cursor_) - '0');
        // Digits after the ninth are still consumed by the loop, or they would turn up as a number
        // of their own.
        digits++;
      }
  }
  // The character behind the number (a separator) goes with it, but never
  // the end of the text.
  if (cursor_ < length_)
    cursor_++;
  integer_ = int(value) * sign;
  fraction_ = int(fraction);
  if (!isDecimal)
    return kInteger;
  double scale = 1;
  for (int i = 0; i < digits; i++)
    scale *= 10;
  decimal_ = float((double(fraction) / scale + double(value)) * sign);
  return kDecimal;
}

// The caller passes the kind of its last token: after a separator the cursor already stands at the
// next record, and skipping again would lose it.
void TextTokenizer::NextRecord(int& kind)
{
  if (kind != kRecordEnd)
    SkipRecord();
  kind = Next();
}

void TextTokenizer::SkipRecord()
{
  int kind;
  do
    kind = Next();
  while (kind != kRecordEnd && kind != kEndOfText && text_);
}

bool TextTokenizer::GetInt(int& out) const
{
  if (kind_ != kInteger)
    return false;
  out = integer_;
  return true;
}

bool TextTokenizer::GetDecimal(float& out) const
{
  // An integer token is not converted: "5" is refused here, "5,0" is accepted.
  if (kind_ != kDecimal)
    return false;
  out = decimal_;
  return true;
}

bool TextTokenizer::GetString(char16_t* out, int size) const
{
  if (kind_ != kString || size <= 0)
    return false;
  int n = 0;
  // One place is kept for the terminator: with a size of 4, "abcdef" is copied as "abc".
  for (; n < size - 1 && string_[n]; n++)
    out[n] = string_[n];
  out[n] = 0;
  return true;
}
