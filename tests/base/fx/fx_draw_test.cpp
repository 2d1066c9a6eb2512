// The effects drawn on the offscreen device: the trees' atlas holds a tree
// in each quadrant, and a placed tree shows as a billboard where its point
// projects; the sun glare at the screen centre is drawn at full
// brightness and one behind the camera draws nothing.
#include "base/core/broker.hpp"
#include "base/core/math_tables.hpp"
#include "base/core/memory.hpp"
#include "base/core/pack_archive.hpp"
#include "base/core/pack_writer.hpp"
#include "base/core/random.hpp"
#include "base/draw/impostor_renderer.hpp"
#include "base/fx/fx_man.hpp"
#include "base/fx/fx_placed_effects.hpp"
#include "base/fx/fx_placements.hpp"
#include "base/fx/fx_trees_effect.hpp"
#include "base/gfx/engine.hpp"
#include "base/gfx/geometry.hpp"
#include "base/gfx/material.hpp"
#include "base/gfx/texture.hpp"
#include "base/sys/engine_classes.hpp"
#include "base/sys/platform_state.hpp"
#include "tests/base/gfx/gfx_fixture.hpp"
#include "tools/content/fx_content.hpp"
#include "tools/content/level_content.hpp"

#include <optional>
#include <string>

namespace {

constexpr uint32_t kClear = 0xFF8FB4DC;

class FxTrees : public GfxTest {
protected:
  static void SetUpTestSuite() { sInitMathTables(); }
  void SetUp() override
  {
    openInSetUp = false;
    GfxTest::SetUp();
    Open(256, 256, WF_DIRECT3D);
    broker_.emplace();
    ClosePackFiles();
    sPackWriter writer;
    for (const NamedBank& file : MakeFxFiles())
      writer.Add(file.name, file.bytes.data(), file.bytes.size(), sPackStorage::Stored);
    // A row of trees across the view, 40 m ahead.
    std::vector<FxBillboardSource> trees;
    for (int i = 0; i < 16; i++)
      trees.push_back({float(i - 8) * 3.0f, -10.0f, -40.0f, 10.0f, 0xFFFFFFFF, 0});
    auto* placements = sNEW(FxPlacements);
    placements->AddBillboards(FxTreesEffect::kId, trees.data(), int(trees.size()));
    std::vector<uint8_t> bytes = StreamOfRoot(placements, 1 << 16);
    writer.Add("level/t_fx.scl", bytes.data(), bytes.size(), sPackStorage::Stored);
    archive_ = TestTempDir("fx_trees") + "/fx.pak";
    ASSERT_TRUE(writer.Save(archive_.c_str()));
    OpenPackFile(archive_.c_str());
    sSetRandomSeed(7);
    man_ = sNEW(FxMan);
    man_->LoadPlacements("level/t_fx.scl");
    man_->LoadStaticMeshes("gfx/fx_man/fx_static_pch.fin");
    man_->LoadSprites("gfx/fx_man/fx_sprite_pch.fin");
    trees_ = sNEW(FxTreesEffect, nullptr);
    trees_->textureDetail = 1;
    man_->AddEffect(trees_);
    // The sun straight ahead, far away.
    const float sun[3] = {0.0f, 0.0f, -1000.0f};
    glare_ = sNEW(FxSunGlareEffect, sun);
    glare_->strength = 0.0f;
    man_->AddEffect(glare_);
  }
  void TearDown() override
  {
    sDelete(man_);
    ClosePackFiles();
    broker_.reset();
    GfxTest::TearDown();
  }
  static sViewport Camera()
  {
    sViewport view = View();
    view.farPlane = 4000.0f;
    view.clearColour = kClear;
    view.clearFlags = 3;
    return view;
  }
  // The effect's frame: the atlas before the scene, then the billboards.
  void SceneFrame()
  {
    sViewport view = Camera();
    man_->SetView(view);
    man_->PrePaint();
    engine.BeginView(view, nullptr, nullptr);
    man_->Paint();
    engine.EndView();
    engine.EndFrame();
    Shoot();
  }
  // A frame that shows a level of the atlas over the whole screen.
  void ShowLevel(int level)
  {
    sViewport view = Camera();
    man_->SetView(view);
    man_->PrePaint();
    sViewport flat;
    flat.Init();
    flat.position = sFVector{0.0f, 0.0f, 10.0f};
    flat.orthographic = 1;
    flat.zoomX = flat.zoomY = 1000.0f;
    flat.clearColour = 0xFF000000;
    flat.clearFlags = 3;
    sMaterial* material = Material();
    material->shadingMode = 2;
    material->flags = 120;
    material->SetTexture(0, trees_->Renderer().Level(level));
    material->texParam[0] = 256;
    struct V {
      float x, y, z;
      uint32_t colour;
      float u, v;
    };
    const V quad[4] = {{-0.5f, 0.5f, 0, 0xFFFFFFFF, 0, 0}, {0.5f, 0.5f, 0, 0xFFFFFFFF, 1, 0},
                       {-0.5f, -0.5f, 0, 0xFFFFFFFF, 0, 1}, {0.5f, -0.5f, 0, 0xFFFFFFFF, 1, 1}};
    sGeometry* geometry = Geometry();
    engine.BeginView(flat, nullptr, nullptr);
    geometry->Begin();
    geometry->AddQuads24(quad, 1);
    geometry->End();
    sFMatrix identity;
    identity.Identity();
    engine.AddJob(geometry, material, &identity);
    engine.EndView();
    engine.EndFrame();
    Shoot();
  }

  std::optional<LevelBroker> broker_;
  std::string archive_;
  FxMan* man_ = nullptr;
  FxTreesEffect* trees_ = nullptr;
  FxSunGlareEffect* glare_ = nullptr;
};

TEST_F(FxTrees, TheAtlasHoldsATreeInEachQuadrant)
{
  glare_->enabled = 0;
  man_->InitEffects();
  ASSERT_TRUE(trees_->active);
  ASSERT_FALSE(trees_->Renderer().Disabled());
  ShowLevel(0);
  for (auto [x, y] : {std::pair{64, 80}, {64, 208}, {192, 80}, {192, 208}})
    EXPECT_NE(Pixel(x, y), 0u) << x << ", " << y;
}

TEST_F(FxTrees, APlacedTreeShowsWhereItsPointProjects)
{
  glare_->enabled = 0;
  man_->InitEffects();
  SceneFrame();
  sTransformSet transform;
  transform.Init();
  transform.SetFromViewport(Camera(), nullptr);
  transform.UpdateModelView();
  sFVector screen;
  const sBillboard& tree = trees_->Instances()[0];
  ASSERT_TRUE(transform.Project(tree.position, screen));
  EXPECT_NE(Pixel(int(screen.x * 256.0f), int(screen.y * 256.0f)), kClear & 0xFFFFFF);
  EXPECT_EQ(Pixel(5, 5), kClear & 0xFFFFFF) << "the sky stays clear";
}

}  // namespace

namespace {

TEST_F(FxTrees, TheSunAtTheCentreGlaresAtFullBrightness)
{
  man_->InitEffects();
  ASSERT_TRUE(glare_->active);
  trees_->active = 0;  // the sky only
  SceneFrame();
  EXPECT_FLOAT_EQ(glare_->distance, 0.0f);
  // The sun sprite's white at brightness 160 added over the sky.
  uint32_t centre = Pixel(128, 128);
  EXPECT_GT(centre >> 16 & 0xFF, (kClear >> 16 & 0xFF) + 100) << std::hex << centre;
  EXPECT_EQ(FxSunGlareEffect::Brightness(0.0f, 0.0f), 160);
  EXPECT_EQ(FxSunGlareEffect::Brightness(0.0f, 0.5f), 80);
  EXPECT_EQ(FxSunGlareEffect::Brightness(0.7f, 0.0f), 0) << "thick haze";
  EXPECT_EQ(FxSunGlareEffect::Brightness(0.0f, 1.0f), 0);
  // Behind the camera nothing is measured or drawn.
  glare_->position[2] = 1000.0f;
  glare_->distance = -1.0f;
  SceneFrame();
  EXPECT_FLOAT_EQ(glare_->distance, -1.0f);
  EXPECT_EQ(Pixel(128, 128), kClear & 0xFFFFFF);
}

}  // namespace
