// The wording of the text tables: the translators' file parses and keeps its
// rules, both tables read back through the game's reader with every text at
// its id, and every text id that the code asks for has wording in both
// languages.
#include "main/app/text_table.hpp"
#include "tests/support/harness.hpp"
#include "tools/content/text_tables.hpp"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// The wording goes from the translators' text through ParseTextSource to entries, through
// MakeTextTable to the bytes of one language, and through ParseTextTable back to texts by id. The
// tests check each stage: the rules of the source, the errors for bad lines, the conversions in
// formats, and the finished tables. The last test searches the source tree for fixed ids and looks
// each one up in both tables. A parse error here is reported without stopping the test, so callers
// may receive an incomplete list.
std::vector<TextSourceEntry> Wording()
{
  std::vector<TextSourceEntry> entries;
  std::string error;
  EXPECT_TRUE(ParseTextSource(kTextSource, entries, error)) << error;
  return entries;
}

// Binary mode keeps line ends as they are, since the result is compared byte for byte. A file that
// cannot be opened reads as an empty string.
std::string ReadFile(const fs::path& path)
{
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// A table made by the generator and read back by the game's reader.
struct ReadBack {
  // Owned by this object and freed in its destructor, so a ReadBack is to be used in place and not
  // copied.
  TextTable* table = nullptr;
  int entries = 0;
  // Some callers pass a temporary vector, so the table has to stay valid after the bytes are gone.
  explicit ReadBack(const std::vector<uint8_t>& bytes) { table = ParseTextTable(bytes.data(), bytes.size(), &entries); }
  ~ReadBack() { FreeTextTable(table); }
  // The id is not checked here; callers keep it from 0 to kTextCount - 1.
  std::u16string Text(int id) const { return table->texts[id]; }
};

TEST(TextSource, TheWordingFileParsesAndKeepsItsRules)
{
  std::vector<TextSourceEntry> entries = Wording();
  ASSERT_FALSE(entries.empty());
  // Starting at -1 lets id 0 come first. Each id must then be greater than the last, which rules
  // out repeats as well as disorder.
  int previous = -1;
  for (const TextSourceEntry& e : entries) {
    SCOPED_TRACE(e.id);
    EXPECT_GT(e.id, previous);
    EXPECT_LT(e.id, kTextCount);
    previous = e.id;
    EXPECT_FALSE(e.role.empty());
    EXPECT_FALSE(e.english.empty());
    EXPECT_FALSE(e.german.empty());
    EXPECT_EQ(e.english.find(u'"'), std::u16string::npos);
    EXPECT_EQ(e.german.find(u'"'), std::u16string::npos);
    EXPECT_EQ(e.english.find(u'\n'), std::u16string::npos);
    EXPECT_EQ(e.german.find(u'\n'), std::u16string::npos);
    // The conversions come back run together, "%d of %d" as "%d%d", so equal strings mean the same
    // number, order, width and precision in both languages.
    std::string conversions = FormatConversions(e.english);
    EXPECT_EQ(conversions, FormatConversions(e.german));
    // A text that takes arguments says so in its role, so that a translator
    // keeps the conversions and their order.
    EXPECT_EQ(!conversions.empty(), e.role.rfind("format", 0) == 0) << e.role;
  }
}

// The texts the menu screens use as formats, with the kinds of the
// arguments they pass in order (f a float, d an int, s a string).
TEST(TextSource, TheMenuScreensFormatsTakeTheArgumentsTheyArePassed)
{
  const struct {
    int id;
    const char* kinds;
  } formats[] = {
      {17, "f"},  // the main menu's version line
      {688, "sdd"},  // the training equipment page's status line
      {851, "ss"},   // a computer driver's record comment: time, place word
      {858, "s"},    // an own driver's record comment: place word
  };
  std::vector<TextSourceEntry> entries = Wording();
  for (const auto& format : formats) {
    SCOPED_TRACE(format.id);
    auto entry = std::find_if(entries.begin(), entries.end(), [&](const TextSourceEntry& e) { return e.id == format.id; });
    // Stops here if the id is missing, because the entry is dereferenced next.
    ASSERT_NE(entry, entries.end());
    for (const std::u16string* text : {&entry->english, &entry->german}) {
      std::string kinds;
      // Only the letters are kept, so "%3.0f" counts as "f" and a change of width or precision
      // does not matter here. The cast is needed because isalpha is undefined for negative char
      // values.
      for (char c : FormatConversions(*text))
        if (std::isalpha(static_cast<unsigned char>(c)))
          kinds.push_back(c);
      EXPECT_EQ(kinds, format.kinds);
    }
  }
}

TEST(TextSource, TheBuiltInWordingIsTheFileInTheSourceTree)
{
  // Fails when the wording compiled into the program and the file on disk differ, even by a line
  // end.
  EXPECT_EQ(ReadFile(fs::path(KANDRELL_SOURCE_DIR) / "tools/content/texts.tsv"), std::string(kTextSource));
}

struct BadCase {
  const char* name;
  std::string lines;  // after the header
  const char* fault;  // part of the error, which starts with "line 3: "
};

TEST(TextSource, ABadLineIsRefusedWithItsNumber)
{
  // Each line follows a good entry with id 1, which is why 1 counts as a repeat and 0 as out of
  // order. Among the UTF-8 cases, C0 AF spells a slash in two bytes where one is enough, and ED A0
  // 80 would be U+D800, half of a surrogate pair.
  const BadCase cases[] = {
      {"three fields", "2\trole\tTwo", "3 fields instead of 4"},
      {"five fields", "2\trole\tTwo\tZwei\textra", "5 fields instead of 4"},
      {"id not a number", "x2\trole\tTwo\tZwei", "not a number"},
      {"id past the table", "873\trole\tTwo\tZwei", "not a number from 0 to 872"},
      {"negative id", "-2\trole\tTwo\tZwei", "not a number"},
      {"id twice", "1\trole\tOne again\tNochmal eins", "listed twice"},
      {"id out of order", "0\trole\tZero\tNull", "comes after id 1"},
      {"empty role", "2\t\tTwo\tZwei", "role field is empty"},
      {"empty English", "2\trole\t\tZwei", "English field is empty"},
      {"empty German", "2\trole\tTwo\t", "German field is empty"},
      {"double quote", "2\trole\tTw\"o\tZwei", "double quote"},
      {"not UTF-8", "2\trole\tTwo\tZw\xC3(ei", "German field is not UTF-8"},
      {"overlong UTF-8", "2\trole\tT\xC0\xAFwo\tZwei", "English field is not UTF-8"},
      {"cut UTF-8 at the end", "2\trole\tTwo\tZwe\xC3", "German field is not UTF-8"},
      {"surrogate code point", "2\trole\tT\xED\xA0\x80wo\tZwei", "English field is not UTF-8"},
      {"control character", "2\trole\tTw\x01o\tZwei", "English field is not UTF-8"},
      {"carriage return inside", "2\trole\tTw\ro\tZwei", "English field is not UTF-8"},
      {"other conversion", "2\tformat\t%d of %d\t%d von %s", "differ"},
      {"missing conversion", "2\tformat\t%d of %d\tvon %d", "differ"},
      {"other precision", "2\tformat\t%.1f s\t%.2f s", "differ"},
      {"empty line", "\n2\trole\tTwo\tZwei", "is empty"},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string source = "id\trole\tEnglish\tGerman\n1\trole\tOne\tEins\n" + c.lines + "\n";
    std::vector<TextSourceEntry> entries;
    std::string error;
    EXPECT_FALSE(ParseTextSource(source, entries, error));
    // Searching backwards from position 0 can match only at the start.
    EXPECT_EQ(error.rfind("line 3: ", 0), 0u) << error;
    EXPECT_NE(error.find(c.fault), std::string::npos) << error;
  }
  std::vector<TextSourceEntry> entries;
  std::string error;
  EXPECT_FALSE(ParseTextSource("id\trole\tEnglish\n1\trole\tOne\tEins\n", entries, error));
  EXPECT_NE(error.find("line 1: "), std::string::npos) << error;
  EXPECT_FALSE(ParseTextSource("", entries, error));
}

TEST(TextSource, EditorHabitsAreAccepted)
{
  // Line ends of DOS, a byte-order mark, no line end after the last line,
  // characters beyond the basic plane, and a per cent sign that takes no
  // argument.
  std::string source = "\xEF\xBB\xBFid\trole\tEnglish\tGerman\r\n"
                       "5\trole\tFive \xF0\x9F\x8E\xBF\tF\xC3\xBCnf\r\n"
                       "7\tformat: share\t%d %% done\t%d %% fertig";
  std::vector<TextSourceEntry> entries;
  std::string error;
  ASSERT_TRUE(ParseTextSource(source, entries, error)) << error;
  // Two entries show that the last line counts without a line end.
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].id, 5);
  // This character takes four bytes in UTF-8 and a pair of units in UTF-16.
  EXPECT_EQ(entries[0].english, u"Five \U0001F3BF");
  EXPECT_EQ(entries[0].german, u"F\u00FCnf");
  // The doubled sign is stored as written; turning it into one is left to the formatter.
  EXPECT_EQ(entries[1].english, u"%d %% done");
}

TEST(TextSource, FormatConversionsFollowTheFormattersGrammar)
{
  // A sign at the end of the text, an unknown letter or a missing one gives no conversion. In "%%d
  // of %d" the first two signs belong together, so the d after them is plain text and only the
  // later "%d" counts.
  const std::pair<std::u16string, std::string> cases[] = {
      {u"plain text", ""},
      {u"%d of %d", "%d%d"},
      {u"%3.0f %%", "%3.0f"},
      {u"%05.2f|%x|%c|%i|%s", "%05.2f%x%c%i%s"},
      {u"100%", ""},
      {u"%q and %.", ""},
      {u"%%d of %d", "%d"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormatConversions(c.first), c.second) << std::string(c.first.begin(), c.first.end());
}

TEST(TextTables, BothTablesReadBackWithEveryTextAtItsId)
{
  std::vector<TextSourceEntry> entries = Wording();
  // The map points into entries, which must not change while it is in use.
  std::map<int, const TextSourceEntry*> byId;
  for (const TextSourceEntry& e : entries)
    byId[e.id] = &e;
  for (TextLanguage language : {TextLanguage::English, TextLanguage::German}) {
    SCOPED_TRACE(language == TextLanguage::English ? "English" : "German");
    std::vector<uint8_t> bytes = MakeTextTable(entries, language);
    // An ASSERT, because the next two lines read these bytes.
    ASSERT_GE(bytes.size(), 2u);
    // FF FE is the byte-order mark of little-endian UTF-16.
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0xFE);
    ReadBack back(bytes);
    // The table has a line for every id, including those the wording leaves out, which are
    // expected to be empty below.
    EXPECT_EQ(back.entries, kTextCount);
    for (int id = 0; id < kTextCount; id++) {
      auto found = byId.find(id);
      std::u16string expected;
      if (found != byId.end())
        expected = language == TextLanguage::English ? found->second->english : found->second->german;
      EXPECT_EQ(back.Text(id), expected) << "id " << id;
    }
  }
}

TEST(TextTables, FirstAndLastIdsKeepTheirLines)
{
  // With only the two ends given, everything between must be filled with empty lines. A writer
  // that skipped gaps would move the last text to id 1.
  std::vector<TextSourceEntry> entries = {{0, "first", u"zero", u"null"}, {kTextCount - 1, "last", u"end", u"Ende"}};
  ReadBack german(MakeTextTable(entries, TextLanguage::German));
  EXPECT_EQ(german.entries, kTextCount);
  EXPECT_EQ(german.Text(0), u"null");
  EXPECT_EQ(german.Text(1), u"");
  EXPECT_EQ(german.Text(kTextCount - 1), u"Ende");
}

// Where the code passes a fixed text id: GetText(<number>) in the engine and
// the game.
std::multimap<int, std::string> TextIdsTheCodeUses(int& filesScanned)
{
  // A multimap, since one id may be used in several places and each is reported with its file and
  // line.
  std::multimap<int, std::string> uses;
  // Finds only calls with a plain decimal number, such as GetText(17). An id passed as a variable
  // or a named constant is not seen, nor is a call broken across lines, because the search goes
  // line by line.
  const std::regex call(R"(\bGetText\s*\(\s*([0-9]+)\s*\))");
  filesScanned = 0;
  for (const char* folder : {"main", "base"}) {
    fs::path root = fs::path(KANDRELL_SOURCE_DIR) / folder;
    for (const fs::directory_entry& file : fs::recursive_directory_iterator(root)) {
      std::string extension = file.path().extension().string();
      if (!file.is_regular_file() || (extension != ".cpp" && extension != ".hpp"))
        continue;
      filesScanned++;
      std::istringstream lines(ReadFile(file.path()));
      std::string line;
      for (int number = 1; std::getline(lines, line); number++)
        for (std::sregex_iterator m(line.begin(), line.end(), call), end; m != end; ++m)
          uses.emplace(std::stoi((*m)[1].str()),
                       fs::relative(file.path(), KANDRELL_SOURCE_DIR).string() + ":" + std::to_string(number));
    }
  }
  return uses;
}

TEST(TextTables, EveryTextIdTheCodeUsesHasWordingInBothLanguages)
{
  int filesScanned = 0;
  std::multimap<int, std::string> uses = TextIdsTheCodeUses(filesScanned);
  // Without this and the next check, a wrong folder or a pattern that matches nothing would let
  // the test pass with no id tested.
  ASSERT_GT(filesScanned, 0) << "no sources below " << KANDRELL_SOURCE_DIR;
  ASSERT_FALSE(uses.empty()) << "no GetText call with a number found";
  std::vector<TextSourceEntry> entries = Wording();
  ReadBack english(MakeTextTable(entries, TextLanguage::English));
  ReadBack german(MakeTextTable(entries, TextLanguage::German));
  for (const auto& [id, where] : uses) {
    // This must stop the test, because Text would otherwise index past the table.
    ASSERT_LT(id, kTextCount) << where;
    EXPECT_FALSE(english.Text(id).empty()) << "text " << id << " used at " << where << " has no English wording";
    EXPECT_FALSE(german.Text(id).empty()) << "text " << id << " used at " << where << " has no German wording";
  }
}

}  // namespace
