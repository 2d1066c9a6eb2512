#include "main/show/race_effect.hpp"

#include "base/gfx/engine.hpp"
#include "main/race/game.hpp"
#include "main/race/game_effect.hpp"
#include "main/race/level_data.hpp"
#include "main/race/skier_physics.hpp"

void Effect::Init(Game* game_, SkierPhysics* physics_)
{
  game = game_;
  physics = physics_;
  phase = -1;
  commentarySpeaking = 0;
  const LevelData& level = *game->level;
  tints = sDeriveSkyTints(level.lightColour.GetARGB(), level.ambientColour.GetARGB(),
                          game->lighting[0] || game->lighting[1]);
  // The effect bank's sprites 10 to 13 are not drawn yet: the spray's lists
  // draw untextured in their blends.
  sMaterial* const noSprites[SnowSpray::kLists] = {};
  spray.Init(noSprites, tints.ground);
}

void Effect::Reset() {}

void Effect::SetPhase(int phase_)
{
  phase = phase_;
}

void Effect::Calc(int, int)
{
  spray.Calc(*physics, float(game->gameEffect->LightAtSkier()) / 255.0f);
}

void Effect::PrePaint() {}

void Effect::Paint()
{
  // The race view is open: its camera, and the matrix from the world to it.
  sFMatrix camera, view;
  sEng->GetCameraMatrix(camera, 0);
  view.InvertOrtho(camera);
  spray.Paint(view, sFVector{camera.m[3][0], camera.m[3][1], camera.m[3][2]});
}

void Effect::Key(uint32_t) {}

void Effect::Exit()
{
  spray.Exit();
  game = nullptr;
  physics = nullptr;
}
