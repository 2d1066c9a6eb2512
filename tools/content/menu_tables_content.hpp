#pragma once
// The menu's data tables for the content tool, in the column form of the
// game's readers, with data of our own: the computer and standard drivers,
// the shop (13 tables, the picture name list and the shop sprite set), the
// prize tables, the quick-start presets, the help texts and credits (their
// wording in tools/content/menu_texts.tsv), the wax types and the career
// tables.

#include "tools/content/content_output.hpp"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

using MenuTableFile = std::pair<std::string, std::vector<uint8_t>>;

// The translators' file of the help texts and credits as it was when the
// content library was built: a header line, then lines of four
// tab-separated fields (index, role, English, German) in UTF-8, each help
// text 1 to 46 in order as a line "<n> title" and a line "<n> body", and
// the credits as lines "credits".
extern const char kMenuTextSource[];

// Every file, under its name in the archives. The shop sprite set is
// written with the broker's writer (one is made when none runs).
std::vector<MenuTableFile> MakeMenuTableFiles();
// The bytes of one of them; fatal for a name that is none of them.
std::vector<uint8_t> MenuTableBytes(const std::string& name);

// Content generator: every file into the main archive.
void MakeMenuTables(ContentOutput& out);
