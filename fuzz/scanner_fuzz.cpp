// The tokenizer over arbitrary text, with and without a small keyword table
// and with every combination of flags: every scan must end, and every token
// but the end must consume at least one character.

#include "base/core/scanner.hpp"
#include "base/core/types.hpp"
#include "fuzz/support/fuzz_support.hpp"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

struct Keyword {
  const char* text;
  int token;
};

const Keyword keywords[] = {
    {"file", 100}, {"object", 101}, {"anim", 102}, {";", 103}, {"[", 104},
    {"]", 105},    {"{", 106},      {"}", 107},    {"on", 108}, {"-", 109},
};

void Check(bool condition)
{
  if (!condition)
    std::abort();
}

void Prepare(sScanner& scanner, int flags, bool withKeywords)
{
  scanner.Init(withKeywords ? sCountOf(keywords) : 0, flags);
  if (withKeywords)
    for (const Keyword& k : keywords)
      scanner.AddToken(k.text, k.token);
}

// Plain scans: progress on every token, texts within their buffers.
void ScanAll(sScanner& scanner, const char* text, size_t length)
{
  char print[sScanner::PRINT_SIZE];
  scanner.Start(text);
  for (size_t count = 0;; count++) {
    Check(count <= length);
    const char* before = scanner.Cursor;
    int token = scanner.Scan();
    scanner.GetTokenText(print);
    scanner.GetTokenName(print, sizeof print, token);
    Check(std::strlen(print) < sizeof print);
    Check(std::strlen(scanner.Text) < sizeof scanner.Text);
    Check(scanner.TokenLine <= scanner.Line);
    if (token == sTOK_END)
      return;
    Check(scanner.Cursor > before && scanner.Cursor <= text + length);
  }
}

// Reading through the typed readers, as the file readers do.
void ReadTyped(sScanner& scanner, const char* text, size_t length)
{
  char buffer[16] = "";
  scanner.Start(text);
  scanner.Scan();
  for (size_t count = 0; scanner.Token != sTOK_END; count++) {
    Check(count <= length);
    switch (scanner.Token) {
    case sTOK_INT: scanner.ScanInt(); break;
    case sTOK_FLOAT: scanner.ScanFloat(); break;
    case sTOK_NAME: scanner.ScanName(buffer, sizeof buffer); break;
    case sTOK_STRING: scanner.ScanString(buffer, sizeof buffer); break;
    default: scanner.Match(scanner.Token); break;
    }
    Check(std::strlen(buffer) < sizeof buffer);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  // Nothing here may be fatal: an uncaught rejection is reported as a crash.
  static const bool ready = (InstallFuzzFatalHandler(), true);
  (void)ready;

  std::vector<char> text(data, data + size);
  text.push_back(0);
  size_t length = std::strlen(text.data());
  for (int flags = 0; flags < 16; flags++) {
    for (bool withKeywords : {false, true}) {
      sScanner scanner;
      Prepare(scanner, flags, withKeywords);
      ScanAll(scanner, text.data(), length);
      ReadTyped(scanner, text.data(), length);
    }
  }
  return 0;
}
