#pragma once
// Sprite banks: one sSpriteHandler whose sprites each hold a material, a
// texture and the texture's bitmap, written as an object stream with the
// broker's writer; and the pictures our banks are made of. A sprite whose
// role the game gives is drawn for it (the mouse cursor, the round shadow,
// soft snow flakes); the others are plain tiles labelled with their bank
// and number, to be redrawn by whoever draws them.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class sBitmap;
class sSimpleObject;

// The quads a bank's handler takes in a frame.
constexpr int kBankQuads = 1024;

// A new ARGB8888 bitmap, cleared to transparent black.
sBitmap* NewPicture(int width, int height);
// A 32x32 tile of a colour picked from the label, with a frame and the
// label drawn in its middle.
sBitmap* LabelledTile(const std::string& label);
// A picture framed 2 pixels wide, filled, with the label's words one to a
// line in its middle.
struct LabelStyle {
  uint32_t frame, fill, text;
  int fontHeight;
};
void PaintLabel(sBitmap* picture, const std::string& label, const LabelStyle& style);
// One flat colour.
sBitmap* SolidTile(int width, int height, uint32_t colour);
// The mouse cursor: a white arrow with a black outline, its tip at (0, 0).
sBitmap* CursorPicture();
// A disc of `colour` whose alpha falls from its middle to its edge, from
// full at `hardness` (0..1) of the radius.
sBitmap* SoftDisc(int size, uint32_t colour, float hardness);

// The stream of a handler with one sprite per picture (each taken over by
// the bank). A broker must exist.
std::vector<uint8_t> WriteSpriteBank(const std::vector<sBitmap*>& pictures, int quads = kBankQuads);
// Labelled tiles "<prefix> <n>" for sprites first .. end - 1.
void AddLabelledTiles(std::vector<sBitmap*>& pictures, const char* prefix, int end);

// The sprite banks of the application and the race's effects object, with
// the sprites each must hold.
struct SpriteBankName {
  const char* name;
  int sprites;
};
extern const SpriteBankName kSpriteBanks[];
extern const int kSpriteBankCount;
// The streams of kSpriteBanks, in that order. Makes a broker when none runs.
std::vector<std::vector<uint8_t>> MakeSpriteBanks();
// The entry of kSpriteBanks of that name; null for none.
const SpriteBankName* FindSpriteBank(const char* name);
// True when the object is a sprite handler of at least that many sprites,
// each with a texture holding its pixels.
bool HoldsSprites(const sSimpleObject* object, int sprites);
// True when the stream reads back as a sprite handler of at least that many
// sprites, each with a texture holding its pixels.
bool CheckSpriteBank(const uint8_t* data, size_t size, int sprites);
