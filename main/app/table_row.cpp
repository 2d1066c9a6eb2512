/*
 * Walks the columns of a record by looking at the tokenizer's current token and moving on only
 * after a successful read. Begin must come first to fetch that token, and End last, so that the
 * next Begin starts on a fresh record.
 */
#include "main/app/table_row.hpp"

#include "main/app/text_tokenizer.hpp"

bool TableRow::Begin()
{
  return tokens_.Next() != TextTokenizer::kEndOfText;
}

bool TableRow::Empty() const
{
  return tokens_.Kind() == TextTokenizer::kRecordEnd;
}

bool TableRow::Int(int& out)
{
  if (!tokens_.GetInt(out))
    return false;
  tokens_.Next();
  return true;
}

bool TableRow::Int(int& out, int low, int high)
{
  // Read into a local first, so that a value out of range leaves the caller's variable untouched.
  int value = 0;
  if (!tokens_.GetInt(value) || value < low || value > high)
    return false;
  out = value;
  tokens_.Next();
  return true;
}

bool TableRow::Decimal(float& out)
{
  if (!tokens_.GetDecimal(out))
    return false;
  tokens_.Next();
  return true;
}

bool TableRow::String()
{
  if (tokens_.Kind() != TextTokenizer::kString)
    return false;
  tokens_.Next();
  return true;
}

bool TableRow::String(char16_t* out, int size)
{
  if (!tokens_.GetString(out, size))
    return false;
  tokens_.Next();
  return true;
}

bool TableRow::Skip()
{
  int kind = tokens_.Kind();
  if (kind == TextTokenizer::kRecordEnd || kind == TextTokenizer::kEndOfText)
    return false;
  tokens_.Next();
  return true;
}

void TableRow::End()
{
  int kind = tokens_.Kind();
  // A separator that is already current must not be skipped again, or the whole next record would
  // be lost.
  if (kind != TextTokenizer::kRecordEnd && kind != TextTokenizer::kEndOfText)
    tokens_.SkipRecord();
}
