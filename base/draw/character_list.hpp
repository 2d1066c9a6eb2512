#pragma once
// The character lists the unicode font is made for: UTF-16 text in which a
// dash between two characters stands for every code after the first up to
// the second ("a-z"; a range that runs backwards adds nothing) and two
// dashes for a dash. A dash at either end is a dash.

#include <vector>

// The codes of the list, in its order; null gives the built-in list (the
// printable codes 32 to 126 and 160 to 255).
void sCharacterList(const char16_t* list, std::vector<char16_t>& out);
