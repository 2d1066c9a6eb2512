#include "base/core/stream_chunk.hpp"

#include "base/core/memory.hpp"
#include "base/core/strings.hpp"

namespace {

const uint8_t zeroPadding[4] = {};

size_t PaddedBytes(size_t textBytes)
{
  return (textBytes + 4) & ~size_t(3);
}

// Finds the terminator of a padded string of `unit`-byte elements at the
// cursor. True with the length in elements when the terminator and the
// padding lie within the stream; else the reader fails.
bool PaddedLength(sWordReader& in, size_t unit, size_t& length)
{
  const uint8_t* text = in.Position();
  size_t available = in.Remaining() / unit;
  for (length = 0; length < available; length++) {
    bool end = true;
    for (size_t i = 0; i < unit; i++)
      end = end && text[length * unit + i] == 0;
    if (end)
      return in.Has(PaddedBytes(length * unit + unit - 1));
  }
  in.Fail();
  return false;
}

void WritePadded(sWordWriter& out, const void* text, size_t bytes)
{
  out.Bytes(text, bytes);
  out.Bytes(zeroPadding, PaddedBytes(bytes - 1) - bytes);
}

}  // namespace

uint8_t* sBeginChunk(sWordWriter& out, uint32_t tag, int version)
{
  out.Word(sCHUNK_BEGIN);
  out.Word(tag);
  out.Int(version);
  return out.Reserve();
}

void sEndChunk(sWordWriter& out, uint8_t* sizePlace)
{
  if (sizePlace && out.Ok())
    sWordWriter::Patch(sizePlace, uint32_t((out.Position() - sizePlace - 4) / 4));
  out.Word(sCHUNK_END);
}

int sCheckChunk(sWordReader& in, uint32_t tag, int highestVersion)
{
  uint32_t begin = in.Word();
  uint32_t chunkTag = in.Word();
  uint32_t version = in.Word();
  uint32_t size = in.Word();
  if (in.Failed())
    return 0;
  if (begin != sCHUNK_BEGIN || chunkTag != tag || version < 1 || int64_t(version) > highestVersion)
    return 0;
  // The size comes from the stream: the data and the end marker must be there.
  if (uint64_t(size) * 4 + 4 > in.Remaining()) {
    in.Fail();
    return 0;
  }
  uint32_t end;
  sCopyMem(&end, in.Position() + size_t(size) * 4, 4);
  return end == sCHUNK_END ? int(version) : 0;
}

bool sCheckChunkEnd(sWordReader& in)
{
  uint32_t word = in.Word();
  return in.Ok() && word == sCHUNK_END;
}

void sWriteString(sWordWriter& out, const char* text)
{
  if (!text)
    text = "";
  WritePadded(out, text, size_t(sGetStringLen(text)) + 1);
}

void sWriteWString(sWordWriter& out, const char16_t* text)
{
  if (!text)
    text = u"";
  WritePadded(out, text, (size_t(sGetWStringLen(text)) + 1) * 2);
}

int sReadString(sWordReader& in, char* dst, int size)
{
  size_t length;
  if (!PaddedLength(in, 1, length)) {
    sCopyString(dst, "", size);
    return 0;
  }
  sCopyString(dst, reinterpret_cast<const char*>(in.Position()), size);
  size_t padded = PaddedBytes(length);
  in.Skip(padded);
  return int(padded);
}

int sReadWString(sWordReader& in, char16_t* dst, int size)
{
  size_t length;
  if (!PaddedLength(in, 2, length)) {
    sCopyWString(dst, u"", size);
    return 0;
  }
  // The stream need not be aligned for char16_t: copy unit by unit.
  const uint8_t* text = in.Position();
  int n = 0;
  for (; size_t(n) < length && n < size - 1; n++)
    sCopyMem(&dst[n], text + size_t(n) * 2, 2);
  if (size > 0)
    dst[n] = 0;
  size_t padded = PaddedBytes(length * 2 + 1);
  in.Skip(padded);
  return int(padded);
}

char* sReadStringAlloc(sWordReader& in)
{
  size_t length;
  bool found = PaddedLength(in, 1, length);
  if (!found)
    length = 0;
  auto* copy = static_cast<char*>(sALLOC(length + 1));
  if (!copy)
    return nullptr;
  sCopyMem(copy, in.Position(), int(length));
  copy[length] = 0;
  if (found)
    in.Skip(PaddedBytes(length));
  return copy;
}
