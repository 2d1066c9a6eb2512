#pragma once
// The engine's tokenizer for 8-bit text files (effect scripts and tables,
// animation scripts, the start crew, sound mixes): keywords of a caller's
// table, integers, decimals, names, quoted strings, line ends and the end of
// the text. Errors never stop it: sTOK_ERROR is returned, the typed readers
// set the error flag, and the caller tests the flag after a record.

#include <cstdint>

enum {
  sTOK_END = 0,
  sTOK_ERROR = 1,
  sTOK_INT = 2,
  sTOK_FLOAT = 3,
  sTOK_NAME = 4,
  sTOK_STRING = 5,
  sTOK_NEWLINE = 6,
};

// Flags of sScanner::Init.
enum {
  sSCAN_HASH_COMMENTS = 0x1,       // '#' starts a comment to the end of the line
  sSCAN_SEMICOLON_COMMENTS = 0x2,  // ';' starts such a comment
  sSCAN_NEWLINES = 0x4,            // a line end is returned as sTOK_NEWLINE
  sSCAN_DOTTED_NAMES = 0x8,        // '.' and '-' may occur inside names
};

class sScanner {
public:
  // Longest token text, terminator included.
  static constexpr int TEXT_SIZE = 512;
  // Size of the buffers of GetTokenText and GetTokenName.
  static constexpr int PRINT_SIZE = 64;

  sScanner();
  ~sScanner();
  sScanner(const sScanner&) = delete;
  sScanner& operator=(const sScanner&) = delete;

  // Frees the keyword tables and allocates two of `capacity` entries when
  // it is positive (capacity 0 when the heap is exhausted); sets the flags.
  void Init(int capacity, int flags);
  // Init(0, sSCAN_HASH_COMMENTS).
  void Exit();
  // Appends a keyword; beyond the capacity an assertion. The text is held by
  // pointer: the caller keeps it alive. An empty text never matches.
  void AddToken(const char* text, int token);
  // Starts on a zero-terminated text at line 1 with the error flag cleared.
  void Start(const char* text);
  // Reads the next token and returns it.
  int Scan();

  // Typed readers: when the current token is of the kind, its value is
  // taken and the scanner moves on; else the error flag is set and the
  // scanner stays.
  int ScanInt();
  float ScanFloat();
  // Copies at most size - 1 characters, always terminated.
  void ScanString(char* buffer, int size);
  void ScanName(char* buffer, int size);
  void Match(int token);

  // The printable form of the current token, within size characters:
  // "END", "ERROR", "(%d)", "(%f)", "<%s>", the string in double quotes,
  // "NEWLINE", the keyword's text, or "???".
  void GetTokenText(char* buffer, int size = PRINT_SIZE) const;
  // The name of a token value: "END", "ERROR", "INT", "FLOAT", "NAME",
  // "STRING", "NEWLINE", the text of the keyword with that value, or "???".
  void GetTokenName(char* buffer, int size, int token) const;

  const char* Cursor;         // position in the text
  const char* StringStart;    // first char of the last string token
  const char** KeywordTexts;  // keyword texts, in matching order
  int* KeywordTokens;         // token value of each keyword
  int KeywordCapacity;
  int KeywordCount;
  int Line;                   // from 1
  int Flags;
  int Token;                  // the current token, -1 before the first scan
  char Text[TEXT_SIZE];       // text of a name, string or keyword
  int ValI;                   // integer value; the integer part of a decimal
  float ValF;                 // decimal value; an integer converted
  uint8_t Error;              // set by the typed readers and by bad numbers
  int TokenLine;              // line of the current token

private:
  void FreeTables();
  const char* KeywordText(int token) const;
  bool ScanKeyword();
  void ScanNumber();
  void ScanQuoted();
  void ScanWord();
};
