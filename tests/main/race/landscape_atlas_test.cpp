// The landscape's lightmap atlas: which requested tile gets which cell and
// when a cell is taken again, that a rendered cell shows on the drawn
// terrain, the re-render after a device reset, flat shading without atlas,
// the cell keeping the lightmap's orientation, and the generated lightmaps
// lighting a slope that faces the sun.
#include "main/race/landscape.hpp"

#include "base/core/memory.hpp"
#include "base/gfx/bitmap.hpp"
#include "base/gfx/texture.hpp"
#include "base/gfx/viewport.hpp"
#include "base/sys/platform_state.hpp"
#include "main/race/landscape_material.hpp"
#include "main/show/course_dressing.hpp"
#include "tests/base/gfx/gfx_fixture.hpp"
#include "tests/support/harness.hpp"
#include "tools/content/level_generator.hpp"

#include <cstdlib>
#include <memory>
#include <set>
#include <tuple>
#include <vector>

namespace {

constexpr int kScreenW = 320, kScreenH = 240;
constexpr uint32_t kLightmapColour = 0x4080C0;

// A landscape of width x depth cells with heights from `height` (grid
// units) and the shading bytes a and b at every vertex, by default full
// shade; every tile at every level.
template <class F>
void Build(Landscape& land, int width, int depth, F height, uint8_t a = 0, uint8_t b = 0)
{
  land.Create(width, depth, 2.0f);
  land.BuildTiles(nullptr);
  for (int z = 0; z <= depth; z++)
    for (int x = 0; x <= width; x++) {
      Landscape::GridVertex& v = land.Vertices()[z * (width + 1) + x];
      v.height = height(x, z);
      // Shade 255 - a - b: at 0 the vertex colour leaves the texture as it is.
      v.a = a;
      v.b = b;
    }
  land.FillTiles(0, 0, width, depth);
  land.FreeVertices();
}

// Channel by channel a x b / 255.
uint32_t Modulate(uint32_t a, uint32_t b)
{
  uint32_t out = 0;
  for (int shift : {0, 8, 16})
    out |= ((a >> shift & 0xFF) * (b >> shift & 0xFF) / 255) << shift;
  return out;
}

sBitmap* Plain(int side, uint32_t colour)
{
  sBitmap* bitmap = sNEW(sBitmap);
  bitmap->Create(BK_ARGB8888, side, side, 1);
  auto* pixels = reinterpret_cast<uint32_t*>(bitmap->pixels);
  for (int i = 0; i < side * side; i++)
    pixels[i] = 0xFF000000u | colour;
  return bitmap;
}

// Straight down from `height` above (x, z), image right along +x.
sViewport Down(float x, float z, float height)
{
  sViewport view;
  view.Init();
  view.rotation.m[0][0] = 1, view.rotation.m[0][1] = 0, view.rotation.m[0][2] = 0;
  view.rotation.m[1][0] = 0, view.rotation.m[1][1] = 0, view.rotation.m[1][2] = -1;
  view.rotation.m[2][0] = 0, view.rotation.m[2][1] = 1, view.rotation.m[2][2] = 0;
  view.position = sFVector{x, height, z};
  view.nearPlane = 1.0f;
  view.farPlane = 10000.0f;
  view.zoomX = view.zoomY = 1.0f;
  view.clearColour = 0xFF000000;
  return view;
}

using TileKey = std::tuple<int, int, int>;

TileKey KeyOf(const Landscape::LightmapRequest& r)
{
  return {r.level, r.tx, r.tz};
}

TileKey KeyOf(const Landscape::AtlasSlot& s)
{
  return {s.level, s.tx, s.tz};
}

// The request the atlas takes next: the highest priority, the last of
// equals, among those without a cell.
int NextRequest(const Landscape& land, bool emptyAtlas = false)
{
  int best = -1;
  for (int i = 0; i < land.LightmapRequestCount(); i++) {
    const Landscape::LightmapRequest& r = land.LightmapRequestAt(i);
    if ((best < 0 || r.priority >= land.LightmapRequestAt(best).priority) &&
        (emptyAtlas || land.SlotOf(r.level, r.tx, r.tz) < 0))
      best = i;
  }
  return best;
}

class LandscapeAtlas : public GfxTest {
protected:
  LandscapeAtlas() { openInSetUp = false; }

  void SetUp() override
  {
    GfxTest::SetUp();
    Open(kScreenW, kScreenH, WF_DIRECT3D);
    material_ = sNEW(LandscapeMaterial);
    white_ = sNEW(sTexture);
    white_->source = Plain(8, 0xFFFFFF);
    material_->SetTexture(0, white_);
    for (int half = 0; half < 2; half++) {
      sBitmap* lightmap = Plain(16, kLightmapColour);
      material_->SetLightmap(half, lightmap);
      lightmap->Release();
    }
  }
  void TearDown() override
  {
    land_.reset();
    sRelease(material_);
    sRelease(white_);
    GfxTest::TearDown();
  }

  // The lightmap pass and the drawn landscape in one frame.
  void DrawFrame(const sViewport& view, bool lightmaps = true)
  {
    land_->SelectTiles(view);
    if (lightmaps)
      land_->DrawTiles();
    engine.BeginView(view, nullptr, nullptr);
    land_->Paint(view);
    engine.EndView();
    engine.EndFrame();
    Shoot();
  }

  // The screen pixel of a world point in the view.
  uint32_t PixelAt(const sViewport& view, const sFVector& point)
  {
    sTransformSet transforms;
    transforms.Init();
    transforms.SetFromViewport(view, nullptr);
    transforms.UpdateModelView();
    sFVector screen;
    EXPECT_TRUE(transforms.Project(point, screen));
    return Pixel(int(screen.x * float(shotWidth)), int(screen.y * float(shotHeight)));
  }

  sFVector TileCentre(const TileKey& key) const
  {
    auto [level, tx, tz] = key;
    float size = land_->Cell() * float(Landscape::kTileCells << level);
    return sFVector{land_->OriginX() + size * (float(tx) + 0.5f), 0.0f, land_->OriginZ() + size * (float(tz) + 0.5f)};
  }

  std::unique_ptr<Landscape> land_ = std::make_unique<Landscape>();
  LandscapeMaterial* material_ = nullptr;
  sTexture* white_ = nullptr;
};

// Each frame the request of highest priority without a cell takes the
// highest-numbered cell not used in the frame; cells of tiles the frame
// still asks for stay, the others are taken again from the top.
TEST_F(LandscapeAtlas, RequestsTakeTheHighestCellNotUsedThisFrame)
{
  Build(*land_, 512, 256, [](int, int) { return 0; });
  land_->ApplyMaterial(material_);
  ASSERT_NE(land_->Atlas(), nullptr);
  land_->SetLightmapsPerFrame(1);
  sViewport view = Down(-200.0f, -60.0f, 300.0f);

  land_->SelectTiles(view);
  ASSERT_GT(land_->LightmapRequestCount(), 3);
  TileKey first = KeyOf(land_->LightmapRequestAt(NextRequest(*land_)));
  land_->DrawTiles();
  EXPECT_EQ(KeyOf(land_->Slot(Landscape::kAtlasSlots - 1)), first);
  for (int i = 0; i < Landscape::kAtlasSlots - 1; i++)
    EXPECT_EQ(land_->Slot(i).level, -1) << i;
  engine.EndFrame();

  land_->SelectTiles(view);
  TileKey second = KeyOf(land_->LightmapRequestAt(NextRequest(*land_)));
  EXPECT_NE(second, first);
  land_->DrawTiles();
  EXPECT_EQ(KeyOf(land_->Slot(62)), first) << "still asked for: kept";
  EXPECT_EQ(KeyOf(land_->Slot(61)), second);
  engine.EndFrame();

  // All of this view's requests get cells, the white cell stays free.
  land_->SetLightmapsPerFrame(64);
  land_->SelectTiles(view);
  int requests = land_->LightmapRequestCount();
  land_->DrawTiles();
  engine.EndFrame();
  std::set<TileKey> held;
  for (int i = 0; i < Landscape::kAtlasSlots; i++)
    if (land_->Slot(i).level >= 0)
      held.insert(KeyOf(land_->Slot(i)));
  EXPECT_EQ(int(held.size()), requests);
  EXPECT_EQ(land_->SlotOf(std::get<0>(first), std::get<1>(first), std::get<2>(first)), 62);

  // Elsewhere: the new tile takes the highest cell this frame does not use.
  land_->SetLightmapsPerFrame(1);
  sViewport far = Down(200.0f, 60.0f, 300.0f);
  land_->SelectTiles(far);
  std::set<TileKey> asked;
  for (int i = 0; i < land_->LightmapRequestCount(); i++)
    asked.insert(KeyOf(land_->LightmapRequestAt(i)));
  int expected = Landscape::kAtlasSlots - 1;
  while (expected >= 0 && land_->Slot(expected).level >= 0 && asked.count(KeyOf(land_->Slot(expected))))
    expected--;
  ASSERT_GE(expected, 0);
  int next = NextRequest(*land_);
  ASSERT_GE(next, 0);
  TileKey incoming = KeyOf(land_->LightmapRequestAt(next));
  land_->DrawTiles();
  EXPECT_EQ(KeyOf(land_->Slot(expected)), incoming);
  engine.EndFrame();
}

// A rendered cell shows on its tile: the tile with a lightmap is drawn in
// the lightmap's colour, a tile without one in the texture's own (the white
// cell).
TEST_F(LandscapeAtlas, ARenderedCellShowsOnItsTile)
{
  Build(*land_, 512, 256, [](int, int) { return 0; });
  land_->ApplyMaterial(material_);
  land_->SetLightmapsPerFrame(1);
  sViewport view = Down(-200.0f, -60.0f, 300.0f);
  DrawFrame(view);
  const Landscape::AtlasSlot& lit = land_->Slot(Landscape::kAtlasSlots - 1);
  ASSERT_GE(lit.level, 0);
  // Close above it: the tile in the middle in the lightmap's colour, the
  // tiles left and right of it white.
  sFVector centre = TileCentre(KeyOf(lit));
  DrawFrame(Down(centre.x, centre.z, 30.0f), false);
  EXPECT_TRUE(NearColour(Pixel(shotWidth / 2, shotHeight / 2), kLightmapColour, 8));
  EXPECT_TRUE(NearColour(Pixel(4, shotHeight / 2), 0xFFFFFF, 8));
  EXPECT_TRUE(NearColour(Pixel(shotWidth - 4, shotHeight / 2), 0xFFFFFF, 8));
}

// The second texture (the steep ground's) shows in its share of the
// vertices, which the shading bytes' weight gives, under the lightmap as
// the first does: on a lit tile and on the tiles beside it.
TEST_F(LandscapeAtlas, TheSecondTextureShowsInTheSteepGroundsShare)
{
  sTexture* yellow = sNEW(sTexture);
  yellow->source = Plain(8, 0xFFFF00);
  material_->SetTexture(1, yellow);
  yellow->Release();
  struct Case {
    const char* name;
    uint8_t a, b;
    uint32_t texture;  // what the two textures give
  } cases[] = {
      {"flat: the first texture", 0, 4, 0xFFFFFF},
      {"steep: the second texture", 4, 0, 0xFFFF00},
      {"between: half of each", 2, 2, 0xFFFF80},
  };
  // Shade 251 of the material's colour 0x7F.
  constexpr uint32_t kVertex = 0xF9F9F9;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    land_ = std::make_unique<Landscape>();
    Build(*land_, 512, 256, [](int, int) { return 0; }, c.a, c.b);
    land_->ApplyMaterial(material_);
    land_->SetLightmapsPerFrame(1);
    DrawFrame(Down(-200.0f, -60.0f, 300.0f));
    const Landscape::AtlasSlot& lit = land_->Slot(Landscape::kAtlasSlots - 1);
    ASSERT_GE(lit.level, 0);
    sFVector centre = TileCentre(KeyOf(lit));
    DrawFrame(Down(centre.x, centre.z, 30.0f), false);
    uint32_t shaded = Modulate(c.texture, kVertex);
    EXPECT_TRUE(NearColour(Pixel(shotWidth / 2, shotHeight / 2), Modulate(shaded, kLightmapColour), 4))
        << std::hex << Pixel(shotWidth / 2, shotHeight / 2);
    EXPECT_TRUE(NearColour(Pixel(4, shotHeight / 2), shaded, 4)) << std::hex << Pixel(4, shotHeight / 2);
  }
}

// The cell keeps the lightmap's orientation: with a lightmap red on the
// half of each tile of smaller z and blue on the other, a lit tile seen
// from above (image up toward -z, right toward +x) is red above and blue
// below; one red on the smaller x is red on the left.
TEST_F(LandscapeAtlas, ACellKeepsTheLightmapsOrientation)
{
  Build(*land_, 512, 256, [](int, int) { return 0; });
  for (bool alongZ : {true, false}) {
    SCOPED_TRACE(alongZ);
    for (int half = 0; half < 2; half++) {
      // One pixel a grid cell: 256 x 256 for each half of 256 x 256 cells.
      sBitmap* lightmap = Plain(256, 0);
      auto* pixels = reinterpret_cast<uint32_t*>(lightmap->pixels);
      for (int y = 0; y < 256; y++)
        for (int x = 0; x < 256; x++)
          pixels[y * 256 + x] = ((alongZ ? y : x) % 8 < 4) ? 0xFFFF0000u : 0xFF0000FFu;
      material_->SetLightmap(half, lightmap);
      lightmap->Release();
    }
    land_->ApplyMaterial(material_);
    land_->SetLightmapsPerFrame(1);
    sViewport view = Down(-200.0f, -60.0f, 300.0f);
    land_->SelectTiles(view);
    land_->DrawTiles();
    engine.EndFrame();
    const Landscape::AtlasSlot& lit = land_->Slot(Landscape::kAtlasSlots - 1);
    ASSERT_EQ(lit.level, 0);
    sFVector centre = TileCentre(KeyOf(lit));
    DrawFrame(Down(centre.x, centre.z, 12.0f), false);
    int w = shotWidth, h = shotHeight;
    uint32_t first = alongZ ? Pixel(w / 2, h / 2 - h / 8) : Pixel(w / 2 - w / 10, h / 2);
    uint32_t second = alongZ ? Pixel(w / 2, h / 2 + h / 8) : Pixel(w / 2 + w / 10, h / 2);
    EXPECT_TRUE(NearColour(first, 0xFF0000, 16));
    EXPECT_TRUE(NearColour(second, 0x0000FF, 16));
  }
}

// After a device reset the course dressing marks the lightmaps: the atlas
// is cleared, every cell forgotten and the requests rendered again.
TEST_F(LandscapeAtlas, ADeviceResetRendersTheLightmapsAgain)
{
  Build(*land_, 512, 256, [](int, int) { return 0; });
  CourseDressing dressing;
  LandscapeSetup setup;
  dressing.InitLandscape(land_.get(), material_, setup);
  EXPECT_EQ(land_->Atlas()->width, 1024);
  land_->SetLightmapsPerFrame(64);
  sViewport view = Down(-200.0f, -60.0f, 300.0f);
  dressing.PaintLandscape(&view);
  engine.EndFrame();
  int held = 0;
  for (int i = 0; i < Landscape::kAtlasSlots; i++)
    held += land_->Slot(i).level >= 0;
  ASSERT_GT(held, 3);

  engine.OpenDevice(false, kScreenW, kScreenH);
  dressing.OnDeviceRestored();
  land_->SetLightmapsPerFrame(1);
  land_->SelectTiles(view);
  int next = NextRequest(*land_, true);
  ASSERT_GE(next, 0);
  TileKey first = KeyOf(land_->LightmapRequestAt(next));
  land_->DrawTiles();
  EXPECT_EQ(KeyOf(land_->Slot(62)), first);
  for (int i = 0; i < 62; i++)
    EXPECT_EQ(land_->Slot(i).level, -1) << i;
  engine.EndFrame();
  sFVector centre = TileCentre(first);
  DrawFrame(Down(centre.x, centre.z, 30.0f), false);
  EXPECT_TRUE(NearColour(Pixel(shotWidth / 2, shotHeight / 2), kLightmapColour, 8)) << "the cell holds its picture again";
  EXPECT_TRUE(NearColour(Pixel(4, shotHeight / 2), 0xFFFFFF, 8)) << "the other cells were cleared";
}

// Flat-shaded (the post-processing option) or with lightmap size 0 the
// landscape has no atlas, renders no lightmaps and still draws textured.
TEST_F(LandscapeAtlas, FlatShadedLandscapesDrawWithoutAtlas)
{
  Build(*land_, 512, 256, [](int, int) { return 0; });
  for (int flat : {1, 0}) {
    SCOPED_TRACE(flat);
    material_->flatShaded = uint32_t(flat);
    material_->lightmapSize = flat ? 1024 : 0;
    land_->ApplyMaterial(material_);
    EXPECT_EQ(land_->Atlas(), nullptr);
    sViewport view = Down(-200.0f, -60.0f, 300.0f);
    DrawFrame(view);
    for (int i = 0; i < Landscape::kAtlasSlots; i++)
      EXPECT_EQ(land_->Slot(i).level, -1);
    EXPECT_TRUE(NearColour(PixelAt(view, sFVector{-200.0f, 0.0f, -60.0f}), 0xFFFFFF, 8));
  }
  LandscapeSetup setup;
  setup.flatShaded = 1;
  CourseDressing dressing;
  dressing.InitLandscape(land_.get(), material_, setup);
  EXPECT_EQ(material_->flatShaded, 1u);
  EXPECT_EQ(material_->lightmapsOn, 0u);
  EXPECT_EQ(land_->Atlas(), nullptr);
  EXPECT_EQ(material_->detailTextures[0], nullptr);
}

// A ridge along z: the generated lightmaps make the slope facing the sun
// (from -x) brighter than the slope facing away.
TEST_F(LandscapeAtlas, ASlopeFacingTheSunIsBrighter)
{
  const int width = 512, depth = 256;
  Build(*land_, width, depth, [](int x, int) { return 4000 - 60 * std::abs(x - width / 2); });
  for (int half = 0; half < 2; half++) {
    sBitmap* lightmap = MakeLightmap(*land_, half, 64);
    material_->SetLightmap(half, lightmap);
    lightmap->Release();
  }
  CourseDressing dressing;
  dressing.InitLandscape(land_.get(), material_, LandscapeSetup{});
  land_->SetLightmapsPerFrame(64);
  sViewport view = Down(0.0f, 0.0f, 400.0f);
  dressing.PaintLandscape(&view);
  engine.BeginView(view, nullptr, nullptr);
  land_->Paint(view);
  engine.EndView();
  engine.EndFrame();
  Shoot();
  auto brightness = [](uint32_t rgb) { return int(rgb >> 16 & 0xFF) + int(rgb >> 8 & 0xFF) + int(rgb & 0xFF); };
  int sunny = brightness(PixelAt(view, sFVector{-40.0f, 40.0f, 10.0f}));
  int shaded = brightness(PixelAt(view, sFVector{40.0f, 40.0f, 10.0f}));
  EXPECT_GT(sunny, shaded + 60) << sunny << " " << shaded;
  EXPECT_GT(shaded, 0);
}

}  // namespace
