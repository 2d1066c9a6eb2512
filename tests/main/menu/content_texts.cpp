/*
 * Builds both of the application's text tables again from the content tool's source text, then
 * sets the menu's language as it was.
 */
#include "tests/main/menu/content_texts.hpp"

#include "base/core/debug.hpp"
#include "main/app/text_table.hpp"
#include "main/menu/menu.hpp"
#include "tools/content/text_tables.hpp"

#include <string>
#include <vector>

void UseContentTexts()
{
  std::vector<TextSourceEntry> entries;
  std::string error;
  if (!ParseTextSource(kTextSource, entries, error))
    sFatal("texts.tsv: %s", error.c_str());
  // The comparison has to come before the loop, which gives both tables new values.
  const bool english = sCurrentTexts == sEnglishTexts;
  for (auto [table, language] : {std::pair{&sEnglishTexts, TextLanguage::English},
                                 std::pair{&sGermanTexts, TextLanguage::German}}) {
    std::vector<uint8_t> bytes = MakeTextTable(entries, language);
    FreeTextTable(*table);
    *table = ParseTextTable(bytes.data(), bytes.size());
  }
  sMenu->SetLanguage(english ? 1 : 0);
}
