#pragma once
// TextTokenizer reads the game's UTF-16 data tables: quoted strings,
// integers, decimals with a comma, and records that end with a quoted
// semicolon. Every read stays inside the loaded text.

#include <cstddef>
#include <cstdint>

class TextTokenizer {
public:
  enum Kind : int {
    kString = 1,
    kInteger = 2,
    kDecimal = 4,
    kRecordEnd = 8,
    kEndOfText = 16,
    kNone = 128,
  };
  // The string token holds at most this many characters; a longer string is
  // cut, and the reading goes on behind its closing quote.
  static constexpr int kStringLength = 513;

  TextTokenizer();
  ~TextTokenizer();
  TextTokenizer(const TextTokenizer&) = delete;
  TextTokenizer& operator=(const TextTokenizer&) = delete;

  // Loads a table from the archives; a missing file is fatal, and a fatal
  // error of the reading names the file.
  void Open(const char* name);
  // Takes a table from a file's bytes (UTF-16 little-endian; a leading
  // byte-order mark is skipped).
  void OpenBytes(const void* bytes, size_t size);
  void Close();

  // Reads the next token; returns and stores its kind.
  int Next();
  // Unless `kind` is kRecordEnd, reads up to the next record separator (or
  // the end); then reads one more token and stores its kind in `kind`.
  void NextRecord(int& kind);
  // Reads up to and including the next record separator (or the end).
  void SkipRecord();

  bool GetInt(int& out) const;
  bool GetDecimal(float& out) const;
  // Copies the string token into a buffer of `size` characters, always
  // terminated.
  bool GetString(char16_t* out, int size) const;

  int Kind() const { return kind_; }
  int FractionDigits() const { return fraction_; }

private:
  char16_t At(size_t pos) const { return pos < length_ ? text_[pos] : 0; }
  int ReadNumber();
  int ReadQuoted();
  // An unclosed string: fatal, naming the file when there is one.
  [[noreturn]] void FailUnclosed() const;

  char16_t* text_ = nullptr;
  size_t length_ = 0;  // units, without the terminator
  size_t cursor_ = 0;
  int kind_ = kNone;
  int integer_ = -1;
  int fraction_ = 0;
  float decimal_ = 0;
  char16_t string_[kStringLength + 1] = {};
  char name_[128] = {};  // the file opened, for messages; empty for bytes
};
