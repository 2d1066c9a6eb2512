#include "main/show/course_dressing.hpp"

#include "base/core/debug.hpp"
#include "base/gfx/engine.hpp"
#include "base/gfx/texture.hpp"
#include "main/app/race_setup.hpp"
#include "main/race/game.hpp"
#include "main/race/landscape.hpp"
#include "main/race/landscape_material.hpp"
#include "main/race/level_data.hpp"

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
  LandscapeSetup setup;
  setup.flatShaded = race.detail[RaceSetup::kPostFxWord].i == 0;
  setup.quality = race.detail[RaceSetup::kLoadQualityWord].i;
  InitLandscape(game->landscape, game->level->material, setup);
}

void CourseDressing::InitLandscape(Landscape* landscape_, LandscapeMaterial* material, const LandscapeSetup& setup)
{
  sVERIFY(landscape_ && material && material->textures[0]);
  landscape = landscape_;
  material->flatShaded = setup.flatShaded ? 1 : 0;
  material->lightmapsOn = setup.flatShaded ? 0 : 1;
  material->wideSplit = setup.wideSplit ? 1 : 0;
  material->lightmapSize = setup.quality == 2 ? 2048 : setup.quality == 3 ? 4096 : 1024;
  material->originX = -float(landscape->Width() / 2) * landscape->Cell();
  material->originZ = -float(landscape->Depth() / 2) * landscape->Cell();
  material->gridWidth = landscape->Width();
  material->gridDepth = landscape->Depth();
  for (int i = 0; i < 2; i++) {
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
  if (landscape && view && sEng && sEng->HasDevice())
    landscape->Paint(*view);
}

void CourseDressing::Key(uint32_t) {}

void CourseDressing::Exit()
{
  game = nullptr;
  course = nullptr;
  landscape = nullptr;
}

void CourseDressing::PaintLandscape(const sViewport* view)
{
  if (!landscape || !view)
    return;
  landscape->SelectTiles(*view);
  landscape->DrawTiles();
}

void CourseDressing::OnDeviceRestored()
{
  lightmapDirty = 1;
  if (landscape)
    landscape->RenderLightmapsAgain();
}
