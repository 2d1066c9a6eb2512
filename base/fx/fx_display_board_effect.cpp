/*
 * Simulates cloth banners hung between pairs of swaying poles and draws them with texts written
 * into a shared texture. Init makes the texture and material and sets up a banner for each
 * placement; Calc steps the cloth in the wind. PrePaint writes four rows of text in random
 * layouts, once for each time redraw is set, and Paint builds the lit cloth grids, each showing
 * one of those rows, and draws the poles. The banners' points live in world space, so the cloth is
 * queued with an identity matrix.
 */
#include "base/fx/fx_display_board_effect.hpp"

#include "base/core/color.hpp"
#include "base/core/debug.hpp"
#include "base/core/format.hpp"
#include "base/core/memory.hpp"
#include "base/core/random.hpp"
#include "base/draw/font.hpp"
#include "base/draw/sprite_handler.hpp"
#include "base/fx/fx_flag_effect.hpp"
#include "base/fx/fx_man.hpp"
#include "base/gfx/engine.hpp"
#include "base/gfx/geometry.hpp"
#include "base/gfx/material.hpp"
#include "base/gfx/texture.hpp"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kRowHeight = 50.0f;
constexpr float kRowWidth = 200.0f;
constexpr float kCentre = 100.0f;
constexpr float kLineHeight = 16.0f;  // the font's height on the board
constexpr float kSpacing = 0.125f;    // the most a banner point stands from its neighbour
constexpr uint32_t kBlack = 0xFF000000, kRed = 0xFFFF0000, kVenueBlue = 0xFF0000CF;
// The sprite layer's 800 x 600 mapped onto 1024 x 768 pixels of the
// target: the board's 200 x 200 units fill its 256 x 256, four rows of 50.
constexpr float kMappedWidth = 1024.0f, kMappedHeight = 768.0f;

int Length(const char16_t* text)
{
  // A null text counts as empty.
  int n = 0;
  while (text && text[n])
    n++;
  return n;
}

// A point farther than the spacing from its neighbour is pulled toward it
// by the excess and slowed.
void Pull(FxBanner::Point& p, const FxBanner::Point& neighbour)
{
  sFVector d;
  d.SetSub(neighbour.position, p.position);
  float length = d.Length();
  // At a distance of 0.2 the point moves 0.075 and ends 0.125 away. Closer points are left alone,
  // so the cloth may bunch up but hardly stretches. The neighbour itself does not move.
  if (length > kSpacing) {
    p.position.AddScaled(d, (length - kSpacing) / length);
    p.velocity.Scale(0.999f);
  }
}

}  // namespace

float FxBanner::RowHeight(int r)
{
  // Row 0 is the top edge, 4 units above the pole's foot; each further row lies about 0.222 lower.
  return 4.0f - float(r) * 0.16666667f * 1.3333334f;
}

void FxBanner::Init(const sFMatrix& placed)
{
  orientation.SetFromMatrix(placed);
  position = {placed.m[3][0], placed.m[3][1], placed.m[3][2]};
  // The poles stand 2 units to either side of the placement, along its x axis.
  const sFVector across{orientation.m[0][0], orientation.m[0][1], orientation.m[0][2]};
  for (int k = 0; k < 2; k++) {
    ends[k] = position;
    ends[k].AddScaled(across, k ? 2.0f : -2.0f);
    sway[k].Identity();
    for (int a = 0; a < 3; a++) {
      // Radians per millisecond and radians: each axis swings by 0.1 to 0.2 with a period of about
      // 3.1 to 6.3 seconds.
      speeds[k][a] = 0.001f + sFRandom(0.001f);
      amplitudes[k][a] = 0.1f + sFRandom(0.1f);
    }
  }
  for (int r = 0; r < kRows; r++)
    for (int c = 0; c < kColumns; c++) {
      Point& p = points[r * kColumns + c];
      // Divided by the number of columns, the last column starts one step short of the second
      // pole; Step puts it there.
      float t = float(c) / float(kColumns);
      p.position = ends[0];
      p.position.AddScaled(across, 4.0f * t);
      p.position.y += RowHeight(r);
      p.velocity = {};
      p.damping = 0.9f + sFRandom(0.09f);
      p.u = float(c) * 0.032258064f;
      p.v = float(r) * 0.05f;
    }
  // A random start keeps the banners from swaying in time with each other.
  counter = sRandom(0x10000);
  // Twenty steps without wind or time let the cloth sag before it is first shown; the counter
  // stays as drawn.
  const float still[3] = {};
  for (int step = 0; step < 20; step++)
    Step(still, 0);
}

void FxBanner::Step(const float wind[3], int ms)
{
  counter += ms;
  for (int k = 0; k < 2; k++) {
    float angle[3];
    for (int a = 0; a < 3; a++)
      angle[a] = std::sin(float(counter) * speeds[k][a]) * amplitudes[k][a];
    sway[k].SetRotation(angle[0], angle[1], angle[2]);
  }
  // The wind is scaled down, and a small constant pull downward stands for the weight.
  const sFVector push{wind[0] * 0.0002f, wind[1] * 0.0002f - 0.00005f, wind[2] * 0.0002f};
  for (int r = 0; r < kRows; r++) {
    Point* row = &points[r * kColumns];
    for (int k = 0; k < 2; k++) {
      // The outer columns are pinned to the poles and must be placed before the pulls, which read
      // them. Each pole turns about its foot, so the top sways most: a tilt of 0.2 moves a height
      // of 4 by about 0.8.
      sFVector hang{0.0f, RowHeight(r), 0.0f};
      hang.Rotate(sway[k]);
      row[k ? kColumns - 1 : 0].position.SetSum(ends[k], hang);
    }
    for (int c = 1; c < kColumns - 1; c++) {
      Point& p = row[c];
      p.position.Add(p.velocity);
      p.velocity.Scale(p.damping);
      p.velocity.Add(push);
    }
    // Toward the neighbour on the first pole's side, then on the second's,
    // so that neither end of the row hangs slack.
    for (int c = 1; c < kColumns - 1; c++)
      Pull(row[c], row[c - 1]);
    // Each pass works on neighbours it has already moved, so a pull from a pole crosses the whole
    // row within one step.
    for (int c = kColumns - 2; c > 0; c--)
      Pull(row[c], row[c + 1]);
  }
}

// Works on its own clone of the font, since PrePaint changes the scale and screen rectangle. The
// texts are kept as a pointer and read when a row is written; the array must hold ten entries,
// three names and seven fixed texts.
FxDisplayBoardEffect::FxDisplayBoardEffect(mFont* font, const char16_t* const* texts, const sLightSet* lightTemplate)
    : font_(font ? font->Clone() : nullptr), texts_(texts), light_(FxClothLight(lightTemplate))
{
}

FxDisplayBoardEffect::~FxDisplayBoardEffect()
{
  sRelease(geometry_);
  sRelease(material_);
  sRelease(target_);
  sRelease(font_);
}

const char16_t* FxDisplayBoardEffect::PreferredName(const char16_t* first, const char16_t* last)
{
  // A first name of one or two characters, such as an initial, gives way to the last name. Either
  // may be null; Line then draws nothing.
  return Length(first) > 2 ? first : last;
}

const char16_t* FxDisplayBoardEffect::OtherName(const char16_t* first, const char16_t* last)
{
  return Length(last) > 2 ? last : first;
}

bool FxDisplayBoardEffect::Init()
{
  meshIndex = owner->GetMesh(kMeshId);
  if (meshIndex == 0)
    return false;
  geometry_ = sNEW(sGeometry);
  if (sEng && sEng->HasDevice()) {
    target_ = sNEW(sTexture);
    // A target that cannot be made is dropped: the material gets no texture and PrePaint writes
    // nothing.
    if (!target_->CreateRenderTarget(kTarget, kTarget, 1, TF_QUIET) || !target_->device)
      sRelease(target_);
  }
  material_ = sNEW(sMaterial);
  material_->shadingMode = 3;
  material_->drawPriority = 119;
  material_->flags = 0x4009;
  material_->texParam[0] = 260;
  if (target_)
    material_->SetTexture(0, target_);
  const sFMatrix* transforms = nullptr;
  count = owner->FindPlacements(kId, &transforms);
  // The banners are a fixed array, so the count is checked before it is filled.
  sVERIFYMSG(count <= kBanners, "FxDisplayBoardEffect: more than 8 boards placed");
  for (int i = 0; i < count; i++)
    banners_[i].Init(transforms[i]);
  return true;
}

void FxDisplayBoardEffect::Line(const char16_t* text, float x, float y, uint32_t colour, bool centred)
{
  if (!text)
    return;
  // Measured at the font's current scale, so the scale must be set before the call. A text 60 wide
  // centred on 100 starts at 70.
  if (centred)
    x -= font_->GetTextWidth(text) * 0.5f;
  font_->Print(x, y, text, colour);
}

// One row of 50 units at row x 50: a black frame (the target's clear
// colour, and sprite 0) with a white inside, two lines of text 9 and 27
// units below its top in one of six layouts.
void FxDisplayBoardEffect::WriteRow(sSpriteHandler& sprites, int row)
{
  const float top = float(row) * kRowHeight;
  sprites.DrawSprite(0, 0.0f, top, kRowWidth, top + kRowHeight, kBlack);
  sprites.DrawSprite(1, 4.0f, top + 4.0f, kRowWidth - 4.0f, top + kRowHeight - 4.0f, 0xFFFFFFFF);
  const char16_t* first = texts_[0];
  const char16_t* last = texts_[1];
  const char16_t* venue = texts_[2];
  const char16_t* const* fixed = texts_ + 3;  // texts 18 to 24
  const char16_t* preferred = PreferredName(first, last);
  font_->SetScale(fontScale_);
  // The name is measured at the normal scale first; wider than half the board, it shrinks to 0.8
  // along with the rest of the row.
  if (preferred && font_->GetTextWidth(preferred) > 100.0f)
    font_->SetScale(fontScale_ * 0.8f);
  const float line1 = top + 9.0f, line2 = top + 27.0f;
  switch (sRandom(6)) {
  case 0: {
    // Name, blank and fixed text are centred as one line: widths of 60, 5 and 35 start the name at
    // 50 and the text at 115.
    float name = preferred ? font_->GetTextWidth(preferred) : 0.0f;
    float x = kCentre - (name + font_->GetTextWidth(u" ") + (fixed[0] ? font_->GetTextWidth(fixed[0]) : 0.0f)) * 0.5f;
    Line(preferred, x, line1, kRed, false);
    Line(fixed[0], x + name + font_->GetTextWidth(u" "), line1, kBlack, false);
    Line(fixed[1], kCentre, line2, kBlack, true);
    break;
  }
  case 1: {
    const float mark = 30.0f;
    float scale = fontScale_ * 1.5f;
    font_->SetScale(scale);
    float i = font_->GetTextWidth(u"I");
    font_->SetScale(fontScale_);
    float name = preferred ? font_->GetTextWidth(preferred) : 0.0f;
    float x = kCentre - (i + mark + name + 8.0f) * 0.5f;
    font_->SetScale(scale);
    font_->Print(x, top + 12.0f, u"I", kBlack);
    font_->SetScale(fontScale_);
    sprites.DrawSprite(2, x + i + 4.0f, top + 10.0f, x + i + 4.0f + mark, top + 10.0f + mark, 0xAFFF0000);
    Line(preferred, x + i + mark + 8.0f, top + 18.0f, kBlack, false);
    break;
  }
  case 2:
    Line(venue, kCentre, line1, kVenueBlue, true);
    Line(fixed[2], kCentre, line2, kBlack, true);
    break;
  case 3:
    Line(fixed[3], kCentre, line1, kBlack, true);
    Line(venue, kCentre, line2, kVenueBlue, true);
    break;
  case 4: {
    char16_t full[256];
    sSPrintFW(full, 256, u"%s %s", first ? first : u"", last ? last : u"");
    // A full name wider than the board is replaced by a single one, the last name where it is long
    // enough.
    const char16_t* shown = font_->GetTextWidth(full) > kRowWidth ? OtherName(first, last) : full;
    Line(shown, kCentre, line1, kRed, true);
    Line(fixed[4], kCentre, line2, kBlack, true);
    break;
  }
  default: {
    // The two lines are staggered: the first is centred on 60, left of the middle, the second on
    // 140.
    float text = fixed[5] ? font_->GetTextWidth(fixed[5]) : 0.0f;
    float gap = font_->GetTextWidth(u" ");
    float x = 60.0f - (text + gap + (preferred ? font_->GetTextWidth(preferred) : 0.0f)) * 0.5f;
    Line(fixed[5], x, line1, kBlack, false);
    Line(preferred, x + text + gap, line1, kRed, false);
    Line(fixed[6], 140.0f, line2, kBlack, true);
    break;
  }
  }
}

void FxDisplayBoardEffect::PrePaint()
{
  sSpriteHandler* sprites = owner->SpritesRTT();
  // Redraw is cleared at the very end, so a frame that returns early leaves it set and the next
  // one tries again.
  if (!redraw || !font_ || !texts_ || !sprites || !target_)
    return;
  sprites->SetScreenRect(0.0f, 0.0f, kMappedWidth, kMappedHeight);
  font_->SetScreenRect(0.0f, 0.0f, kMappedWidth, kMappedHeight);
  // The height must be read at scale 1 to give the factor for 16 units: a font 32 high gets 0.5.
  font_->SetScale(1.0f);
  fontScale_ = kLineHeight / std::max(font_->GetHeight(), 1.0f);
  sViewport view;
  view.Init();
  view.clearColour = kBlack;
  view.clearFlags = 3;
  if (!sEng->BeginView(view, target_, nullptr))
    return;
  for (int row = 0; row < 4; row++)
    WriteRow(*sprites, row);
  // The sprites go out before the font, so the texts land on top of the white boards.
  sprites->Flush(false);
  font_->FlushSFont(false);
  sEng->EndView();
  redraw = 0;
}

// Banner i shows row i mod 4 of the target.
void FxDisplayBoardEffect::Paint()
{
  if (!sEng || count == 0)
    return;
  // Banners edge-on to the light keep half of it, so that their texts stay
  // readable.
  uint32_t lit = light_.lightColours[0] | 0xFF000000;
  uint32_t dark = sColorBlend(lit, light_.ambient | 0xFF000000, 128);
  geometry_->Begin();
  for (int i = 0; i < count; i++) {
    const FxBanner& banner = banners_[i];
    FxClothVertex vertices[FxBanner::kRows * FxBanner::kColumns];
    for (int r = 0; r < FxBanner::kRows; r++)
      for (int c = 0; c < FxBanner::kColumns; c++) {
        int k = r * FxBanner::kColumns + c;
        const FxBanner::Point& p = banner.points[k];
        sFVector along, down, normal;
        // The normal comes from the neighbours on both sides; at an edge the point stands in for
        // the missing one.
        along.SetSub(banner.points[c + 1 < FxBanner::kColumns ? k + 1 : k].position,
                     banner.points[c > 0 ? k - 1 : k].position);
        down.SetSub(banner.points[r + 1 < FxBanner::kRows ? k + FxBanner::kColumns : k].position,
                    banner.points[r > 0 ? k - FxBanner::kColumns : k].position);
        normal.SetCross(along, down);
        if (normal.Dot(normal) > 1e-12f)
          normal.Normalize();
        // A quarter of the texture belongs to each row: banner 5 starts at v 0.25 and shows the
        // same texts as banner 1.
        vertices[k] = {p.position.x, p.position.y, p.position.z, FxClothShade(dark, lit, normal, light_.directions[0]),
                       p.u, p.v + float(i % 4) * 0.25f};
      }
    geometry_->AddGrid24(vertices, FxBanner::kColumns, FxBanner::kRows, FxBanner::kColumns);
    for (const sFVector& end : banner.ends) {
      sFMatrix pole;
      pole.Set(banner.orientation, end);
      owner->DrawMesh(meshIndex, &pole, lightSelector, 0.0f, -1);
    }
  }
  geometry_->End();
  sFMatrix identity;
  identity.Identity();
  sEng->AddJob(geometry_, material_, &identity);
}

void FxDisplayBoardEffect::Calc(int ms)
{
  // The milliseconds move the poles' sway; the cloth takes one step a call however long the frame
  // was.
  for (int i = 0; i < count; i++)
    banners_[i].Step(owner->Wind().wind, ms);
  elapsed += ms;
}
