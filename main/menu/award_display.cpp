// The award display of the career: the labels of an award (league, series
// and kind) in the upper box, and below them its model from the award bank,
// lit by a light set of its own.
//
// The model: a place award is the base with the medal of the place on it, a
// title award the base with the trophy of its league and kind. The award
// stands in front of the viewer at the middle of the screen, moved by the
// caller's offsets (metres, x right, y up) and scaled by its scale; at the
// menu's zoom one metre there is about 150 pixels at 1024x768. The place award turns
// in: a full turn that eases out on a cosine over the first pi seconds of
// the display time; the title award turns slowly with the menu clock.
#include "main/menu/award_display.hpp"

#include "base/core/broker.hpp"
#include "base/core/debug.hpp"
#include "base/core/matrix.hpp"
#include "base/core/scalar_math.hpp"
#include "base/core/types.hpp"
#include "base/draw/static_painter.hpp"
#include "base/gfx/engine.hpp"
#include "base/gfx/light.hpp"
#include "base/gfx/render_job.hpp"
#include "base/gfx/viewport.hpp"
#include "main/app/text_table.hpp"
#include "main/menu/gui/menu_gui.hpp"
#include "main/menu/menu.hpp"

#include <algorithm>

namespace {

constexpr int kLeagueNames = 200, kSeriesNames = 517;
constexpr int kOverallText = 522, kSpecialText = 523, kSeriesText = 524;
constexpr uint32_t kLabelStyle = 0xf000004;
constexpr float kLabelX = 90, kLabelW = 552, kLabelH = 115;

constexpr int kPlaceLights = 4, kTitleLights = 3;  // the light set slots
constexpr float kDepth = 5.4f;                     // metres in front of the viewer
constexpr float kPi = 3.14159265f;
constexpr float kTitleTurn = 0.0006f;  // radians per millisecond of the menu clock
constexpr uint32_t kTitlePeriod = 10472;  // ms of one title turn, 2 pi / kTitleTurn

// League, series (none for overall awards) and kind, one line each.
void DrawLabels(MenuGui& gui, int league, bool overall, bool special, int series)
{
  gui.Text(GetText(kLeagueNames + std::clamp(league, 0, 2)), kLabelX, 200, kLabelW, kLabelH, kLabelStyle);
  float kindY = 228;
  if (!overall) {
    gui.Text(GetText(kSeriesNames + std::clamp(series, 0, 3)), kLabelX, 228, kLabelW, kLabelH, kLabelStyle);
    kindY = 256;
  }
  int kind = overall ? kOverallText : special ? kSpecialText : kSeriesText;
  gui.Text(GetText(kind), kLabelX, kindY, kLabelW, kLabelH, kLabelStyle);
}

// One directional light from the front above, on a dim ambient.
sLightSet AwardLights()
{
  sLightSet lights{};
  lights.ambient = 0xff1a1a1a;
  lights.lightColours[0] = 0xffa6a6a6;
  lights.directions[0] = sFVector{0.4f, -0.6f, -0.7f};
  lights.Prepare();
  return lights;
}

int KindOf(bool overall, bool special)
{
  return overall ? 2 : special ? 1 : 0;
}

// The base and the model on it, turned about the vertical axis.
void PaintAward(const AwardModels& awards, sStaticPart* model, int lightSlot, float x, float y, float scale,
                float turn)
{
  if (!awards.bank || !sEng || !sEng->HasDevice())
    return;
  sEng->SetLightSet(lightSlot, AwardLights());
  sTransformSet transform;
  transform.Init();
  transform.SetFromViewport(sEng->GetCurrentView(), nullptr);
  sMatrix33 rotation;
  rotation.SetEuler(0, turn, 0);
  for (auto& row : rotation.m)
    for (float& v : row)
      v *= scale;
  transform.SetObject(rotation, sFVector{x, y, -kDepth});
  transform.UpdateModelView();
  for (sStaticPart* parts : {awards.base, model})
    if (parts)
      awards.bank->PaintPartsUnculled(&transform, parts, kLightSetSelector + uint32_t(lightSlot));
}

}  // namespace

void AwardModels::Load()
{
  Free();
  sSimpleObject* root = sBrokerInstance ? sBrokerInstance->LoadFile(AwardBank::kFile) : nullptr;
  if (!root || root->GetClass() != sClassCode::StaticPainter) {
    sRelease(root);
    sDPrintF("award bank \"%s\" not loaded: the awards show their labels only\n", AwardBank::kFile);
    return;
  }
  bank = static_cast<sStaticPainter*>(root);
  constexpr uint32_t kExact = 0xFFFFFFFFu;
  base = bank->TakeParts(AwardBank::kBaseKey, kExact);
  for (int league = 0; league < AwardBank::kLeagues; league++)
    for (int kind = 0; kind < AwardBank::kKinds; kind++)
      trophies[league][kind] = bank->TakeParts(AwardBank::TrophyKey(league, kind), kExact);
  for (int place = 0; place < AwardBank::kPlaces; place++)
    medals[place] = bank->TakeParts(AwardBank::MedalKey(place), kExact);
}

void AwardModels::Free()
{
  sRelease(bank);
  *this = AwardModels{};
}

void Menu::DrawPlaceAward(int league, bool special, int place, bool overall, int series, float dy, float dx,
                          float scale, bool labels)
{
  if (labels)
    DrawLabels(*gui, league, overall, special, series);
  float seconds = std::min(float(awardMs) * 0.001f, kPi);
  float turn = kPi * (1 + sFCos(seconds));  // one full turn at the start, 0 after pi seconds
  PaintAward(awards, awards.medals[std::clamp(place, 0, AwardBank::kPlaces - 1)], kPlaceLights, dx, dy, scale,
             turn);
}

void Menu::DrawTitleAward(int league, bool overall, bool special, int series, float x, float y, float scale,
                          bool labels)
{
  if (labels)
    DrawLabels(*gui, league, overall, special, series);
  sStaticPart* trophy = awards.trophies[std::clamp(league, 0, AwardBank::kLeagues - 1)][KindOf(overall, special)];
  PaintAward(awards, trophy, kTitleLights, x, y, scale, float(frameTime % kTitlePeriod) * kTitleTurn);
}
