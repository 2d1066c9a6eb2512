/*
 * Paints the race landscape, dresses its tiles with the course's strips, fences and shadows, and
 * animates the start crew. Init reads the race and the level once: it sets up the landscape's
 * material, then the tile dressing, then the crew. From then on PaintLandscape renders lightmap
 * tiles, which is when the dressing gets drawn, while Paint queues the landscape itself and the
 * crew. Race, course, landscape and level mesh are borrowed pointers; the crew banks are owned.
 * Exit must run while the landscape still lives, because it writes to it.
 */
#include "main/show/course_dressing.hpp"

#include "base/core/broker.hpp"
#include "base/fx/fx_audience_effect.hpp"
#include "base/fx/fx_trees_effect.hpp"
#include "base/core/debug.hpp"
#include "base/core/memory.hpp"
#include "base/core/pack_archive.hpp"
#include "base/core/random.hpp"
#include "base/draw/bone_painter.hpp"
#include "base/draw/static_painter.hpp"
#include "base/gfx/viewport.hpp"
#include "platform/clock.hpp"
#include "base/core/types.hpp"
#include "base/draw/sprite_handler.hpp"
#include "base/gfx/material.hpp"
#include "base/gfx/render_job.hpp"
#include "base/gfx/engine.hpp"
#include "base/gfx/texture.hpp"
#include "main/app/race_setup.hpp"
#include "main/race/game.hpp"
#include "main/race/landscape.hpp"
#include "main/race/landscape_material.hpp"
#include "main/race/level_data.hpp"

#include <algorithm>
#include <cstring>

int LightmapsPerFrame(int phase, bool landscapeDetail)
{
  if (landscapeDetail)
    return 64;
  // The range test leans on the enum's order: a phase placed between RP_INTRO and RP_START would
  // count as still too.
  bool still = (phase >= RP_INTRO && phase <= RP_START) || phase == RP_FINISH || phase == RP_REPLAY;
  return still ? 32 : 2;
}

CourseDressing::~CourseDressing()
{
  Exit();
}

void CourseDressing::Init(Game* game_, Course* course_)
{
  game = game_;
  course = course_;
  lightmapDirty = 0;
  const RaceSetup& race = *game->setup;
  LandscapeMaterial* material = game->level->material;
  LandscapeSetup setup;
  setup.flatShaded = material->flatShaded;
  // With the post-processing option set the landscape has no lightmaps.
  setup.lightmapsOff = race.detail[RaceSetup::kPostFxWord].i != 0;
  setup.quality = race.detail[RaceSetup::kLoadQualityWord].i;
  // The game sprite bank's textures (none when the bank is missing).
  sTexture* sprites[TileDressing::kSprites] = {};
  const sSimpleObject* bank = game->borderSprites;
  if (bank && bank->GetClass() == sClassCode::SpriteHandler) {
    const sSpriteHandler* handler = static_cast<const sSpriteHandler*>(bank);
    // A bank of six sprites fills entries 0 to 5, so entry 6 stays null and the second detail
    // texture is left out.
    for (int i = 0; i < std::min(handler->SpriteCount(), TileDressing::kSprites); i++)
      if (const sMaterial* sprite = handler->Material(i))
        sprites[i] = sprite->textures[0];
  }
  // These references belong to the local setup. InitLandscape takes its own, so the loop after it
  // can give these back.
  for (int i = 0; i < 2; i++) {
    setup.detail[i] = sprites[kDetailSprites[i]];
    if (setup.detail[i])
      setup.detail[i]->AddRef();
  }
  InitLandscape(game->landscape, material, setup);
  for (sTexture* texture : setup.detail)
    sRelease(texture);
  DressingSetup dressing;
  dressing.course = course;
  dressing.freeStrips = game->level->freeStripCount;
  dressing.venue = game->venue;
  dressing.discipline = game->discipline;
  // The array ends with this function. TileDressing::Init hands the textures to its materials at
  // once, and the pointer must not be read later.
  dressing.sprites = sprites;
  dressing.spriteCount = TileDressing::kSprites;
  // Kept by pointer and read again for each tile, so both lists must live until Exit; null skips
  // their shadows.
  dressing.audience = game->audience ? &game->audience->Instances() : nullptr;
  dressing.trees = game->trees ? &game->trees->Instances() : nullptr;
  dressing.levelColour = game->level->ambientColour;
  InitDressing(game->landscape, dressing);
  InitStartCrew(game->LevelMesh());
}

void CourseDressing::InitDressing(Landscape* landscape_, const DressingSetup& setup)
{
  tiles.Init(setup);
  // A landscape of another class gives null here: the tiles are built but stay undrawn.
  dressed = dynamic_cast<CourseLandscape*>(landscape_);
  if (dressed)
    dressed->dressing = &tiles;
}

void CourseDressing::InitStartCrew(sStaticPainter* levelMesh)
{
  FreeStartCrew();
  char* text = LoadPackText(StartCrew::kFileName);
  if (!text)
    sFatal("could not load file <%s>", StartCrew::kFileName);
  sVERIFYMSG(std::strlen(text) < size_t(StartCrew::kMaxFileBytes), "startcrew.txt: too long");
  const char* fault = ReadStartCrew(text, crew);
  sFreeMem(text);
  if (fault)
    sFatal("%s", fault);
  for (int i = 0; i < crew.bankCount; i++) {
    sSimpleObject* bank = sBrokerInstance->LoadFile(crew.banks[i]);
    sVERIFYMSG(bank && bank->GetClass() == sClassCode::BonePainter, crew.banks[i]);
    crewBanks[i] = static_cast<sBonePainter*>(bank);
    // The crew stands in the light at the skier.
    crewBanks[i]->lightSelector = kLightSetSelector + 1;
  }
  crewMesh = levelMesh;
  // Without a level mesh there are no nodes. The nodes point to the mesh's parts, so the mesh must
  // stay alive until FreeStartCrew.
  for (const sStaticPart* part = levelMesh ? levelMesh->TakeParts(kCrewNodeKey, kCrewNodeMask) : nullptr; part;
       part = part->next) {
    sVERIFYMSG(crewNodeCount < kMaxCrewNodes, "startcrew: too many crew nodes in the level mesh");
    // With time and end both 0, the first paint finds the animation over and chooses one.
    crewNodes[crewNodeCount++] = {part, 0, 0, -1};
  }
  crewClock = platform::NowMs();
}

sBonePainter* CourseDressing::CrewBank(uint32_t key, int animation) const
{
  // A chosen animation leads through its object to the bank; an idle node falls back to the first
  // object with its key.
  if (animation >= 0)
    return crewBanks[crew.objects[crew.animations[animation].object].bank];
  for (int i = 0; i < crew.objectCount; i++)
    if (crew.objects[i].key == key)
      return crewBanks[crew.objects[i].bank];
  return nullptr;
}

void CourseDressing::PaintStartCrew(const sViewport* view)
{
  uint32_t now = platform::NowMs();
  // The unsigned difference survives the clock's wrap. After a pause of 5000 ms the crew moves on
  // by only 1000.
  int elapsed = std::clamp(int(now - crewClock), 0, 1000);
  crewClock = now;
  sTransformSet transform;
  transform.Init();
  transform.SetFromViewport(*view, nullptr);
  for (int i = 0; i < crewNodeCount; i++) {
    CrewNode& node = crewNodes[i];
    node.timeMs += elapsed;
    // The overshoot is dropped: at 1990 of 2000 a step of 33 gives 2023, and the next animation
    // begins at its own startMs. An idle node has its end at 0, so it asks for an animation again
    // at the next paint.
    if (node.timeMs >= node.endMs) {
      node.animation = ChooseCrewAnimation(crew, node.part->key, sRandom);
      const CrewAnimation* next = node.animation >= 0 ? &crew.animations[node.animation] : nullptr;
      node.timeMs = next ? next->startMs : 0;
      node.endMs = next ? next->endMs : 0;
    }
    sBonePainter* bank = CrewBank(node.part->key, node.animation);
    if (!bank)
      continue;
    // Nodes may share a bank, so each is posed just before its own paint.
    bank->Animate(node.timeMs, 0, node.timeMs, nullptr);
    const sFMatrix& at = crewMesh->Matrix(node.part->matrix);
    sMatrix33 rotation;
    sFVector position;
    at.Get(&rotation, &position);
    transform.SetObject(rotation, position);
    transform.UpdateModelView();
    bank->Paint(&transform, 0, 1, nullptr, -1);
  }
}

void CourseDressing::FreeStartCrew()
{
  for (sBonePainter*& bank : crewBanks)
    sRelease(bank);
  crew = StartCrew();
  crewMesh = nullptr;
  crewNodeCount = 0;
}

void CourseDressing::InitLandscape(Landscape* landscape_, LandscapeMaterial* material, const LandscapeSetup& setup)
{
  sVERIFY(landscape_ && material && material->textures[0]);
  landscape = landscape_;
  material->flatShaded = setup.flatShaded ? 1 : 0;
  material->lightmapsOn = setup.flatShaded || setup.lightmapsOff ? 0 : 1;
  material->wideSplit = setup.wideSplit ? 1 : 0;
  material->lightmapSize = setup.quality == 2 ? 2048 : setup.quality == 3 ? 4096 : 1024;
  // The grid is centred on the world's origin: 128 cells of 4 units begin at -256.
  material->originX = -float(landscape->Width() / 2) * landscape->Cell();
  material->originZ = -float(landscape->Depth() / 2) * landscape->Cell();
  material->gridWidth = landscape->Width();
  material->gridDepth = landscape->Depth();
  for (int i = 0; i < 2; i++) {
    // Taking the new reference before releasing the old one keeps the texture alive when both are
    // the same.
    if (setup.detail[i])
      setup.detail[i]->AddRef();
    sRelease(material->detailTextures[i]);
    material->detailTextures[i] = setup.detail[i];
  }
  material->detailParameters[0] = 48.0f;
  material->detailParameters[1] = 0.5f;
  landscape->ApplyMaterial(material);
  for (sTexture*& texture : material->detailTextures)
    sRelease(texture);
}

void CourseDressing::Reset() {}

void CourseDressing::Paint(const sViewport* view)
{
  // Without a device (a headless race) nothing is drawn.
  if (!view || !sEng || !sEng->HasDevice())
    return;
  if (landscape)
    landscape->Paint(*view);
  if (game && (game->phase == RP_INTRO || game->phase == RP_READY))
    PaintStartCrew(view);
}

void CourseDressing::Key(uint32_t) {}

void CourseDressing::Exit()
{
  FreeStartCrew();
  // Unlinked before the tiles are emptied, so the landscape holds no pointer to a dressing that is
  // gone. A repeated Exit finds null here.
  if (dressed)
    dressed->dressing = nullptr;
  dressed = nullptr;
  tiles.Exit();
  game = nullptr;
  course = nullptr;
  landscape = nullptr;
}

void CourseDressing::PaintLandscape(const sViewport* view)
{
  if (!landscape || !view)
    return;
  // A landscape bound through InitLandscape alone has no race and keeps the lightmap count it had.
  if (game)
    landscape->SetLightmapsPerFrame(
        LightmapsPerFrame(game->phase, game->setup->detail[RaceSetup::kLandscapeDetailWord].i != 0));
  landscape->SelectTiles(*view);
  landscape->DrawTiles();
}

void CourseDressing::OnDeviceRestored()
{
  lightmapDirty = 1;
  if (landscape)
    landscape->RenderLightmapsAgain();
}
