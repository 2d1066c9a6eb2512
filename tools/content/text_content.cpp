/*
 * Builds the bytes of UTF-16 little-endian text: tables and single tokens are quoted or formatted
 * here, then pass through PutUnits, which appends each unit low byte first.
 */
#include "tools/content/text_content.hpp"

#include <cmath>

namespace {

void PutUnits(std::vector<uint8_t>& bytes, const std::u16string& text)
{
  for (char16_t c : text) {
    bytes.push_back(uint8_t(c & 0xFF));
    bytes.push_back(uint8_t(c >> 8));
  }
}

std::u16string Widen(const std::string& text)
{
  return std::u16string(text.begin(), text.end());
}

}  // namespace

std::vector<uint8_t> WriteTextTable(const std::vector<std::u16string>& texts)
{
  std::vector<uint8_t> bytes = {0xFF, 0xFE};
  for (const std::u16string& text : texts)
    PutUnits(bytes, u"\"" + text + u"\"\r\n");
  return bytes;
}

void DataTableWriter::Put(const std::u16string& text)
{
  PutUnits(bytes_, text);
}

void DataTableWriter::String(const std::u16string& text)
{
  Put(u"\"" + text + u"\"\t");
}

// Every token is followed by a tab: the tokenizer takes the character
// behind a number with it.
void DataTableWriter::Integer(int value)
{
  Put(Widen(std::to_string(value)) + u"\t");
}

void DataTableWriter::Decimal(double value, int digits)
{
  digits = digits < 1 ? 1 : digits > 9 ? 9 : digits;
  long long scale = 1;
  for (int i = 0; i < digits; i++)
    scale *= 10;
  // Rounding whole and fraction as one integer lets the carry through: 1.96 with one digit gives
  // 20 units, written 2,0.
  long long units = std::llround(std::fabs(value) * double(scale));
  std::string fraction = std::to_string(units % scale);
  // Puts back the zeros the remainder lost: 305 units at two digits leave 5, which must read 05.
  fraction.insert(0, size_t(digits) - fraction.size(), '0');
  // The sign looks at the rounded units, so -0.04 with one digit gives 0,0 without a minus.
  std::string text = (value < 0 && units != 0 ? "-" : "") + std::to_string(units / scale) + "," + fraction + "\t";
  Put(Widen(text));
}

void DataTableWriter::EndRecord()
{
  Put(u"\";\"\r\n");
}
