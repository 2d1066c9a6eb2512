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
  // An integer within low to high; false, keeping the token, when it is of
  // another kind or outside the range.
  bool Int(int& out, int low, int high);
  // A string copied into a field of `size` characters, cut and always
  // terminated.
  bool String(char16_t* out, int size);
  // A column whose value is not kept: any token but the record's end.
  bool Skip();
  // Moves behind the record's separator; nothing more when the current
  // token is that separator or the end of the text.
  void End();

private:
  TextTokenizer& tokens_;
};
