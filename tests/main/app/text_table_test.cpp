// Text tables: entries by line, short and long tables, with and without the
// byte-order mark; text ids outside the table; the language switch.
#include "main/app/text_table.hpp"
#include "tests/main/app/text_fixture.hpp"
#include "tests/support/harness.hpp"
#include "tools/content/text_content.hpp"

#include <vector>

namespace {

// Parses text tables built in memory and compares their entries, then checks lookup by id and the
// language switch on the global tables. The parser tests go through Entries, which copies the
// texts out before it frees the table they point into; it narrows each character to a byte, so it
// suits ASCII only. The lookup tests install both languages first and free them at the end, so
// that no table is left for the next test.
std::vector<std::string> Entries(const std::string& bytes, int count)
{
  TextTable* table = ParseTextTable(bytes.data(), bytes.size());
  std::vector<std::string> out;
  for (int i = 0; i < count; i++) {
    const char16_t* t = table->texts[i];
    EXPECT_NE(t, nullptr);
    out.emplace_back(t, t + std::char_traits<char16_t>::length(t));
  }
  FreeTextTable(table);
  return out;
}

struct LineCase {
  const char* name;
  std::string text;
  bool mark;
  // Its length also sets how many entries are read, so a trailing "" checks that nothing more was
  // found.
  std::vector<std::string> entries;  // the first entries; the rest empty
};

TEST(TextTable, EntriesComeFromTheQuotesOfEachLine)
{
  // Entries count the lines that gave a text, not the lines of the file: after "no quote" the text
  // "two" becomes entry 0. An empty pair of quotes does take a place, so there "two" is entry 1.
  const LineCase cases[] = {
      {"plain", "\"one\"\n\"two\"\n", true, {"one", "two", ""}},
      {"without byte-order mark", "\"one\"\n\"two\"\n", false, {"one", "two", ""}},
      {"text after the closing quote", "\"one\" ignored \"x\"\n\"two\"", true, {"one", "two"}},
      {"carriage return outside the quotes", "\"one\"\r\n\"two\"\r\n", true, {"one", "two"}},
      {"carriage return inside the quotes", "\"o\rne\"\n", true, {"o\rne"}},
      {"line without quote gives nothing", "no quote\n\"two\"\n", true, {"two", ""}},
      {"only an opening quote gives nothing", "\"open\n\"two\"\n\"three\"\n", true, {"two", "three", ""}},
      {"empty text", "\"\"\n\"two\"\n", true, {"", "two"}},
      {"last line without line feed", "\"one\"\n\"two\"", true, {"one", "two", ""}},
      {"unclosed quote at the very end", "\"one\"\n\"tw", true, {"one", ""}},
      {"empty file", "", true, {"", ""}},
  };
  for (const LineCase& c : cases)
    EXPECT_EQ(Entries(Utf16(c.text, c.mark), int(c.entries.size())), c.entries) << c.name;
}

TEST(TextTable, ShortTableGivesEmptyTextsAndLongTableStopsAt873)
{
  std::string many;
  // The 20 surplus lines, t873 to t892, must be dropped without writing past the table.
  for (int i = 0; i < kTextCount + 20; i++)
    many += "\"t" + std::to_string(i) + "\"\n";
  std::vector<std::string> all = Entries(Utf16(many), kTextCount);
  EXPECT_EQ(all.front(), "t0");
  EXPECT_EQ(all.back(), "t872");

  // Every id of a short table is a valid empty text, never null.
  std::vector<std::string> few = Entries(Utf16("\"a\"\n"), kTextCount);
  EXPECT_EQ(few[0], "a");
  for (int i = 1; i < kTextCount; i++)
    ASSERT_EQ(few[i], "") << i;
}

TEST(TextTable, ReadsWhatTheTableWriterWrites)
{
  std::vector<std::u16string> texts = {u"Abfahrt", u"", u"Riesenslalom \u00FC", u"Slalom"};
  std::vector<uint8_t> bytes = WriteTextTable(texts);
  TextTable* table = ParseTextTable(bytes.data(), bytes.size());
  for (size_t i = 0; i < texts.size(); i++)
    EXPECT_EQ(std::u16string(table->texts[i]), texts[i]) << i;
  EXPECT_EQ(std::u16string(table->texts[4]), u"");
  FreeTextTable(table);
}

TEST(TextTable, OddByteCountIsReadUpToTheLastWholeCharacter)
{
  // Mark and eight characters make 18 bytes; the 19th is half a character and must not be read as
  // one.
  std::string bytes = Utf16("\"ab\"\n\"c\"") + "\x01";
  EXPECT_EQ(Entries(bytes, 2), (std::vector<std::string>{"ab", "c"}));
}

TEST(TextTable, IdsOutsideTheTableAndMissingTablesGiveEmptyTexts)
{
  FreeLanguageTables();
  EXPECT_EQ(Text(5), "");
  InstallTestTexts();
  EXPECT_EQ(Text(0), "EN 0");
  EXPECT_EQ(Text(872), "EN 872");
  // -1 and 873 lie just outside the valid range of 0 to 872.
  for (int id : {-1, 873, 100000, -100000})
    EXPECT_EQ(Text(id), "") << id;
  FreeLanguageTables();
}

TEST(TextTable, LanguageOneIsEnglishEveryOtherGerman)
{
  InstallTestTexts();
  const struct {
    int language;
    const char* text;
  } cases[] = {{1, "EN 7"}, {0, "DE 7"}, {2, "DE 7"}, {-1, "DE 7"}};
  for (const auto& c : cases) {
    SetLanguage(c.language);
    EXPECT_EQ(Text(7), c.text) << c.language;
  }
  FreeLanguageTables();
}

TEST(TextTable, MissingTextFileIsFatal)
{
  EXPECT_FATAL(LoadTextTables(), "Datei ");
  FreeLanguageTables();
}

}  // namespace
