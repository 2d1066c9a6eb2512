#include "tools/content/picture_content.hpp"

#include "base/core/types.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// 5x7 block letters: one byte per row, the low five bits from left (bit 4)
// to right (bit 0).
struct Glyph {
  char c;
  uint8_t rows[7];
};
constexpr Glyph kGlyphs[] = {
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}}, {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}}, {'D', {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}}, {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}}, {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}}, {'J', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}},
    {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}}, {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}}, {'N', {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}}, {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}}, {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}}, {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
    {'Y', {0x11, 0x11, 0x0A, 0x04, 0x04, 0x04, 0x04}}, {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}}, {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}}, {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}}, {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}}, {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}}, {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C}}, {':', {0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x0C, 0x00}},
    {'-', {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}}, {'!', {0x04, 0x04, 0x04, 0x04, 0x04, 0x00, 0x04}},
    {'?', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x00, 0x04}},
};

const Glyph* FindGlyph(char c)
{
  for (const Glyph& glyph : kGlyphs)
    if (glyph.c == c)
      return &glyph;
  return nullptr;
}

uint32_t Mix(uint32_t a, uint32_t b, float t)
{
  t = std::clamp(t, 0.0f, 1.0f);
  auto channel = [&](int shift) {
    float x = float((a >> shift) & 0xFF) * (1.0f - t) + float((b >> shift) & 0xFF) * t;
    return uint32_t(std::lround(x)) << shift;
  };
  return 0xFF000000u | channel(16) | channel(8) | channel(0);
}

// A ridge line: the height in pixels above the picture's bottom at x.
float Ridge(int x, float base, float amplitude, int seed)
{
  float t = float(x) / float(Picture::kWidth);
  float s = float(seed);
  return base + amplitude * (0.55f * std::sin(t * 6.1f + s) + 0.3f * std::sin(t * 13.7f + 2.0f * s) +
                             0.15f * std::sin(t * 31.3f + 3.0f * s));
}

}  // namespace

Picture::Picture() : pixels_(size_t(kWidth) * kHeight, 0xFF000000u) {}

void Picture::Fill(uint32_t colour)
{
  std::fill(pixels_.begin(), pixels_.end(), colour);
}

void Picture::FillRect(int x0, int y0, int x1, int y1, uint32_t colour)
{
  for (int y = std::max(y0, 0); y < std::min(y1, kHeight); y++)
    for (int x = std::max(x0, 0); x < std::min(x1, kWidth); x++)
      pixels_[size_t(y) * kWidth + x] = colour;
}

void Picture::Blend(int x, int y, uint32_t colour, int alpha)
{
  if (x < 0 || y < 0 || x >= kWidth || y >= kHeight)
    return;
  uint32_t& p = pixels_[size_t(y) * kWidth + x];
  p = Mix(p, colour, float(alpha) / 255.0f);
}

void Picture::DrawMountain(int seed)
{
  const uint32_t skyTop = 0xFF1E4C8Cu, skyLow = 0xFFA9CBEAu;
  const uint32_t farRock = 0xFF6F83A0u, farSnow = 0xFFD8E4F2u;
  const uint32_t nearSnow = 0xFFF4F8FCu, nearShade = 0xFFB8C8DCu;
  float farLine[kWidth], nearLine[kWidth];
  for (int x = 0; x < kWidth; x++) {
    farLine[x] = Ridge(x, 330.0f, 70.0f, seed);
    nearLine[x] = Ridge(x, 200.0f, 60.0f, seed + 7) - 0.18f * float(x);
  }
  for (int y = 0; y < kHeight; y++) {
    float up = float(kHeight - y);
    for (int x = 0; x < kWidth; x++) {
      uint32_t c;
      if (up > farLine[x])
        c = Mix(skyTop, skyLow, float(y) / float(kHeight));
      else if (up > nearLine[x])
        c = up > farLine[x] - 60.0f ? farSnow : Mix(farRock, farSnow, (up - nearLine[x]) / 200.0f);
      else
        c = Mix(nearShade, nearSnow, std::min(1.0f, float(x) / float(kWidth) + 0.3f));
      pixels_[size_t(y) * kWidth + x] = c;
    }
  }
  // Gates down the slope: pairs of poles, red and blue by turns, smaller
  // towards the top.
  for (int gate = 0; gate < 7; gate++) {
    float t = float(gate) / 6.0f;
    int baseY = int(float(kHeight) - 40.0f - t * 150.0f);
    int centreX = 420 + int(std::sin(t * 9.0f + float(seed)) * 140.0f * (1.0f - 0.5f * t));
    int height = int(60.0f - 40.0f * t), width = std::max(2, int(6.0f - 4.0f * t));
    int gap = int(28.0f - 18.0f * t);
    uint32_t colour = gate % 2 ? 0xFF2040D0u : 0xFFD02020u;
    for (int side = -1; side <= 1; side += 2)
      FillRect(centreX + side * gap - width / 2, baseY - height, centreX + side * gap + width / 2 + 1, baseY, colour);
  }
}

void Picture::DrawText(const char* text, int centreX, int top, int scale, uint32_t colour)
{
  int length = int(std::strlen(text));
  int advance = 6 * scale;
  int x = centreX - (length * advance - scale) / 2;
  for (int i = 0; i < length; i++, x += advance) {
    char c = text[i] >= 'a' && text[i] <= 'z' ? char(text[i] - 32) : text[i];
    const Glyph* glyph = FindGlyph(c);
    if (!glyph)
      continue;
    for (int row = 0; row < 7; row++)
      for (int column = 0; column < 5; column++)
        if (glyph->rows[row] & (0x10 >> column)) {
          // A soft shadow first, then the letter.
          for (int dy = 0; dy < scale; dy++)
            for (int dx = 0; dx < scale; dx++) {
              int px = x + column * scale + dx, py = top + row * scale + dy;
              Blend(px + scale / 3 + 1, py + scale / 3 + 1, 0xFF000000u, 110);
            }
          FillRect(x + column * scale, top + row * scale, x + column * scale + scale, top + row * scale + scale,
                   colour);
        }
  }
}

std::vector<uint8_t> Picture::Bytes() const
{
  std::vector<uint8_t> bytes(pixels_.size() * 4);
  for (size_t i = 0; i < pixels_.size(); i++)
    for (int b = 0; b < 4; b++)
      bytes[i * 4 + b] = uint8_t(pixels_[i] >> (8 * b));
  return bytes;
}

namespace {

struct PictureText {
  const char* name;
  int seed;
  const char* title;     // large lettering, or null for the mountain alone
  const char* subtitle;  // smaller lettering below it
  const char* footer;    // bottom line
};

// The loading screens (German and English) and the intro and outro
// pictures in the order the intro plays them.
constexpr PictureText kPictures[] = {
    {"gfx/main/demo_intro_pch.raw", 1, "KANDRELL 2006", "ALPINER SKIRENNSPORT", "BITTE WARTEN - LADEN"},
    {"gfx/main/demo_intro_en_pch.raw", 1, "KANDRELL 2006", "ALPINE SKI RACING", "PLEASE WAIT - LOADING"},
    {"gfx/main/demo_controls_pch.raw", 2, "STEUERUNG", "PFEILTASTEN: LENKEN", "LEERTASTE: START"},
    {"gfx/main/demo_controls_en_pch.raw", 2, "CONTROLS", "ARROW KEYS: STEER", "SPACE: START"},
    {"gfx/main/zub_intro_pch.raw", 3, "HOCHWALD STUDIO", "PRESENTS", nullptr},
    {"gfx/main/vx_intro_pch.raw", 4, "FIRNLICHT", "GAMES", nullptr},
    {"gfx/main/demo_extro_pch.raw", 5, "DANKE FUERS SPIELEN", "BIS ZUM NAECHSTEN RENNEN", nullptr},
    {"gfx/main/demo_extro2_pch.raw", 6, "KANDRELL 2006", "SKI HEIL!", nullptr},
    {"gfx/main/demo_extro_en_pch.raw", 5, "THANKS FOR PLAYING", "SEE YOU AT THE NEXT RACE", nullptr},
    {"gfx/main/demo_extro2_en_pch.raw", 6, "KANDRELL 2006", "SEE YOU ON THE SLOPES!", nullptr},
};

}  // namespace

std::vector<NamedPicture> MakeScreenPictures()
{
  std::vector<NamedPicture> pictures;
  for (const PictureText& p : kPictures) {
    Picture picture;
    picture.DrawMountain(p.seed);
    if (p.title)
      picture.DrawText(p.title, Picture::kWidth / 2, 90, 8, 0xFFFFFFFFu);
    if (p.subtitle)
      picture.DrawText(p.subtitle, Picture::kWidth / 2, 190, 4, 0xFFFFE08Au);
    if (p.footer) {
      picture.FillRect(0, 528, Picture::kWidth, 568, 0xFF20304Cu);
      picture.DrawText(p.footer, Picture::kWidth / 2, 538, 3, 0xFFFFFFFFu);
    }
    pictures.push_back({p.name, picture.Bytes()});
  }
  return pictures;
}
