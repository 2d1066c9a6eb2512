#pragma once
// The game's two text tables, German and English: 873 UTF-16 texts each,
// loaded at start; a text id is an index into the current table.

#include <cstddef>

constexpr int kTextCount = 873;

// 873 separately allocated, terminated texts; never null (a table with
// fewer entries in its file has empty texts for the missing ids).
struct TextTable {
  char16_t* texts[kTextCount];
};

extern TextTable* sEnglishTexts;
extern TextTable* sGermanTexts;
extern TextTable* sCurrentTexts;

// Builds a table from a text file's bytes (UTF-16 little-endian, with or
// without a byte-order mark): one entry per line, the characters between
// its first and second double quote; a line without both quotes before its
// line feed gives no entry. Reading stops at 873 entries or at the end of
// the bytes. `entries` receives the number of entries the file held.
TextTable* ParseTextTable(const void* bytes, size_t size, int* entries = nullptr);
void FreeTextTable(TextTable* table);

// Loads the English table from "gamedata/demo_ingame_englisch.txt", then the
// German one from "gamedata/demo_ingame_deutsch.txt"; a missing file is
// fatal. The current table stays as it was (none at start).
void LoadTextTables();
// Current table := English for 1, German for any other value; then the
// league's series names follow the language.
void SetLanguage(int language);
// Frees both tables and clears the three pointers.
void FreeLanguageTables();

// Text `id` of the current table; an empty text for an id outside 0 to 872
// or when no table is current.
const char16_t* GetText(int id);
