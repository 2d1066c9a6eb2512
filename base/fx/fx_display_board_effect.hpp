#pragma once
// FxDisplayBoardEffect: up to eight cloth banners hung between two poles
// (placed transforms of group 0x1100), swaying in the wind. Each shows one
// of four text rows that the effect writes into a 256 x 256 target: the
// racer's name, the venue's name and fixed texts, in layouts chosen at
// random.

#include "base/core/matrix.hpp"
#include "base/fx/fx_effect.hpp"
#include "base/gfx/light.hpp"

#include <cstdint>

class mFont;
class sGeometry;
class sMaterial;
class sSpriteHandler;
class sTexture;

// One banner: six rows of 32 points between its two swaying poles.
struct FxBanner {
  static constexpr int kRows = 6, kColumns = 32;
  struct Point {
    sFVector position, velocity;
    float damping;
    float u, v;
  };

  // At the placed transform: the poles 2 units either side along its
  // first axis; 20 steps without wind.
  void Init(const sFMatrix& placed);
  // The poles sway by the counter, the rows' ends stay on them and the
  // inner points move in the wind, kept at most 0.125 from their
  // neighbours.
  void Step(const float wind[3], int ms);
  // The height of row r on the poles.
  static float RowHeight(int r);

  sFVector position;
  sMatrix33 orientation;
  sFVector ends[2];
  sMatrix33 sway[2];
  float speeds[2][3], amplitudes[2][3];
  Point points[kRows * kColumns];
  int counter = 0;  // ms
};

class FxDisplayBoardEffect : public FxEffect {
public:
  static constexpr uint32_t kId = 0x1100;
  static constexpr uint32_t kMeshId = 0xF1100;
  static constexpr int kBanners = 8;
  static constexpr int kTexts = 10;  // first and last name, venue, texts 18 to 24
  static constexpr int kTarget = 256;

  // The font (the board keeps a copy of its own), the race's ten text
  // pointers (read whenever the board is drawn) and a light template.
  FxDisplayBoardEffect(mFont* font, const char16_t* const* texts, const sLightSet* lightTemplate);
  ~FxDisplayBoardEffect() override;
  bool Init() override;
  void PrePaint() override;
  void Paint() override;
  void Calc(int ms) override;

  // The name a row shows first: the first name when it has more than two
  // characters, else the last; the other the reverse.
  static const char16_t* PreferredName(const char16_t* first, const char16_t* last);
  static const char16_t* OtherName(const char16_t* first, const char16_t* last);

  uint8_t redraw = 0;  // set by the race; the next PrePaint writes the texts and clears it
  int meshIndex = 0;
  int count = 0;
  int elapsed = 0;
  uint32_t lightSelector = 0x80000003;
  sTexture* Target() const { return target_; }

private:
  void WriteRow(sSpriteHandler& sprites, int row);
  void Line(const char16_t* text, float x, float y, uint32_t colour, bool centred);

  mFont* font_ = nullptr;
  const char16_t* const* texts_;
  sLightSet light_ = {};
  sTexture* target_ = nullptr;
  sGeometry* geometry_ = nullptr;
  sMaterial* material_ = nullptr;
  float fontScale_ = 1.0f;
  FxBanner banners_[kBanners];
};
