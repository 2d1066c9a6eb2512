// The race's FX manager: the level's effect placements and banks, the wind
// model and the effects the race keeps (audience, trees, path animations,
// display board, flags, bursts, sun glare) and the course border.
#include "base/core/debug.hpp"
#include "base/core/memory.hpp"
#include "base/core/random.hpp"
#include "base/core/rounding.hpp"
#include "base/core/types.hpp"
#include "base/draw/sprite_handler.hpp"
#include "base/fx/fx_man.hpp"
#include "base/fx/fx_audience_effect.hpp"
#include "base/fx/fx_burst_effect.hpp"
#include "base/fx/fx_flag_effect.hpp"
#include "base/fx/fx_placed_effects.hpp"
#include "base/fx/fx_display_board_effect.hpp"
#include "base/fx/fx_trees_effect.hpp"
#include "main/app/driver_record.hpp"
#include "main/app/game_app.hpp"
#include "main/app/race_setup.hpp"
#include "main/app/text_table.hpp"
#include "main/race/course_border_effect.hpp"
#include "main/race/game.hpp"
#include "main/race/level_data.hpp"

#include <algorithm>
#include <cstdio>

namespace {

// The fixed texts of the display board after the venue's name: text
// table entries 18 to 24.
constexpr int kFirstBoardText = 18;
// The order here sets the index in fxMeshes.
constexpr uint32_t kFxMeshes[3] = {0xF1500, 0xF1501, 0xF1502};
// The venue's name text.
constexpr int kVenueText = 462;

}  // namespace

// Needs level, course, setup, driver and borderSprites in place. InitEffects runs once, after the
// last AddEffect, and the point and mesh lookups follow it.
void Game::InitFx()
{
  fx = sNEW(FxMan);
  // The 8 extra bytes hold "_fx.scl" and the closing zero.
  char name[kLevelNameSize + 8];
  std::snprintf(name, sizeof name, "%s_fx.scl", levelName);
  fx->LoadPlacements(name);
  fx->LoadBoneMeshes("gfx/fx_man/fx_bone_pch.fin");

  lights[0].Init();
  lights[0].ambient = level->ambientColour.GetARGB();
  lights[0].lightColours[0] = level->lightColour.GetARGB();
  // The light's direction is the second row of the level matrix.
  lights[0].directions[0] = {level->levelMatrix.m[1][0], level->levelMatrix.m[1][1], level->levelMatrix.m[1][2]};
  lights[0].Prepare();
  // Copied after Prepare, so the second set needs no preparing of its own. The flags are built on
  // it, the other lit effects here on the first.
  lights[1] = lights[0];

  trees = sNEW(FxTreesEffect, &lights[0]);
  trees->textureDetail = 1;
  // A draw of 0..20 plus the condition value, divided by 33: a value of 50 and a draw of 10 give
  // 60 / 33, so kind 1. A sum of 120 would give 3, which the clamp holds at 2.
  float kind = (float(sRandom(21)) + setup->conditions.values[0]) * 0.030303031f;
  trees->kind = std::clamp(sFloorToInt(kind), 0, 2);
  // About half of the zero results are raised to 1.
  if (trees->kind == 0 && sRandom(100) < 50)
    trees->kind = 1;
  // 16.16 fixed point: 0.5 becomes 32768.
  trees->kept = sFloorToInt(setup->detail[kDetailFloatWord].f * 65536.0f);
  trees->lightSelector = 0x80000001;
  fx->LoadStaticMeshes("gfx/fx_man/fx_static_pch.fin", &lights[0]);
  fx->LoadSprites("gfx/fx_man/fx_sprite_pch.fin");
  fx->LoadSpritesRTT("gfx/fx_man/fx_spriteRTT_pch.fin");
  // The wind of the race's conditions: direction, strength, gustiness.
  const float* conditions = setup->conditions.values;
  fx->SetWind(conditions[3], conditions[4], conditions[5]);

  audience = sNEW(FxAudienceEffect, "gfx/fx_man/audience_animations.txt");
  audience->resolution = 2;
  audience->look = 0;
  audience->lookVector[0] = audience->lookVector[1] = 0.0f;
  audience->lookVector[2] = -1.0f;
  audience->lightSelector = 0x80000003;
  pathAnim = sNEW(FxPathAnimEffect);
  fx->AddEffect(pathAnim);
  fx->AddEffect(sNEW(FxMeshInstancesEffect));
  burst = sNEW(FxBurstEffect);
  fx->AddEffect(burst);
  // Stays null when either lighting entry is set, so code that uses it has to test it first.
  sunGlare = nullptr;
  if (!lighting[0] && !lighting[1]) {
    // The glare stands 2000 units from the middle node (20 of 41), against the light's direction.
    const CourseNode& middle = course->nodes[course->nodeCount / 2];
    const sFVector& down = lights[0].directions[0];
    float position[3] = {middle.position.x - 2000.0f * down.x, middle.position.y - 2000.0f * down.y,
                         middle.position.z - 2000.0f * down.z};
    sunGlare = sNEW(FxSunGlareEffect, position);
    sunGlare->strength = conditions[0] * 0.01f;
    fx->AddEffect(sunGlare);
  }
  fx->AddEffect(sNEW(FxLodMeshEffect));
  flags = sNEW(FxFlagEffect, &lights[1]);
  fx->AddEffect(flags);
  // Filled before the board is built on it: two names, the venue, then seven fixed texts in slots
  // 3 to 9.
  boardTexts[0] = driver->firstName;
  boardTexts[1] = driver->lastName;
  boardTexts[2] = GetText(kVenueText + venue);
  for (int i = 0; i < 7; i++)
    boardTexts[3 + i] = GetText(kFirstBoardText + i);
  // The board writes in the application's bold font.
  board = sNEW(FxDisplayBoardEffect, app ? app->Font(AF_ARIAL_BOLD) : nullptr, boardTexts, &lights[0]);
  fx->AddEffect(board);
  fx->AddEffect(audience);
  fx->AddEffect(trees);
  // The static_cast below checks nothing itself, so the class code is compared first.
  sVERIFY(borderSprites->GetClass() == sClassCode::SpriteHandler);
  fx->AddEffect(sNEW(CourseBorderEffect, static_cast<sSpriteHandler*>(borderSprites), course, level));
  fx->InitEffects();
  board->redraw = 1;
  // The points the race environment's course objects stand at.
  fxPointCount[0] = fx->FindPoints(0x3000, &fxPoints[0]);
  fxPointCount[1] = fx->FindPoints(0x3001, &fxPoints[1]);
  for (int i = 0; i < 3; i++) {
    // Index 0 is refused like one past the end.
    fxMeshes[i] = fx->GetMesh(kFxMeshes[i]);
    sVERIFYMSG(fxMeshes[i] > 0 && fxMeshes[i] < fx->MeshCount(), "game: an fx mesh is missing");
  }
}

// Only fx is deleted here; the effect pointers are cleared so that nothing reaches an effect
// through them afterwards.
void Game::ExitFx()
{
  if (!fx)
    return;
  fx->Clear();
  sDelete(fx);
  audience = nullptr;
  trees = nullptr;
  pathAnim = nullptr;
  board = nullptr;
  flags = nullptr;
  burst = nullptr;
  sunGlare = nullptr;
}

// Replaces the two name texts in place and asks the board to redraw; the other texts stay as
// InitFx set them. The venue's flag goes first, then the driver's.
void Game::ShowStarter()
{
  if (!fx)
    return;
  boardTexts[0] = driver->firstName;
  boardTexts[1] = driver->lastName;
  board->redraw = 1;
  flags->SetFlagPictures(FxFlagEffect::kNationFlags + RaceVenueLook(venue).nation,
                         FxFlagEffect::kNationFlags + driver->nation);
}
