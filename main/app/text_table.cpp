/*
 * Turns the quoted lines of two UTF-16 files into tables of separately allocated texts and looks
 * them up by index. LoadTextTables has to run before SetLanguage, which only points sCurrentTexts
 * at one of the two tables. Pointers returned by GetText belong to the table and end with
 * FreeLanguageTables.
 */
#include "main/app/text_table.hpp"

#include "base/core/debug.hpp"
#include "base/core/memory.hpp"
#include "base/core/pack_archive.hpp"
#include "main/app/league_system.hpp"

TextTable* sEnglishTexts = nullptr;
TextTable* sGermanTexts = nullptr;
TextTable* sCurrentTexts = nullptr;

namespace {

constexpr char16_t kByteOrderMark = 0xFEFF;

// A view of UTF-16 little-endian units over a byte block; an odd last byte
// is no unit.
struct Units {
  const unsigned char* bytes;
  size_t count;
  // Puts the low byte first whatever the machine's own order, and needs no alignment: bytes 0x41
  // 0x00 give 'A'.
  char16_t operator[](size_t i) const { return char16_t(bytes[2 * i] | bytes[2 * i + 1] << 8); }
};

// A new terminated text of `length` units from `start`.
char16_t* CopyUnits(const Units& text, size_t start, size_t length)
{
  char16_t* copy = static_cast<char16_t*>(sALLOC((length + 1) * sizeof(char16_t)));
  if (!copy)
    sFatal("out of memory");
  for (size_t i = 0; i < length; i++)
    copy[i] = text[start + i];
  copy[length] = 0;
  return copy;
}

TextTable* LoadTable(const char* name)
{
  int size = 0;
  void* file = LoadPackFile(name, &size);
  if (!file)
    sFatal("Datei %s konnte nicht gefunden werden!!!\n", name);
  int entries = 0;
  TextTable* table = ParseTextTable(file, size_t(size), &entries);
  // The table holds copies, so the file block can go at once.
  sFreeMem(file);
  if (entries < kTextCount)
    sDPrintF("%s: text table has %d of %d entries\n", name, entries, kTextCount);
  return table;
}

}  // namespace

TextTable* ParseTextTable(const void* bytes, size_t size, int* entries)
{
  TextTable* table = sNEW(TextTable);
  if (!table)
    sFatal("out of memory");
  Units text{static_cast<const unsigned char*>(bytes), size / 2};
  size_t pos = text.count > 0 && text[0] == kByteOrderMark ? 1 : 0;
  int count = 0;
  // A text's id is its place among the complete quoted texts, not its line number. A line without
  // both quotes adds nothing, so the texts after it move up one id; anything after the first pair
  // on a line is ignored.
  while (count < kTextCount && pos < text.count) {
    // One line: find the opening quote, then the closing one, before the
    // line feed.
    while (pos < text.count && text[pos] != '"' && text[pos] != '\n')
      pos++;
    if (pos < text.count && text[pos] == '"') {
      size_t start = ++pos;
      while (pos < text.count && text[pos] != '"' && text[pos] != '\n')
        pos++;
      if (pos < text.count && text[pos] == '"')
        table->texts[count++] = CopyUnits(text, start, pos - start);
    }
    while (pos < text.count && text[pos] != '\n')
      pos++;
    // Steps over the line feed. On a last line without one this goes one past the end, which the
    // loop's less-than test allows for.
    pos++;
  }
  if (entries)
    *entries = count;
  // Missing entries get an allocated empty text each, so GetText never meets a null there and
  // FreeTextTable can free all entries alike.
  for (; count < kTextCount; count++)
    table->texts[count] = CopyUnits(text, 0, 0);
  return table;
}

void FreeTextTable(TextTable* table)
{
  if (!table)
    return;
  for (char16_t* text : table->texts)
    sFreeMem(text);
  sDelete(table);
}

void LoadTextTables()
{
  sEnglishTexts = LoadTable("gamedata/demo_ingame_englisch.txt");
  sGermanTexts = LoadTable("gamedata/demo_ingame_deutsch.txt");
}

void SetLanguage(int language)
{
  // Any value other than 1 selects German. The switch comes before the league update so that texts
  // fetched during it are from the new table.
  sCurrentTexts = language == 1 ? sEnglishTexts : sGermanTexts;
  sLeagues.UpdateTexts();
}

void FreeLanguageTables()
{
  FreeTextTable(sEnglishTexts);
  FreeTextTable(sGermanTexts);
  // sCurrentTexts is only an alias of one of the two tables, so it is cleared here and not freed.
  sEnglishTexts = sGermanTexts = sCurrentTexts = nullptr;
}

const char16_t* GetText(int id)
{
  if (!sCurrentTexts || id < 0 || id >= kTextCount)
    return u"";
  return sCurrentTexts->texts[id];
}
