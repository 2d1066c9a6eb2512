// The course dressing: the lightmaps a frame by race phase, the colour and
// picture choice of the course lines and materials, and on the offscreen
// device a fence drawn into its tile's lightmap cell, which shows only
// while the landscape has lightmaps.
#include "main/show/course_dressing.hpp"

#include "base/core/memory.hpp"
#include "base/gfx/bitmap.hpp"
#include "base/gfx/texture.hpp"
#include "base/gfx/viewport.hpp"
#include "base/sys/platform_state.hpp"
#include "main/race/game.hpp"
#include "main/race/landscape_material.hpp"
#include "main/race/level_data.hpp"
#include "tests/base/gfx/gfx_fixture.hpp"
#include "tests/support/harness.hpp"

#include <vector>

namespace {

TEST(CourseDressing, LightmapsPerFrameByPhase)
{
  struct Case {
    int phase;
    bool detail;
    int expected;
  } cases[] = {
      {RP_INTRO, false, 32},  {RP_READY, false, 32},  {RP_START, false, 32},  {RP_RUNNING, false, 2},
      {RP_FINISH, false, 32}, {RP_REPLAY, false, 32}, {RP_RUNNING, true, 64}, {RP_READY, true, 64},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LightmapsPerFrame(c.phase, c.detail), c.expected) << c.phase << " " << c.detail;
}

// The line colour by (venue x 11 + discipline x 7) >> 3 & 3; the course
// snow of the segment materials turned by (venue x 7 + discipline x 5) >> 2;
// the others fixed.
TEST(CourseDressing, LineColourAndMaterialPictures)
{
  struct Colour {
    int venue, discipline;
    uint32_t expected;
  } colours[] = {
      {0, 0, 0x80207080}, {1, 0, 0x80205080}, {0, 3, 0x8010300a}, {2, 1, 0x80802010}, {3, 0, 0x80207080},
  };
  for (const Colour& c : colours)
    EXPECT_EQ(TileDressing::LineColour(c.venue, c.discipline), c.expected) << c.venue << " " << c.discipline;

  struct Sprites {
    int venue, discipline;
    int expected[TileDressing::kGeometries];
  } sprites[] = {
      {0, 0, {10, 3, 0, 4, 4, 4, -1, 10, 11, 12, 7, 8, 9}},
      {1, 1, {10, 9, 0, 4, 4, 4, -1, 10, 11, 12, 3, 7, 8}},
  };
  for (const Sprites& c : sprites)
    for (int m = 0; m < TileDressing::kGeometries; m++)
      EXPECT_EQ(TileDressing::MaterialSprite(m, c.venue, c.discipline), c.expected[m]) << c.venue << " " << m;

  EXPECT_EQ(TileDressing::LevelQuadColour({0.2f, 0.2f, 0.2f, 1.0f}), 0x20939393u);
  EXPECT_EQ(TileDressing::LevelQuadColour({1.0f, 0.0f, 0.5f, 1.0f}), 0x20FF60E0u);
}

// ---- pixels

constexpr int kScreenW = 320, kScreenH = 240;
constexpr float kSide = 10.0f;  // the course's sides at x = -10 and +10
constexpr uint32_t kFenceColour = 0x202020;

sBitmap* Plain(int side, uint32_t argb)
{
  sBitmap* bitmap = sNEW(sBitmap);
  bitmap->Create(BK_ARGB8888, side, side, 1);
  auto* pixels = reinterpret_cast<uint32_t*>(bitmap->pixels);
  for (int i = 0; i < side * side; i++)
    pixels[i] = argb;
  return bitmap;
}

sTexture* PlainTexture(uint32_t argb)
{
  sTexture* texture = sNEW(sTexture);
  texture->source = Plain(8, argb);
  return texture;
}

// Three nodes down z at x = 0, 40 apart, their sides straight lines of
// four pieces between the nodes' side points.
struct StraightCourse {
  CourseNode nodes[3] = {};
  Course course = {};

  StraightCourse()
  {
    for (int i = 0; i < 3; i++) {
      CourseNode& node = nodes[i];
      const float z = -40.0f + 40.0f * float(i);
      node.position = {0.0f, 0.0f, z};
      for (BorderStrip* side : {&node.left, &node.right}) {
        const float x = side == &node.left ? -kSide : kSide;
        side->start = {x, 0.0f, z};
        side->segments = i < 2 ? 4 : 0;
        for (int s = 0; s <= side->segments; s++)
          side->samples[s] = {x, 0.0f, z + 10.0f * float(s)};
      }
    }
    course.nodeCount = 3;
    course.nodes = nodes;
    course.start = {0.0f, 0.0f, -60.0f};
  }
};

class DressingPixels : public GfxTest {
protected:
  DressingPixels() { openInSetUp = false; }

  void SetUp() override
  {
    GfxTest::SetUp();
    Open(kScreenW, kScreenH, WF_DIRECT3D);
    material_ = sNEW(LandscapeMaterial);
    sTexture* white = PlainTexture(0xFFFFFFFF);
    material_->SetTexture(0, white);
    white->Release();
    for (int half = 0; half < 2; half++) {
      sBitmap* lightmap = Plain(16, 0xFFFFFFFF);
      material_->SetLightmap(half, lightmap);
      lightmap->Release();
    }
    for (int i = 0; i < TileDressing::kSprites; i++)
      sprites_[i] = PlainTexture(i == 4 ? 0xFF000000 | kFenceColour : 0xFFFFFFFF);
    land_.Create(512, 256, 2.0f);
    land_.BuildTiles(nullptr);
    land_.FillTiles(0, 0, 512, 256);
    land_.FreeVertices();
  }
  void TearDown() override
  {
    dressing_.Exit();
    for (sTexture*& texture : sprites_)
      sRelease(texture);
    sRelease(material_);
    GfxTest::TearDown();
  }

  // The landscape set up with or without lightmaps and dressed, then one
  // frame straight down from 30 above the middle of the course.
  void DrawDressed(bool lightmapsOff)
  {
    LandscapeSetup setup;
    setup.lightmapsOff = lightmapsOff;
    dressing_.InitLandscape(&land_, material_, setup);
    DressingSetup dressed;
    dressed.course = &course_.course;
    dressed.sprites = sprites_;
    dressed.spriteCount = TileDressing::kSprites;
    dressing_.InitDressing(&land_, dressed);
    land_.SetLightmapsPerFrame(64);
    view_ = ViewFromAbove(30.0f);
    view_.farPlane = 1000.0f;
    dressing_.PaintLandscape(&view_);
    engine.BeginView(view_, nullptr, nullptr);
    land_.Paint(view_);
    engine.EndView();
    engine.EndFrame();
    Shoot();
  }

  uint32_t PixelAt(const sFVector& point)
  {
    sTransformSet transforms;
    transforms.Init();
    transforms.SetFromViewport(view_, nullptr);
    transforms.UpdateModelView();
    sFVector screen;
    EXPECT_TRUE(transforms.Project(point, screen));
    return Pixel(int(screen.x * float(shotWidth)), int(screen.y * float(shotHeight)));
  }

  CourseLandscape land_;
  CourseDressing dressing_;
  StraightCourse course_;
  LandscapeMaterial* material_ = nullptr;
  sTexture* sprites_[TileDressing::kSprites] = {};
  sViewport view_;
};

// The fence beside the course's left side lies in the lightmap of its tile
// as a dark trace on the white snow; the snow beyond it stays white. With
// the lightmaps switched off (the post-processing option) it is not drawn.
TEST_F(DressingPixels, AFenceShowsInItsTilesLightmapCell)
{
  struct Case {
    bool lightmapsOff;
    bool fenceShows;
  } cases[] = {{false, true}, {true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lightmapsOff);
    DrawDressed(c.lightmapsOff);
    const uint32_t fence = PixelAt({-kSide - 0.7f, 0.0f, 5.0f});
    const uint32_t beyond = PixelAt({-kSide - 12.0f, 0.0f, 5.0f});
    EXPECT_TRUE(NearColour(beyond, 0xFFFFFF, 24)) << std::hex << beyond;
    if (c.fenceShows)
      EXPECT_TRUE(NearColour(fence, kFenceColour, 40)) << std::hex << fence;
    else
      EXPECT_TRUE(NearColour(fence, 0xFFFFFF, 8)) << std::hex << fence;
  }
}

}  // namespace
