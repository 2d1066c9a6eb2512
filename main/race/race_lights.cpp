// The race's lights of a frame, built from the level's colours and light
// direction: the skier's light follows the brightness at the skier.
#include "base/core/color.hpp"
#include "base/gfx/engine.hpp"
#include "main/race/camera.hpp"
#include "main/race/game.hpp"
#include "main/race/game_effect.hpp"
#include "main/race/level_data.hpp"

#include <algorithm>

namespace {

constexpr uint32_t kGrey = 0xFF999999;
// A night or dusk venue lights the skier with more of its own colour.
constexpr uint32_t kLitAdd = 0xFF202020;

sFVector Normalised(sFVector v)
{
  v.Normalize();
  return v;
}

}  // namespace

void Game::SetLights()
{
  if (!sEng)
    return;
  uint32_t b = uint32_t(std::clamp(gameEffect->LightAtSkier(), 0, 255));
  uint32_t brightness = 0xFF000000 | (b << 16) | (b << 8) | b;
  sLightSet skier = lights[0];
  skier.lightColours[0] = sColorMul2(skier.lightColours[0], brightness);
  skier.ambient = sColorMul2(skier.ambient, brightness);
  if (lighting[0] || lighting[1])
    skier.ambient = sColorAdd(skier.ambient, kLitAdd);
  skier.Prepare();
  sEng->SetLightSet(1, skier);

  sLightSet low = lights[0];
  sFVector& down = low.directions[0];
  down = Normalised({down.x, down.y * 0.7f - 0.3f, down.z});
  low.Prepare();
  sEng->SetLightSet(2, low);

  sLightSet view = lights[0];
  const sMatrix33& r = sRaceView.rotation;
  view.directions[0] = Normalised({r.m[0][0] + r.m[1][0] - r.m[2][0], r.m[0][1] + r.m[1][1] - r.m[2][1],
                                   r.m[0][2] + r.m[1][2] - r.m[2][2]});
  view.Prepare();
  sEng->SetLightSet(3, view);

  sLightSet grey = lights[0];
  grey.lightColours[0] = kGrey;
  grey.Prepare();
  sEng->SetLightSet(4, grey);
  const uint32_t second[3] = {0xFF0000FF, 0xFF00FF00, 0xFFFF0000};
  for (int i = 0; i < 3; i++) {
    sLightSet tinted = grey;
    tinted.lightColours[1] = second[i];
    tinted.directions[1] = Normalised({-grey.directions[0].x, -grey.directions[0].y, -grey.directions[0].z});
    tinted.Prepare();
    sEng->SetLightSet(8 + i, tinted);
  }
}
