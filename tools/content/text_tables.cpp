/*
 * Turns the embedded wording into one table per language. MakeTextTables parses the source once,
 * and MakeTextTable then places the entries by id and passes the texts to WriteTextTable. While
 * parsing, ParseTextSource hands each line to ParseLine together with the id before it, which is
 * how order and duplicates are checked.
 */
#include "tools/content/text_tables.hpp"

#include "base/core/debug.hpp"
#include "main/app/text_table.hpp"
#include "tools/content/text_content.hpp"
#include "tools/content/tsv_source.hpp"

namespace {

const char kHeader[] = "id\trole\tEnglish\tGerman";

bool IsDigit(char16_t c)
{
  return c >= u'0' && c <= u'9';
}

// The id field: decimal digits only, within the table.
bool ParseId(const std::string& field, int& id)
{
  // Three digits keep the value at 999 or less, so the sum below cannot overflow. Leading zeros
  // are accepted: 007 gives 7.
  if (field.empty() || field.size() > 3)
    return false;
  id = 0;
  for (char c : field) {
    if (c < '0' || c > '9')
      return false;
    id = id * 10 + (c - '0');
  }
  return id < kTextCount;
}

// Checks one line of the file and appends its entry; the fault otherwise.
std::string ParseLine(const std::string& line, int previousId, std::vector<TextSourceEntry>& entries)
{
  std::vector<std::string> fields = SplitFields(line);
  if (fields.size() != 4)
    return "has " + std::to_string(fields.size()) + " fields instead of 4";
  TextSourceEntry entry;
  if (!ParseId(fields[0], entry.id))
    return "id '" + fields[0] + "' is not a number from 0 to " + std::to_string(kTextCount - 1);
  if (entry.id == previousId)
    return "id " + fields[0] + " is listed twice";
  if (entry.id < previousId)
    return "id " + fields[0] + " comes after id " + std::to_string(previousId);
  const char* names[] = {"id", "role", "English", "German"};
  for (int f = 1; f < 4; f++) {
    if (fields[size_t(f)].empty())
      return std::string("the ") + names[f] + " field is empty";
    if (fields[size_t(f)].find('"') != std::string::npos)
      return std::string("the ") + names[f] + " field holds a double quote";
  }
  // The decoded role is only a check and is dropped; the entry keeps the UTF-8 bytes.
  std::u16string role;
  if (!DecodeUtf8(fields[1], role))
    return "the role field is not UTF-8 text";
  if (!DecodeUtf8(fields[2], entry.english))
    return "the English field is not UTF-8 text";
  if (!DecodeUtf8(fields[3], entry.german))
    return "the German field is not UTF-8 text";
  // The conversions are compared as text, so their order, width and precision count too: %d
  // against %2d is a fault.
  std::string english = FormatConversions(entry.english);
  std::string german = FormatConversions(entry.german);
  if (english != german)
    return "the English conversions '" + english + "' differ from the German '" + german + "'";
  entry.role = fields[1];
  entries.push_back(entry);
  return "";
}

}  // namespace

bool ParseTextSource(const std::string& source, std::vector<TextSourceEntry>& entries, std::string& error)
{
  entries.clear();
  std::vector<std::string> lines = SplitLines(source);
  if (lines.empty() || lines[0] != kHeader) {
    error = "line 1: the header is not 'id, role, English, German' separated by tabs";
    return false;
  }
  // Lies below every valid id, so that the first entry may have id 0.
  int previousId = -1;
  for (size_t i = 1; i < lines.size(); i++) {
    // A line without a fault has appended exactly one entry, which the entries.back() below relies
    // on. After a fault the entries of the earlier lines stay in the vector.
    std::string fault = lines[i].empty() ? "is empty" : ParseLine(lines[i], previousId, entries);
    if (!fault.empty()) {
      error = "line " + std::to_string(i + 1) + ": " + fault;
      return false;
    }
    previousId = entries.back().id;
  }
  return true;
}

std::string FormatConversions(const std::u16string& text)
{
  std::string conversions;
  for (size_t i = 0; i < text.size(); i++) {
    if (text[i] != u'%')
      continue;
    // From the percent sign, i runs over the width, an optional point and the precision to the
    // conversion letter. For %5.2f it stops at the f, and all five characters are copied.
    size_t start = i++;
    while (i < text.size() && IsDigit(text[i]))
      i++;
    if (i < text.size() && text[i] == u'.') {
      i++;
      while (i < text.size() && IsDigit(text[i]))
        i++;
    }
    // A percent sign with no letter before the end of the text counts as no conversion.
    if (i == text.size())
      break;
    // The second sign of %% lands here and is used up, so it starts no conversion of its own: %%d
    // yields nothing.
    char16_t c = text[i];
    if (c == u'c' || c == u'd' || c == u'i' || c == u'x' || c == u'f' || c == u's')
      for (size_t k = start; k <= i; k++)
        conversions.push_back(char(text[k]));
  }
  return conversions;
}

std::vector<uint8_t> MakeTextTable(const std::vector<TextSourceEntry>& entries, TextLanguage language)
{
  // Sized for the whole table up front, so that a gap in the ids leaves an empty line and the
  // later texts keep their line numbers.
  std::vector<std::u16string> texts(kTextCount);
  for (const TextSourceEntry& entry : entries)
    if (entry.id >= 0 && entry.id < kTextCount)
      texts[size_t(entry.id)] = language == TextLanguage::English ? entry.english : entry.german;
  return WriteTextTable(texts);
}

void MakeTextTables(ContentOutput& out)
{
  std::vector<TextSourceEntry> entries;
  std::string error;
  if (!ParseTextSource(kTextSource, entries, error))
    sFatal("texts.tsv %s\n", error.c_str());
  out.Add(ContentArchive::Packfile, "gamedata/demo_ingame_deutsch.txt", MakeTextTable(entries, TextLanguage::German));
  out.Add(ContentArchive::Packfile, "gamedata/demo_ingame_englisch.txt", MakeTextTable(entries, TextLanguage::English));
}
