#pragma once
// Memory and string helpers in 8-bit and UTF-16 forms.
//
// 8-bit texts compare as signed chars, UTF-16 texts as unsigned code units.
// Compares return 0 for equal, 1 when the first is greater at the first
// difference and -1 when it is smaller. Case folding maps only a-z to A-Z,
// so '_' sorts after 'a' in a case-insensitive compare. Every size counts
// elements of the destination, terminator included; a bounded copy writes at
// most size elements and always terminates (cutting the text to size - 1
// elements), and a size of 0 or less writes nothing.

#include <cstdint>

// Memory; n in bytes unless said. A count of 0 or less does nothing.
void sCopyMem(void* dst, const void* src, int n);
void sSetMem(void* dst, int byte, int n);
// Fills n 32-bit words.
void sSetMem32(void* dst, uint32_t word, int n);
// Compares n bytes as unsigned.
int sCmpMem(const void* a, const void* b, int n);
// As sCmpMem with a-z folded to A-Z first.
int sCmpMemI(const void* a, const void* b, int n);

// Lengths without the terminator.
int sGetStringLen(const char* text);
int sGetWStringLen(const char16_t* text);

// Bounded copies.
void sCopyString(char* dst, const char* src, int size);
void sCopyWString(char16_t* dst, const char16_t* src, int size);
// Appends src behind dst's text within a buffer of size elements. A dst
// with no terminator within size is cut and terminated within size.
void sAppendString(char* dst, const char* src, int size);
void sAppendWString(char16_t* dst, const char16_t* src, int size);
// Keeps the low byte of each code unit.
void sWStringToString(char* dst, const char16_t* src, int size);
// Widens each byte as unsigned.
void sStringToWString(char16_t* dst, const char* src, int size);

// Whole-text compares.
int sCmpString(const char* a, const char* b);
int sCmpWString(const char16_t* a, const char16_t* b);
int sCmpStringI(const char* a, const char* b);
// Case-insensitive, with the backslash equal to '/'.
int sCmpPathW(const char16_t* a, const char16_t* b);

// The first position of needle in text, -1 when none; an empty needle
// gives 0.
int sFindString(const char* text, const char* needle);
int sFindWString(const char16_t* text, const char16_t* needle);
// Index of the first or last c, -1 when absent (the terminator is never
// found).
int sFindChar(const char* text, int c);
int sFindWChar(const char16_t* text, int c);
int sFindLastChar(const char* text, int c);
int sFindLastWChar(const char16_t* text, int c);

// Case-insensitive wildcard match, one text char per step: '?' matches any
// char, '*' at the end matches the rest (but not an empty text), '*'
// followed by c skips text up to the first char equal to c, without
// backtracking ("a.b.txt" does not match "*.txt").
bool sMatchPattern(const char* text, const char* pattern);
// Case-insensitive match of equal length: '?' matches any code unit and the
// backslash equals '/'.
bool sMatchWPattern(const char16_t* text, const char16_t* pattern);

// The last '.' becomes the terminator; no '.' leaves the text.
void sCutExtension(char* text);
void sCutWExtension(char16_t* text);
// The last '/' or backslash becomes the terminator, leaving the folder; a
// text without either is left as it is.
void sCutFileName(char* path);
// Appends '/' unless the path is empty or ends in a separator, skips one
// leading separator of the name and appends the name, all within size.
void sAppendPath(char* path, const char* name, int size);

// Fields separated by '|': skips `index` fields and copies the next one (at
// most size - 1 code units) and terminates. Returns the position behind the
// field in text (its '|' or the end), also when the field was cut.
const char16_t* sGetWField(int index, const char16_t* text, char16_t* dst, int size);
// 1 + the number of '|'.
int sCountWFields(const char16_t* text);
