// The texts the menu screens use as formats hold, in both languages, the
// conversions of the arguments the screens pass, in their order: a text
// that asked for another kind of argument would print garbage or nothing.
// A screen that formats a text adds its row to the table.
#include "tools/content/text_tables.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The format texts and the kinds of the arguments passed to them, one
// letter an argument: d an integer, f a floating-point number, s a text.
struct FormatUse {
  int id;
  const char* arguments;
  const char* where;
};
constexpr FormatUse kFormatUses[] = {
    {17, "f", "main menu: version line"},
    {134, "d", "driver editor: title with the participant's number"},
    {339, "dd", "page control: page of pages"},
};

// The argument kinds of a text's conversions: the letter that ends each.
std::string ArgumentKinds(const std::u16string& text)
{
  std::string conversions = FormatConversions(text), kinds;
  for (size_t i = 0; i < conversions.size(); i++)
    if (i + 1 == conversions.size() || conversions[i + 1] == '%')
      kinds.push_back(conversions[i] == 'i' ? 'd' : conversions[i]);
  return kinds;
}

TEST(ScreenFormats, EveryFormatHoldsTheConversionsOfItsArgumentsInBothLanguages)
{
  std::vector<TextSourceEntry> entries;
  std::string error;
  ASSERT_TRUE(ParseTextSource(kTextSource, entries, error)) << error;
  for (const FormatUse& use : kFormatUses) {
    SCOPED_TRACE(use.where);
    const TextSourceEntry* entry = nullptr;
    for (const TextSourceEntry& e : entries)
      if (e.id == use.id)
        entry = &e;
    ASSERT_NE(entry, nullptr) << "text " << use.id << " has no wording";
    EXPECT_EQ(ArgumentKinds(entry->english), use.arguments) << "English text " << use.id;
    EXPECT_EQ(ArgumentKinds(entry->german), use.arguments) << "German text " << use.id;
  }
}

TEST(ScreenFormats, ArgumentKindsReadEachConversionsLetter)
{
  const struct {
    const char16_t* text;
    const char* kinds;
  } cases[] = {{u"Version %.1f", "f"}, {u"Page %d of %d", "dd"}, {u"%s: %3.1f%%", "sf"}, {u"no format", ""},
               {u"%i", "d"}};
  for (const auto& c : cases)
    EXPECT_EQ(ArgumentKinds(c.text), c.kinds);
}

}  // namespace
