/*
 * Keeps the snow, fog, shadows, tracks, course objects and TV commentary around the skier going
 * for one race. Init loads the sprite bank and hands its materials to the spray, the shadow, the
 * tracks and the weather. From then on SetPhase keeps the phase and its clock, and Calc moves the
 * parts on by a tick. PrePaint sets the view's fog, light set 11 and the shadow's target, which
 * Paint then draws with, so PrePaint has to come first in a frame. The parts hold materials
 * borrowed from the bank, so Exit closes them before releasing it.
 */
#include "main/show/race_effect.hpp"

#include "base/core/broker.hpp"
#include "base/core/debug.hpp"
#include "base/core/matrix_rows.hpp"
#include "base/core/memory.hpp"
#include "base/core/pack_archive.hpp"
#include "base/core/types.hpp"
#include "base/draw/sprite_handler.hpp"
#include "base/draw/static_painter.hpp"
#include "base/fx/fx_man.hpp"
#include "base/gfx/engine.hpp"
#include "base/gfx/gs_material.hpp"
#include "base/gfx/light.hpp"
#include "base/gfx/material.hpp"
#include "base/gfx/material_states.hpp"
#include "base/gfx/render_job.hpp"
#include "base/gfx/viewport.hpp"
#include "main/app/race_setup.hpp"
#include "main/race/camera.hpp"
#include "main/race/game.hpp"
#include "main/race/game_effect.hpp"
#include "main/race/level_data.hpp"
#include "main/race/skier_physics.hpp"

#include <algorithm>
#include <string>

void Effect::Init(Game* game_, SkierPhysics* physics_)
{
  game = game_;
  physics = physics_;
  phase = -1;
  phaseMs = 0;
  commentarySpeaking = 0;
  const LevelData& level = *game->level;
  tints = sDeriveSkyTints(level.lightColour.GetARGB(), level.ambientColour.GetARGB(),
                          game->lighting[0] || game->lighting[1]);
  sSimpleObject* bank = sBrokerInstance->LoadFile(kSpriteBank);
  // The class is tested before the cast below, because static_cast checks nothing itself.
  sVERIFYMSG(bank && bank->GetClass() == sClassCode::SpriteHandler, "the effect sprites are missing");
  sprites = static_cast<sSpriteHandler*>(bank);
  SetUpSprites();
  sMaterial* lists[SnowSpray::kLists];
  for (int i = 0; i < SnowSpray::kLists; i++)
    lists[i] = sprites->Material(kListSprites[i]);
  spray.Init(lists, tints.ground);
  const float* conditions = game->setup->conditions.values;
  shadow.Init(sprites->Material(kShadowSprite));
  // Without a render target the shadow pass is skipped.
  shadowPass.Init(game->setup->detail[RaceSetup::kLoadQualityWord].i >= 2);
  tracks.Init(sprites->Material(kTrackSprite));
  weather.Init(conditions[0], conditions[1], sprites->Material(kWeatherSprite));
  // conditions[0] is the fog value and conditions[1] the temperature. The weather's fog is worked
  // out once, here; Calc changes shownFog only, so the mist's thickening never builds up in fog.
  fog = shownFog = FogForWeather(conditions[0]);
  ApplyFog(fog, sRaceView);
  FogLevelMesh();
  const sFMatrix* placements = nullptr;
  const int placed = game->fx->FindPlacements(FxMeshGroup::kId, &placements);
  const LevelData* terrain = game->level;
  mist.Init({placements, size_t(placed)}, [terrain](const sFVector& p) { return terrain->HeightAt(p); });
  LoadCourseObjects();
  strips.Init(*game->course, game->slalom != 0, *game->landscape, game->borderSprites);
  commentary.Init(game);
}

void Effect::LoadCourseObjects()
{
  // Emptied first, so that each early return below leaves no objects of an earlier race behind.
  courseObjects = CourseObjects();
  const std::string list = std::string(game->levelName) + ".dat";
  if (const char* fault = objectPainter.LoadMaterials(list.c_str())) {
    sDPrintF("%s: %s, the race runs without course objects\n", list.c_str(), fault);
    return;
  }
  const std::string name = std::string(game->levelName) + ".obs";
  int size = 0;
  void* data = PackFileExists(name.c_str()) ? LoadPackFile(name.c_str(), &size) : nullptr;
  if (!data) {
    sDPrintF("%s: missing, the race runs without course objects\n", name.c_str());
    return;
  }
  const char* fault =
      courseObjects.Read(static_cast<const uint8_t*>(data), size_t(size), game->course->nodeCount, game->slalom);
  // The buffer goes whether or not Read succeeded, and before the messages: neither the fault text
  // nor courseObjects may point into it.
  sFreeMem(data);
  if (fault)
    sDPrintF("%s: %s, the race runs without course objects\n", name.c_str(), fault);
  else if (courseObjects.dropped)
    sDPrintF("%s: %d faulty course objects left out\n", name.c_str(), courseObjects.dropped);
}

void Effect::FogLevelMesh()
{
  sStaticPainter* mesh = game->LevelMesh();
  for (int i = 0; mesh && i < mesh->PartCount(); i++) {
    sMaterial* material = mesh->Part(i).material;
    // Parts may share a material; the flag test then makes the second part skip it. The flag is
    // set before the device state is dropped.
    if (material && !(material->flags & MF_FOG)) {
      material->flags |= MF_FOG;
      material->ReleaseDeviceState();
    }
  }
}

void Effect::SetUpSprites()
{
  // Material flags, texture layer word and draw order by sprite: the
  // shadows (0 to 3), the effect pictures (5 to 8) and the snow (10 to 13);
  // every other sprite keeps the common order 21.
  struct Setting {
    uint32_t flags, layer;
    int order;
  };
  constexpr Setting kCommon{16474, 768, 21};
  constexpr Setting kSettings[kSprites] = {
      {16729, 770, 52}, {16474, 770, 51}, {16729, 770, 52}, {16721, 770, 4},  kCommon,
      {16474, 768, 65}, {16474, 768, 65}, {16474, 768, 65}, {16474, 768, 65}, kCommon,
      {16729, 770, 65}, {16729, 770, 65}, {16474, 768, 65}, kCommon,
  };
  sVERIFY(sprites->SpriteCount() >= kSprites);
  for (int i = 0; i < kSprites; i++) {
    sMaterial* material = sprites->Material(i);
    sVERIFY(material);
    material->flags = kSettings[i].flags;
    material->texParam[0] = kSettings[i].layer;
    material->drawPriority = kSettings[i].order;
    // Builds the record before the next line sets a bit in it; the flags, layer word and order
    // above have to be in place by then.
    material->BuildGSMtrl(true);
    material->gsRecord->flags[0] |= 0x2000000;
    material->ReleaseDeviceState();
  }
}

// Restarts the clock alone: the phase, the tracks and the commentary's flags stay as they are.
void Effect::Reset()
{
  phaseMs = 0;
}

void Effect::SetPhase(int phase_)
{
  phase = phase_;
  // The other phases let the clock run on. Start thus continues Ready's time: 1600 ms in Ready and
  // 1000 ms in Start make 2600, past the commentary's 2500 ms delay. The reset also has to precede
  // the commentary's SetPhase, which in the Replay phase speaks at once and stores the clock with
  // the topic.
  if (phase == RP_READY || phase == RP_COUNTDOWN || phase == RP_REPLAY || phase == RP_PASS_RESULTS ||
      phase == RP_FINAL_RESULTS)
    phaseMs = 0;
  // The run and its replay each lay their own tracks.
  if (phase == RP_READY || phase == RP_RUNNING || phase == RP_REPLAY)
    tracks.Clear();
  commentary.SetPhase(phase);
}

void Effect::Calc(int, int tick)
{
  // The race hands on its tick's start time first: the air's clock moves
  // by the tick's length.
  weather.Calc(tick);
  const SkiState* skis = physics->skis;
  // One ski with contact above 0 is enough for the tracks to count as touching the snow.
  tracks.Record(skis[0].position, skis[1].position, physics->position,
                skis[0].contact > 0.0f || skis[1].contact > 0.0f);
  spray.Calc(*physics, float(game->gameEffect->LightAtSkier()) / 255.0f);
  // The mist thickens while the skier runs.
  mist.Calc(physics->position);
  // Outside the running phase the view goes straight back to the weather's fog, even if the skier
  // stands in the mist.
  shownFog = phase == RP_RUNNING ? mist.Faded(fog) : fog;
  phaseMs += tick;
  commentarySpeaking = commentary.Speaking();
}

void Effect::PrePaint()
{
  ApplyFog(shownFog, sRaceView);
  SetFogLights();
  if (shadowPass.Ready() && physics->model) {
    const sFVector skis = physics->SkiMidpoint(false);
    // Called for the normal it leaves in the level: PaintShadow later passes level->normal to the
    // shadow pass, which tilts its quad to the slope with it.
    game->level->CalcNormal(skis);
    shadowPass.Render(skis, SkierShadow::kLight,
                      [this](const sViewport& view, const sFMatrix& cast, sMaterial* material) {
                        physics->PaintModel(view, &cast, material);
                      });
  }
}

void Effect::SetFogLights()
{
  // The level's light with the fog's tint as its ambient grey, never
  // darker than the level's own ambient.
  sLightSet lights = game->lights[0];
  const uint32_t tint = uint32_t(std::clamp(shownFog.tint, 0, 255));
  uint32_t ambient = 0xFF000000u;
  // Takes the larger value channel by channel: ambient 0x203040 with tint 0x30 gives 0xFF303040.
  // This works on a copy of the level's lights; written back, the ambient could only rise from
  // frame to frame and would stay bright after the mist.
  for (int shift = 0; shift < 24; shift += 8)
    ambient |= std::max(lights.ambient >> shift & 0xFF, tint) << shift;
  lights.ambient = ambient;
  lights.Prepare();
  sEng->SetLightSet(kFogLights, lights);
}

void Effect::Paint()
{
  // The race view is open: its camera, and the matrix from the world to it.
  sFMatrix camera, view;
  sEng->GetCameraMatrix(camera, 0);
  // Turns the camera's matrix, which places it in the world, into the one from world to camera.
  // Row 3 of the camera's own matrix is its position, used below.
  view.InvertOrtho(camera);
  PaintShadow(view);
  tracks.Paint();
  weather.Paint(camera);
  spray.Paint(view, sFVector{camera.m[3][0], camera.m[3][1], camera.m[3][2]});
  objectPainter.Paint(courseObjects, *game->course, *game->fx, game->fxMeshes, sRaceView,
                      kLightSetSelector + kFogLights);
  strips.Paint(sFVector{camera.m[3][0], camera.m[3][1], camera.m[3][2]});
  // The triggers run per painted frame, not per tick. The running comments also clear the game's
  // gate flags and the tracker's event flag once they have dealt with them.
  commentary.Paint();
}

void Effect::PaintShadow(const sFMatrix& view)
{
  const sFVector middle = physics->SkiMidpoint(false);
  const float light = float(game->gameEffect->LightAtSkier()) / 255.0f;
  // One spot serves both shadows, so they agree in place and darkness. Without a render target the
  // first call draws nothing and the sprite shadow remains.
  const ShadowSpot spot = ShadowUnder(middle, game->level->HeightAt(middle), light);
  shadowPass.Paint(spot, game->level->normal);
  shadow.Paint(view, spot, sMatrixRow<sFVector>(physics->orientation, 0));
}

void Effect::Key(uint32_t) {}

void Effect::Exit()
{
  spray.Exit();
  weather.Exit();
  shadow.Exit();
  shadowPass.Exit();
  tracks.Exit();
  objectPainter.Exit();
  courseObjects = CourseObjects();
  strips.Exit();
  // Drops the commentary's own pointer to the game, after which its SetPhase and Paint do nothing.
  commentary.Exit();
  sRelease(sprites);
  game = nullptr;
  physics = nullptr;
}
