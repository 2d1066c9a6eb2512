/*
 * Expands a compact character list into single codes in one left-to-right pass; a range starts
 * from the last code already in out, so "a-c-e" runs on to e.
 */
#include "base/draw/character_list.hpp"

void sCharacterList(const char16_t* list, std::vector<char16_t>& out)
{
  out.clear();
  if (!list) {
    for (char16_t c = 32; c < 256; c++)
      if (c < 127 || c >= 160)
        out.push_back(c);
    return;
  }
  for (int i = 0; list[i]; i++) {
    char16_t c = list[i];
    if (c == u'-' && list[i + 1] == u'-') {
      out.push_back(u'-');
      i++;
    } else if (c == u'-' && i > 0 && !out.empty() && list[i + 1]) {
      // An int counter can pass an end of 0xFFFF, where a char16_t would wrap and loop forever.
      for (int code = int(out.back()) + 1; code <= int(list[i + 1]); code++)
        out.push_back(char16_t(code));
      i++;
    } else {
      out.push_back(c);
    }
  }
}
