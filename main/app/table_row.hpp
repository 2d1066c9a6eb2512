#pragma once
// Reads one record of a data table field by field in column order, so that
// a reader tells a short or damaged record from the end of the text and
// never runs on into the next record.

class TextTokenizer;

class TableRow {
public:
  explicit TableRow(TextTokenizer& tokens) : tokens_(tokens) {}

  // Reads the first token of the next record; false at the end of the text.
  bool Begin();
  // The record holds nothing: its first token is the record separator.
  bool Empty() const;
  // Each takes the current token when it is of its kind and reads the
  // next one; false, keeping the token, when it is of another kind.
  bool Int(int& out);
  bool Decimal(float& out);
  bool String();
  // Moves behind the record's separator; nothing more when the current
  // token is that separator or the end of the text.
  void End();

private:
  TextTokenizer& tokens_;
};
