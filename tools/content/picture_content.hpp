#pragma once
// The game's full-screen pictures: loading screens and the intro and outro
// sequence, as 800x600 ARGB8888 pixel dumps (the background's picture
// form), drawn here: a mountain and our own block lettering.

#include <cstdint>
#include <vector>

// A picture of 800x600 pixels, 0xAARRGGBB words, rows from the top.
class Picture {
public:
  static constexpr int kWidth = 800;
  static constexpr int kHeight = 600;

  Picture();
  void Fill(uint32_t colour);
  // The mountain scene: sky, two ridges, a snow slope with gates.
  void DrawMountain(int seed);
  // Block letters (A-Z, 0-9, space and . : - ! ?) of `scale` pixels per
  // dot, centred on x; unknown characters are blanks.
  void DrawText(const char* text, int centreX, int top, int scale, uint32_t colour);
  void FillRect(int x0, int y0, int x1, int y1, uint32_t colour);
  // The pixel words as little-endian bytes.
  std::vector<uint8_t> Bytes() const;

private:
  void Blend(int x, int y, uint32_t colour, int alpha);
  std::vector<uint32_t> pixels_;
};

// The loading pictures and the intro and outro pictures, by file name.
struct NamedPicture {
  const char* name;
  std::vector<uint8_t> bytes;
};
std::vector<NamedPicture> MakeScreenPictures();
