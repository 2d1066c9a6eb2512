#include "base/core/scanner.hpp"

#include "base/core/debug.hpp"
#include "base/core/format.hpp"
#include "base/core/memory.hpp"
#include "base/core/strings.hpp"
#include "base/core/types.hpp"

#include <cstring>

namespace {

bool IsDigit(char c)
{
  return c >= '0' && c <= '9';
}

bool IsHexDigit(char c)
{
  return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

int HexValue(char c)
{
  return IsDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10;
}

// A letter or '_': what starts a name and what may not follow a number or a
// keyword that starts with one.
bool IsNameStart(char c)
{
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

const char* const builtinNames[] = {"END", "ERROR", "INT", "FLOAT", "NAME", "STRING", "NEWLINE"};

}  // namespace

sScanner::sScanner()
    : Cursor(nullptr), StringStart(nullptr), KeywordTexts(nullptr), KeywordTokens(nullptr),
      KeywordCapacity(0), KeywordCount(0), Line(1), Flags(0), Token(-1), Text{}, ValI(0), ValF(0),
      Error(0), TokenLine(1)
{
}

sScanner::~sScanner()
{
  FreeTables();
}

void sScanner::FreeTables()
{
  if (KeywordTexts)
    sFreeMem(KeywordTexts);
  if (KeywordTokens)
    sFreeMem(KeywordTokens);
  KeywordTexts = nullptr;
  KeywordTokens = nullptr;
  KeywordCapacity = 0;
  KeywordCount = 0;
}

void sScanner::Init(int capacity, int flags)
{
  FreeTables();
  Flags = flags;
  if (capacity <= 0)
    return;
  KeywordTexts = static_cast<const char**>(sALLOC(sizeof(const char*) * size_t(capacity)));
  KeywordTokens = static_cast<int*>(sALLOC(sizeof(int) * size_t(capacity)));
  // Without both tables the capacity stays 0, so AddToken cannot write
  // through a missing one.
  if (KeywordTexts && KeywordTokens)
    KeywordCapacity = capacity;
  else
    FreeTables();
}

void sScanner::Exit()
{
  Init(0, sSCAN_HASH_COMMENTS);
}

void sScanner::AddToken(const char* text, int token)
{
  sVERIFY(KeywordCount < KeywordCapacity);
  KeywordTexts[KeywordCount] = text;
  KeywordTokens[KeywordCount] = token;
  KeywordCount++;
}

void sScanner::Start(const char* text)
{
  Cursor = text;
  Line = 1;
  Error = 0;
  Token = -1;
}

int sScanner::Scan()
{
  TokenLine = Line;
  ValI = 0;
  ValF = 0;
  Text[0] = 0;
  Token = sTOK_ERROR;
  if (!Cursor)
    return Token;

  // Blanks, line ends and comments. A comment runs to the next CR or LF,
  // which is left for the next round.
  for (;;) {
    char c = *Cursor;
    if (c == ' ' || c == '\t' || c == '\r') {
      Cursor++;
    } else if (c == '\n') {
      Cursor++;
      TokenLine = Line++;
      if (Flags & sSCAN_NEWLINES)
        return Token = sTOK_NEWLINE;
    } else if ((c == '#' && (Flags & sSCAN_HASH_COMMENTS)) || (c == ';' && (Flags & sSCAN_SEMICOLON_COMMENTS))) {
      while (*Cursor && *Cursor != '\r' && *Cursor != '\n')
        Cursor++;
    } else {
      break;
    }
  }
  // The line of the token itself, not of the blank lines before it.
  TokenLine = Line;

  char c = *Cursor;
  if (!c)
    Token = sTOK_END;
  else if (ScanKeyword())
    return Token;
  else if (IsDigit(c) || c == '+' || c == '-')
    ScanNumber();
  else if (c == '"')
    ScanQuoted();
  else if (IsNameStart(c))
    ScanWord();
  else
    // A stray character is an error that moves on by one character, so that
    // a reading loop that does not stop on errors still reaches the end.
    Cursor++;
  return Token;
}

bool sScanner::ScanKeyword()
{
  for (int i = 0; i < KeywordCount; i++) {
    const char* keyword = KeywordTexts[i];
    size_t length = std::strlen(keyword);
    if (length == 0 || std::strncmp(Cursor, keyword, length) != 0)
      continue;
    if (IsNameStart(Cursor[0]) && IsNameStart(Cursor[length]))
      continue;
    Token = KeywordTokens[i];
    sCopyString(Text, keyword, TEXT_SIZE);
    Cursor += length;
    return true;
  }
  return false;
}

// An optional sign, then "0x"/"0X" and hexadecimal digits or decimal
// digits, accumulated in 32 bits (wrapping). A '.' behind decimal digits
// makes a decimal, also with no digit after it: "7." is the decimal 7. A
// hexadecimal number is always an integer; a '.' behind it is left.
void sScanner::ScanNumber()
{
  bool negative = *Cursor == '-';
  if (*Cursor == '+' || *Cursor == '-')
    Cursor++;
  uint32_t magnitude = 0;
  bool hex = Cursor[0] == '0' && (Cursor[1] == 'x' || Cursor[1] == 'X');
  if (hex) {
    for (Cursor += 2; IsHexDigit(*Cursor); Cursor++)
      magnitude = magnitude * 16 + uint32_t(HexValue(*Cursor));
  } else {
    for (; IsDigit(*Cursor); Cursor++)
      magnitude = magnitude * 10 + uint32_t(*Cursor - '0');
  }
  ValI = int(negative ? 0u - magnitude : magnitude);
  ValF = float(ValI);
  Token = sTOK_INT;

  if (!hex && *Cursor == '.') {
    // Each fraction digit is worth a tenth of the one before it.
    float value = float(magnitude);
    float weight = 1.0f;
    for (Cursor++; IsDigit(*Cursor); Cursor++) {
      weight = weight / 10.0f;
      value = value + float(*Cursor - '0') * weight;
    }
    ValF = negative ? -value : value;
    Token = sTOK_FLOAT;
  }
  if (IsNameStart(*Cursor)) {
    Token = sTOK_ERROR;
    Error = 1;
  }
}

// Up to the next '"', CR, LF or the end, at most TEXT_SIZE - 1 characters;
// no escapes. Unterminated, it is an error with the cursor at the stop.
void sScanner::ScanQuoted()
{
  StringStart = ++Cursor;
  int n = 0;
  while (n < TEXT_SIZE - 1 && *Cursor && *Cursor != '"' && *Cursor != '\r' && *Cursor != '\n')
    Text[n++] = *Cursor++;
  Text[n] = 0;
  if (*Cursor == '"') {
    Cursor++;
    Token = sTOK_STRING;
  } else {
    Text[0] = 0;
  }
}

// Letters, digits and '_' (with sSCAN_DOTTED_NAMES also '.' and '-'). A
// name longer than TEXT_SIZE - 1 is an error; the cursor moves past all of
// it either way.
void sScanner::ScanWord()
{
  const bool dotted = Flags & sSCAN_DOTTED_NAMES;
  int length = 0;
  for (;; Cursor++, length++) {
    char c = *Cursor;
    if (!(IsNameStart(c) || IsDigit(c) || (dotted && (c == '.' || c == '-'))))
      break;
    if (length < TEXT_SIZE - 1)
      Text[length] = c;
  }
  if (length > TEXT_SIZE - 1) {
    Text[0] = 0;
    return;
  }
  Text[length] = 0;
  Token = sTOK_NAME;
}

int sScanner::ScanInt()
{
  if (Token != sTOK_INT) {
    Error = 1;
    return 0;
  }
  int value = ValI;
  Scan();
  return value;
}

float sScanner::ScanFloat()
{
  if (Token != sTOK_FLOAT) {
    Error = 1;
    return 0;
  }
  float value = ValF;
  Scan();
  return value;
}

void sScanner::ScanString(char* buffer, int size)
{
  if (Token != sTOK_STRING) {
    Error = 1;
    return;
  }
  sCopyString(buffer, Text, size);
  Scan();
}

void sScanner::ScanName(char* buffer, int size)
{
  if (Token != sTOK_NAME) {
    Error = 1;
    return;
  }
  sCopyString(buffer, Text, size);
  Scan();
}

void sScanner::Match(int token)
{
  if (Token != token) {
    Error = 1;
    return;
  }
  Scan();
}

const char* sScanner::KeywordText(int token) const
{
  for (int i = 0; i < KeywordCount; i++)
    if (KeywordTokens[i] == token)
      return KeywordTexts[i];
  return nullptr;
}

void sScanner::GetTokenText(char* buffer, int size) const
{
  switch (Token) {
  case sTOK_INT: sSPrintF(buffer, size, "(%d)", ValI); return;
  case sTOK_FLOAT: sSPrintF(buffer, size, "(%f)", ValF); return;
  case sTOK_NAME: sSPrintF(buffer, size, "<%s>", Text); return;
  case sTOK_STRING: sSPrintF(buffer, size, "\"%s\"", Text); return;
  case sTOK_END:
  case sTOK_ERROR:
  case sTOK_NEWLINE: sCopyString(buffer, builtinNames[Token], size); return;
  }
  // A keyword prints the text that matched.
  sCopyString(buffer, KeywordText(Token) ? Text : "???", size);
}

void sScanner::GetTokenName(char* buffer, int size, int token) const
{
  const char* name = token >= 0 && token < sCountOf(builtinNames) ? builtinNames[token] : KeywordText(token);
  sCopyString(buffer, name ? name : "???", size);
}
