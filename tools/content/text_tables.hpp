#pragma once
// The wording of the game's two text tables. It is kept for translators in
// one file, tools/content/texts.tsv: a header line, then one line per text
// id, sorted by id, with four tab-separated fields (id, role, English,
// German) in UTF-8. The build embeds the file, so the content tool needs no
// source tree. Ids that the file does not name stay empty in both tables.

#include "tools/content/content_output.hpp"

#include <cstdint>
#include <string>
#include <vector>

// The translators' file as it was when the content library was built.
extern const char kTextSource[];

struct TextSourceEntry {
  int id;
  std::string role;  // where the game shows the text
  std::u16string english;
  std::u16string german;
};

// Reads the translators' file. False at the first bad line, with `error`
// giving its line number and the fault: a wrong header, not four fields,
// an id outside the table or not above the previous one, an empty field, a
// double quote or a control character, text that is not UTF-8, or a format
// whose conversions differ between the languages.
bool ParseTextSource(const std::string& source, std::vector<TextSourceEntry>& entries, std::string& error);

// The argument-taking conversions of a text read as a format of the
// engine's formatter, each as it stands in the text ("%d%.1f" for "%d runs
// in %.1f s"); conversions that take no argument ("%%") are left out.
std::string FormatConversions(const std::u16string& text);

enum class TextLanguage { English, German };

// One text table: line i holds the text of id i in `language`, an empty
// text for ids without an entry.
std::vector<uint8_t> MakeTextTable(const std::vector<TextSourceEntry>& entries, TextLanguage language);

// Content generator: the German and the English table into the main archive.
// A bad translators' file is fatal, naming the line.
void MakeTextTables(ContentOutput& out);
