#pragma once
// Marked chunks and padded strings in streams of 32-bit little-endian words,
// over the bounded word cursor: no read passes the end of the stream.
//
// A chunk is: begin marker, tag, version (1 or more), data size in words n,
// n data words, end marker. A padded string is the text and its terminator
// followed by zero bytes up to the next multiple of 4 bytes: (L + 4) & ~3
// bytes for L chars, (2L + 5) & ~3 bytes for L UTF-16 code units.

#include "base/core/word_cursor.hpp"

#include <cstdint>

constexpr uint32_t sCHUNK_BEGIN = 0x3C3C3C3Cu;
constexpr uint32_t sCHUNK_END = 0x3E3E3E3Eu;

// The next 32-bit word or 8-byte double; 0 past the end.
inline uint32_t sReadWord(sWordReader& in)
{
  return in.Word();
}
inline double sReadDouble(sWordReader& in)
{
  return in.Double();
}

// Writes the chunk header with a size word of 0 and returns the place of
// the size word; the cursor stands at the data.
uint8_t* sBeginChunk(sWordWriter& out, uint32_t tag, int version);
// Writes the number of words between the size word and the cursor into the
// size word, then the end marker.
void sEndChunk(sWordWriter& out, uint8_t* sizePlace);
// Reads a chunk header and returns its version with the cursor at the data,
// or 0 when the begin marker or the tag differ, the version is not within
// 1..highestVersion, or the word behind the data is not the end marker. A
// header, or a data size of a matching chunk, that runs past the end of the
// stream also gives 0 and fails the reader.
int sCheckChunk(sWordReader& in, uint32_t tag, int highestVersion);
// Reads one word; true when it is the end marker.
bool sCheckChunkEnd(sWordReader& in);

// Write a padded string (null writes the empty text).
void sWriteString(sWordWriter& out, const char* text);
void sWriteWString(sWordWriter& out, const char16_t* text);
// Bounded copy of a padded string into dst of size elements; advances by the
// padded length and returns it in bytes. A string whose terminator or
// padding lies past the end of the stream gives the empty text, 0 and fails
// the reader.
int sReadString(sWordReader& in, char* dst, int size);
int sReadWString(sWordReader& in, char16_t* dst, int size);
// A copy of the padded string in a new tracked block of length + 1 bytes
// (freed with sFreeMem); the empty text when the string runs past the end.
// Null only when the heap is exhausted.
char* sReadStringAlloc(sWordReader& in);
