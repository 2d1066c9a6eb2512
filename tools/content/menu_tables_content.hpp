#pragma once
// The menu's data tables for the content tool, in the column form of the
// game's readers, with data of our own: the computer and standard drivers.

#include "tools/content/content_output.hpp"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

using MenuTableFile = std::pair<std::string, std::vector<uint8_t>>;

// Every file, under its name in the archives.
std::vector<MenuTableFile> MakeMenuTableFiles();
// The bytes of one of them; fatal for a name that is none of them.
std::vector<uint8_t> MenuTableBytes(const std::string& name);

// Content generator: every file into the main archive.
void MakeMenuTables(ContentOutput& out);
