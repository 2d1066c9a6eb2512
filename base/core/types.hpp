#pragma once
// Basic types shared by the whole engine.

#include <cstddef>
#include <cstdint>

// Four-character class code: a 32-bit little-endian word whose bytes spell
// the code, lowest byte first ('NULL' is 0x4C4C554E).
constexpr uint32_t sMakeCode(const char (&code)[5])
{
  return uint32_t(uint8_t(code[0])) | uint32_t(uint8_t(code[1])) << 8 |
         uint32_t(uint8_t(code[2])) << 16 | uint32_t(uint8_t(code[3])) << 24;
}

static_assert(sMakeCode("NULL") == 0x4C4C554E);

// Class codes of the engine's serialisable classes.
namespace sClassCode {
constexpr uint32_t Null = sMakeCode("NULL");
constexpr uint32_t Name = sMakeCode("NAME");
constexpr uint32_t List = sMakeCode("LIST");
constexpr uint32_t Bitmap = sMakeCode("BMAP");
constexpr uint32_t Texture = sMakeCode("ETEX");
constexpr uint32_t Geometry = sMakeCode("EGEO");
constexpr uint32_t Material = sMakeCode("EMAT");
constexpr uint32_t FxPlacements = sMakeCode("FXST");
constexpr uint32_t UniFont = sMakeCode("WFNT");
constexpr uint32_t UniPainter = sMakeCode("UPNT");
constexpr uint32_t Font = sMakeCode("UFNT");
constexpr uint32_t StaticPainter = sMakeCode("USTP");
constexpr uint32_t BonePainter = sMakeCode("UBOP");
constexpr uint32_t FxContainer = sMakeCode("FXCT");
constexpr uint32_t MenuFont = sMakeCode("MFNT");
constexpr uint32_t SpriteHandler = sMakeCode("SPRH");
constexpr uint32_t LandscapeMaterial = sMakeCode("APLP");
}  // namespace sClassCode

// Number of elements of a fixed array.
template <class T, size_t N>
constexpr int sCountOf(const T (&)[N])
{
  return int(N);
}
