#pragma once
// Writers of the game's UTF-16 text files: the text tables (one quoted text
// per line) and the data tables that the tokenizer reads (quoted strings,
// integers and decimals with a comma, records ended by a quoted
// semicolon). Both are UTF-16 little-endian with a byte-order mark.

#include <cstdint>
#include <string>
#include <vector>

// A text table: entry i on line i. A text must not hold a double quote or a
// line feed.
std::vector<uint8_t> WriteTextTable(const std::vector<std::u16string>& texts);

class DataTableWriter {
public:
  // A quoted string; it must not hold a double quote or a line break.
  void String(const std::u16string& text);
  void Integer(int value);
  // A decimal with `digits` digits behind the comma (at least one, so that
  // it never reads as an integer).
  void Decimal(double value, int digits);
  // Ends a record with the separator token.
  void EndRecord();
  const std::vector<uint8_t>& Bytes() const { return bytes_; }

private:
  void Put(const std::u16string& text);

  std::vector<uint8_t> bytes_ = {0xFF, 0xFE};
};
