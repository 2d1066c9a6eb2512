#pragma once
// Reading the translators' wording files (tab-separated UTF-8 text, one
// entry a line): the lines, the fields of a line and their UTF-16 text.

#include <string>
#include <vector>

// The lines of the file; a carriage return before a line feed is dropped,
// so that a file saved with DOS line ends reads the same. An editor's
// byte-order mark in front of the first line is dropped too.
std::vector<std::string> SplitLines(const std::string& source);
// The fields of a line between its tabs.
std::vector<std::string> SplitFields(const std::string& line);
// UTF-8 to UTF-16; false for bytes that are not UTF-8 (overlong forms and
// surrogate code points included) and for control characters.
bool DecodeUtf8(const std::string& text, std::u16string& out);
