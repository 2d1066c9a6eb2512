/*
 * Runs the single MenuHarness that the tests of a suite share and swaps its text tables for the
 * wording in texts.tsv. StartHarness must come first, because the other helpers use the static
 * harness pointer without checking it, and StopHarness ends its life.
 */
#include "tests/main/menu/screen_suite.hpp"

#include "base/core/debug.hpp"
#include "main/app/text_table.hpp"
#include "main/menu/menu.hpp"
#include "tests/support/harness.hpp"
#include "tools/content/text_tables.hpp"

#include <utility>
#include <vector>

namespace {

constexpr int kLarge = 1;  // 1024x768

// Both text tables made anew from the translators' file; the current
// language stays.
void UseContentTexts()
{
  std::vector<TextSourceEntry> entries;
  std::string error;
  if (!ParseTextSource(kTextSource, entries, error))
    sFatal("texts.tsv: %s", error.c_str());
  // Compared before the loop replaces sEnglishTexts; afterwards the old current table would no
  // longer match it and English would be lost.
  const bool english = sCurrentTexts == sEnglishTexts;
  for (auto [table, language] : {std::pair{&sEnglishTexts, TextLanguage::English},
                                 std::pair{&sGermanTexts, TextLanguage::German}}) {
    std::vector<uint8_t> bytes = MakeTextTable(entries, language);
    FreeTextTable(*table);
    *table = ParseTextTable(bytes.data(), bytes.size());
  }
  sMenu->SetLanguage(english ? 1 : 0);
}

}  // namespace

void ScreenSuite::StartHarness(const char* name, bool pad)
{
  harness = new MenuHarness(name, kLarge, pad);
  UseContentTexts();
}

void ScreenSuite::StopHarness()
{
  delete harness;
  harness = nullptr;
}

void ScreenSuite::SetUp()
{
  folder = TestTempDir("pictures");
  ASSERT_TRUE(harness->Settle());
}

void ScreenSuite::GoTo(int screen)
{
  // A failed assertion here leaves only this helper; the calling test runs on.
  ASSERT_TRUE(harness->Open(screen));
}

void ScreenSuite::ClickAndSettle(float x, float y)
{
  harness->Click(x, y);
  ASSERT_TRUE(harness->Settle());
  harness->Frame();
}

void ScreenSuite::Shot(const char* name)
{
  harness->Shot(folder, name);
}
