/*
 * Takes tab-separated text apart in steps: SplitLines cuts the source into lines, SplitFields cuts
 * a line at its tabs, and DecodeUtf8 checks a text while converting it.
 */
#include "tools/content/tsv_source.hpp"

std::vector<std::string> SplitLines(const std::string& source)
{
  std::vector<std::string> lines;
  size_t start = 0;
  // A line feed at the very end adds no empty last line, but empty lines in between are kept.
  while (start < source.size()) {
    size_t end = source.find('\n', start);
    if (end == std::string::npos)
      end = source.size();
    std::string line = source.substr(start, end - start);
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  if (!lines.empty() && lines[0].rfind("\xEF\xBB\xBF", 0) == 0)
    lines[0].erase(0, 3);
  return lines;
}

std::vector<std::string> SplitFields(const std::string& line)
{
  std::vector<std::string> fields;
  size_t start = 0;
  // Empty fields are kept, so n tabs give n + 1 fields.
  for (;;) {
    size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos)
      return fields;
    start = tab + 1;
  }
}

bool DecodeUtf8(const std::string& text, std::u16string& out)
{
  out.clear();
  size_t i = 0;
  while (i < text.size()) {
    unsigned char lead = static_cast<unsigned char>(text[i]);
    int extra = lead < 0x80 ? 0 : lead >= 0xC2 && lead < 0xE0 ? 1 : lead >= 0xE0 && lead < 0xF0 ? 2 : lead >= 0xF0 && lead < 0xF5 ? 3 : -1;
    // The sequence's last byte is at i + extra, which must still lie inside the text.
    if (extra < 0 || i + size_t(extra) >= text.size())
      return false;
    // The mask keeps the lead byte's payload, 0x0F for two extra bytes: E2 82 AC becomes 0x20AC.
    char32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int k = 1; k <= extra; k++) {
      unsigned char next = static_cast<unsigned char>(text[i + size_t(k)]);
      if ((next & 0xC0) != 0x80)
        return false;
      code = code << 6 | (next & 0x3F);
    }
    const char32_t smallest[] = {0, 0x80, 0x800, 0x10000};
    if (code < smallest[extra] || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000))
      return false;
    if (code < 0x20 || code == 0x7F)
      return false;
    // Code points past 16 bits become a surrogate pair: 0x1F600 leaves 0xF600, giving 0xD83D and
    // 0xDE00.
    if (code >= 0x10000) {
      code -= 0x10000;
      out.push_back(char16_t(0xD800 + (code >> 10)));
      out.push_back(char16_t(0xDC00 + (code & 0x3FF)));
    } else {
      out.push_back(char16_t(code));
    }
    i += size_t(extra) + 1;
  }
  return true;
}
