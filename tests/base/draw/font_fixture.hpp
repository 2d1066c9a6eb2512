#pragma once
// Files the font tests read through the archives: glyph sheets, streams of
// fonts and pictures, in an archive of the test's own that is opened.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class sSimpleObject;

using ArchiveFiles = std::vector<std::pair<std::string, std::vector<uint8_t>>>;

// Writes the files into an archive in a folder of the running test's own
// (the cases run in parallel) and opens it.
void OpenTestArchive(const std::string& name, const ArchiveFiles& files);
// A BMP glyph sheet of 16 x 16 cells of cellWidth x cellHeight; `paint`
// gives the texel (0xAARRGGBB) of a glyph at x, y of its cell.
std::vector<uint8_t> GlyphSheet(int cellWidth, int cellHeight, const std::function<uint32_t(int, int, int)>& paint);
// The object stream of a root (a broker must exist).
std::vector<uint8_t> StreamBytes(sSimpleObject* root);
// A bitmap font of that sheet, loaded and keeping its bitmap.
class sFont;
sFont* SheetFont(const char* sheetName);
