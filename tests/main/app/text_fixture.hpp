#pragma once
// Text fixtures for the application's tests: UTF-16 files made from plain
// text, and both text tables filled with "EN <id>" and "DE <id>".

#include "main/app/text_table.hpp"

#include <string>

// The UTF-16 little-endian bytes of an ASCII text, with a byte-order mark
// when asked.
inline std::string Utf16(const std::string& text, bool byteOrderMark = true)
{
  std::string bytes;
  if (byteOrderMark)
    bytes += "\xFF\xFE";
  for (char c : text) {
    bytes += c;
    bytes += '\0';
  }
  return bytes;
}

inline std::u16string Narrow16(const std::string& text)
{
  return std::u16string(text.begin(), text.end());
}

// Both tables with every id, "EN <id>" and "DE <id>"; English is current.
inline void InstallTestTexts()
{
  FreeLanguageTables();
  std::string english, german;
  for (int id = 0; id < kTextCount; id++) {
    english += "\"EN " + std::to_string(id) + "\"\r\n";
    german += "\"DE " + std::to_string(id) + "\"\r\n";
  }
  std::string en = Utf16(english), de = Utf16(german);
  sEnglishTexts = ParseTextTable(en.data(), en.size());
  sGermanTexts = ParseTextTable(de.data(), de.size());
  sCurrentTexts = sEnglishTexts;
}

inline std::string Text(int id)
{
  const char16_t* text = GetText(id);
  return std::string(text, text + std::char_traits<char16_t>::length(text));
}
