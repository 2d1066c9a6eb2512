/*
 * Draws small ARGB pictures in memory, packs them into sprite banks as byte streams, and checks
 * that such a stream holds usable sprites. The painters start from NewPicture and fill its pixels
 * by formula, as a solid colour or through the GDI painter. MakeSpriteBanks gathers them in
 * vectors whose positions become the sprite numbers, and WriteSpriteBank turns each vector into a
 * stream and gives up the pictures. HoldsSprites is the test for a loaded bank, and
 * CheckSpriteBank applies it to a stream's root.
 */
#include "tools/content/sprite_banks.hpp"

#include "base/core/broker.hpp"
#include "base/core/debug.hpp"
#include "base/core/memory.hpp"
#include "base/core/strings.hpp"
#include "base/core/types.hpp"
#include "base/draw/sprite_handler.hpp"
#include "base/gfx/bitmap.hpp"
#include "base/gfx/bitmap_ops.hpp"
#include "base/gfx/material.hpp"
#include "base/gfx/texture.hpp"
#include "base/sys/gdi_painter.hpp"
#include "main/app/table_widget.hpp"
#include "tools/content/content_fonts.hpp"
#include "tools/content/level_content.hpp"
#include "tools/content/menu_content.hpp"
#include "tools/content/picture_shapes.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int kTileSide = 32;

uint32_t* PixelRow(sBitmap* bitmap, int y)
{
  // Rows are lineBytes apart, whatever the width; the cast holds only for four-byte pixels, as
  // NewPicture creates.
  return reinterpret_cast<uint32_t*>(bitmap->pixels + size_t(y) * size_t(bitmap->lineBytes));
}

// A colour of medium brightness from the label's letters.
uint32_t TileColour(const std::string& label)
{
  // An FNV-1a hash, so a label keeps its colour from run to run. Seven bits on top of 0x40 keep
  // each channel within 0x40 to 0xBF, dark enough for white text.
  uint32_t hash = 2166136261u;
  for (char c : label)
    hash = (hash ^ uint8_t(c)) * 16777619u;
  uint32_t r = 0x40 + (hash & 0x7F), g = 0x40 + (hash >> 8 & 0x7F), b = 0x40 + (hash >> 16 & 0x7F);
  return 0xFF000000u | r << 16 | g << 8 | b;
}

// A picture whose every pixel is `paint`(dx, dy, angle, distance) as a
// colour, where dx, dy run -1..1 across it and distance is from its middle.
template <class Paint>
sBitmap* RoundPicture(int size, Paint paint)
{
  sBitmap* picture = NewPicture(size, size);
  float centre = float(size) * 0.5f;
  for (int y = 0; y < size; y++) {
    uint32_t* row = PixelRow(picture, y);
    for (int x = 0; x < size; x++) {
      // Pixels are sampled at their centres: with size 32, x = 0 gives -0.96875 and x = 31 gives
      // 0.96875, so the picture is symmetrical.
      float dx = (float(x) + 0.5f - centre) / centre, dy = (float(y) + 0.5f - centre) / centre;
      row[x] = paint(dx, dy, std::atan2(dy, dx), std::sqrt(dx * dx + dy * dy));
    }
  }
  return picture;
}

}  // namespace

sBitmap* NewPicture(int width, int height)
{
  // The caller holds the new picture's reference until WriteSpriteBank releases it. Zero is
  // transparent black, so untouched pixels stay invisible.
  sBitmap* bitmap = sNEW(sBitmap);
  bitmap->Create(BK_ARGB8888, width, height, 1);
  bitmap->Fill(0);
  return bitmap;
}

sBitmap* SolidTile(int width, int height, uint32_t colour)
{
  sBitmap* bitmap = NewPicture(width, height);
  bitmap->Fill(colour);
  return bitmap;
}

void PaintLabel(sBitmap* picture, const std::string& label, const LabelStyle& style)
{
  PinContentFonts();
  int width = picture->width, height = picture->height;
  sGdiPainter painter;
  painter.Init();
  painter.BeginBitmap(picture);
  painter.FillRect(style.frame, 0, 0, width, height);
  painter.FillRect(style.fill, 2, 2, width - 2, height - 2);
  sGdiFont font;
  sCopyString(font.face, "DejaVu Sans", sizeof font.face);
  font.height = style.fontHeight;
  painter.CreateFont(&font);
  painter.SetFont(style.text, &font);
  // The label's words one to a line.
  std::vector<std::string> lines;
  // "main 3" gives the lines "main" and "3". An empty label still gives one empty line, so the
  // list is never empty.
  size_t start = 0;
  while (start <= label.size()) {
    size_t space = label.find(' ', start);
    lines.push_back(label.substr(start, space == std::string::npos ? std::string::npos : space - start));
    if (space == std::string::npos)
      break;
    start = space + 1;
  }
  int lineHeight = painter.GetFontHeight();
  // Centres the block of lines: two lines of 10 pixels in a 32 pixel tile start at 6. Text taller
  // than the picture gives a negative top.
  int top = (height - lineHeight * int(lines.size())) / 2;
  for (size_t i = 0; i < lines.size(); i++) {
    sIRect row{0, top + int(i) * lineHeight, width, top + int(i + 1) * lineHeight};
    painter.DrawTextAligned(row, 0, lines[i].c_str());
  }
  painter.ReleaseFont(&font);
  painter.EndBitmap();
  painter.Exit();
}

sBitmap* LabelledTile(const std::string& label)
{
  sBitmap* tile = NewPicture(kTileSide, kTileSide);
  PaintLabel(tile, label, {.frame = 0xFF202020, .fill = TileColour(label), .text = 0xFFFFFFFF, .fontHeight = 8});
  return tile;
}

// The arrow's outline, its tip at the top left.
sBitmap* CursorPicture()
{
  static const ShapePoint kArrow[7] = {{1, 1}, {1, 23}, {6.5f, 18}, {10.5f, 27}, {14, 25.5f}, {10, 17}, {17, 17}};
  sBitmap* cursor = NewPicture(kTileSide, kTileSide);
  for (int y = 0; y < kTileSide; y++) {
    uint32_t* row = PixelRow(cursor, y);
    for (int x = 0; x < kTileSide; x++) {
      float d = PolygonDistance(ShapePoint{float(x) + 0.5f, float(y) + 0.5f}, kArrow, 7);
      // Adding 1.2 to the distance shrinks the white body inside the black outline. Dividing by
      // the outline's cover keeps the colour independent of alpha, so edge pixels are not darkened
      // twice; the test avoids dividing by zero outside the arrow.
      float body = Cover(d + 1.2f), outline = Cover(d);
      uint32_t colour = MixColour(0xFF000000, 0xFFFFFFFF, outline > 0 ? body / outline : 0);
      row[x] = uint32_t(std::lround(outline * 255.0f)) << 24 | (colour & 0xFFFFFF);
    }
  }
  return cursor;
}

sBitmap* SoftDisc(int size, uint32_t colour, float hardness)
{
  return RoundPicture(size, [=](float, float, float, float d) {
    // Full strength up to `hardness`, then a smoothstep down to nothing at the rim. With hardness
    // 0.4 and alpha 0xC0, distance 0.7 gives 0.5 and so alpha 96.
    float a = d <= hardness ? 1.0f : std::clamp((1.0f - d) / (1.0f - hardness), 0.0f, 1.0f);
    a = a * a * (3.0f - 2.0f * a);
    return uint32_t(std::lround(a * float(colour >> 24))) << 24 | (colour & 0xFFFFFF);
  });
}

namespace {

uint32_t Alpha(float a)
{
  return uint32_t(std::lround(std::clamp(a, 0.0f, 1.0f) * 255.0f)) << 24;
}

// A ski track across its width (x; the same along y): a pressed groove,
// blue-grey, densest in the middle and fading to both edges.
sBitmap* TrackPicture()
{
  constexpr int kSize = 16;
  sBitmap* picture = NewPicture(kSize, kSize);
  for (int y = 0; y < kSize; y++)
    for (int x = 0; x < kSize; x++) {
      // Distance from the middle line, 0 to 1: column 0 gives 0.9375 and alpha 17, column 7 gives
      // 0.0625 and alpha 140.
      float across = std::fabs((float(x) + 0.5f) / float(kSize) * 2.0f - 1.0f);
      PixelRow(picture, y)[x] = Alpha(0.55f * (1.0f - across * across)) | 0x7888A0;
    }
  return picture;
}

// A snow flake: six thin arms round a small core.
sBitmap* FlakePicture()
{
  return RoundPicture(32, [](float, float, float angle, float d) {
    // The sine is zero every 60 degrees, which makes the six arms; multiplying by d stops them
    // widening like wedges towards the rim.
    float arm = std::fabs(std::sin(3.0f * angle)) * d * 16.0f;  // pixels off the nearest arm
    float a = std::max(Cover(arm - 1.0f), Cover((d - 0.25f) * 16.0f)) * Cover((d - 0.9f) * 16.0f);
    return Alpha(a) | 0xFFFFFF;
  });
}

// A lump of snow: a lumpy, nearly hard blob lit from the top left.
sBitmap* ChunkPicture()
{
  return RoundPicture(32, [](float dx, float dy, float angle, float d) {
    // The rim stays between 0.62 and 0.94, inside the picture. Whole multiples of the angle make
    // the outline close where atan2 jumps from pi to -pi.
    float rim = 0.78f + 0.1f * std::sin(5.0f * angle) + 0.06f * std::sin(9.0f * angle + 1.3f);
    float lit = std::clamp(0.85f - 0.25f * (dx + dy), 0.55f, 1.0f);
    uint32_t grey = uint32_t(std::lround(lit * 255.0f));
    return Alpha(Cover((d - rim) * 16.0f)) | grey << 16 | grey << 8 | grey;
  });
}

// A cloud of snow dust: a soft, uneven puff, a little blue in its shade.
sBitmap* SmokePicture()
{
  return RoundPicture(64, [](float dx, float dy, float angle, float d) {
    // Shifts the fade's edge in and out: density is full up to 0.35 + billow and gone at 0.95 +
    // billow.
    float billow = 0.08f * std::sin(4.0f * angle + 0.5f) + 0.06f * std::sin(7.0f * angle + 2.0f) +
                   0.05f * std::sin(11.0f * dx + 7.0f * dy);
    float a = std::clamp((0.95f + billow - d) / 0.6f, 0.0f, 1.0f);
    a = a * a * (3.0f - 2.0f * a) * 0.8f;
    return Alpha(a) | 0xE8ECF4;
  });
}

}  // namespace

void AddLabelledTiles(std::vector<sBitmap*>& pictures, const char* prefix, int end)
{
  // Numbering starts at the current size, so each label shows its sprite's own index; `end` is
  // exclusive.
  for (int i = int(pictures.size()); i < end; i++)
    pictures.push_back(LabelledTile(std::string(prefix) + " " + std::to_string(i)));
}

// Uses up the pictures: each is released here, so the caller must not touch the pointers
// afterwards. No entry may be null.
std::vector<uint8_t> WriteSpriteBank(const std::vector<sBitmap*>& pictures, int quads)
{
  sSpriteHandler* bank = sNEW(sSpriteHandler);
  bank->Allocate(int(pictures.size()), quads);
  // Room for the records around the pixels.
  size_t bytes = 4096;
  for (sBitmap* picture : pictures) {
    bank->AddSprite(picture, -1);
    bytes += size_t(picture->totalBytes) + 1024;
    picture->Release();
  }
  return StreamOfRoot(bank, bytes);
}

// MakeSpriteBanks returns its banks in this order, so a reordering has to be made in both places.
const SpriteBankName kSpriteBanks[] = {
    {"gfx/mainsprite_pch.fin", 4},
    {"gfx/tablesprite_pch.fin", TS_COUNT},
    {"gfx/game/effectsprite_pch.fin", 14},
    {"gfx/demo_menusprite_pcl.fin", kMenuSprites},
};
const int kSpriteBankCount = sCountOf(kSpriteBanks);

std::vector<std::vector<uint8_t>> MakeSpriteBanks()
{
  LevelBroker broker;
  std::vector<std::vector<uint8_t>> banks;

  // The application's set: the cursor, then pictures of its own.
  std::vector<sBitmap*> main = {CursorPicture()};
  AddLabelledTiles(main, "main", kSpriteBanks[0].sprites);
  banks.push_back(WriteSpriteBank(main));

  // The table's frame pieces.
  std::vector<sBitmap*> table(TS_COUNT);
  // The vector starts with null entries, so every TS_ slot needs a picture before the bank is
  // written.
  table[TS_FILL] = SolidTile(8, 8, 0xFFFFFFFF);
  table[TS_EDGE] = NewPicture(8, 8);
  // White throughout, with alpha rising from 0 in the top row to 255 in the bottom one; row 3 gets
  // 109.
  for (int y = 0; y < 8; y++)
    for (int x = 0; x < 8; x++)
      PixelRow(table[TS_EDGE], y)[x] = uint32_t(y * 255 / 7) << 24 | 0xFFFFFF;
  banks.push_back(WriteSpriteBank(table));

  // The race's effects: 0 the round shadow, 1 the ski track; the snow: 10
  // soft puffs, 11 flakes, 12 chunks, 13 smoke.
  std::vector<sBitmap*> effects = {SoftDisc(64, 0xC0000000, 0.4f), TrackPicture()};
  // Fills 2 to 9 with labels so that the snow pictures land on 10 to 13.
  AddLabelledTiles(effects, "effect", 10);
  effects.push_back(SoftDisc(32, 0xFFFFFFFF, 0.0f));
  effects.push_back(FlakePicture());
  effects.push_back(ChunkPicture());
  effects.push_back(SmokePicture());
  banks.push_back(WriteSpriteBank(effects));

  banks.push_back(WriteSpriteBank(MakeMenuSpritePictures()));
  return banks;
}

// Matches the whole name, case included. The result points into the static table, so it is not to
// be freed; an unlisted name gives null.
const SpriteBankName* FindSpriteBank(const char* name)
{
  for (const SpriteBankName& bank : kSpriteBanks)
    if (std::strcmp(bank.name, name) == 0)
      return &bank;
  return nullptr;
}

bool HoldsSprites(const sSimpleObject* object, int sprites)
{
  // The class has to be checked first, as the static_cast below does no check of its own.
  if (object->GetClass() != sClassCode::SpriteHandler)
    return false;
  const auto* bank = static_cast<const sSpriteHandler*>(object);
  if (bank->SpriteCount() < sprites)
    return false;
  // `sprites` is a minimum, but the extra ones are tested too: one without pixels fails the whole
  // bank.
  for (int i = 0; i < bank->SpriteCount(); i++) {
    const sMaterial* material = bank->Material(i);
    const sTexture* texture = material ? material->textures[0] : nullptr;
    if (!texture || !texture->source || !texture->source->pixels || texture->width <= 0)
      return false;
  }
  return true;
}

bool CheckSpriteBank(const uint8_t* data, size_t size, int sprites)
{
  return CheckStreamRoot(data, size, [sprites](const sSimpleObject& root) { return HoldsSprites(&root, sprites); });
}
