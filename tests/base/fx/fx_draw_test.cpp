// The effects drawn on the offscreen device: the trees' atlas holds a tree
// in each quadrant, each smaller level the same trees, and a placed tree
// shows as a billboard where its point projects; the display board writes
// its rows into its target; the sun glare at the screen centre is drawn at
// full brightness and one behind the camera draws nothing.
#include "base/core/broker.hpp"
#include "base/core/math_tables.hpp"
#include "base/core/memory.hpp"
#include "base/core/pack_archive.hpp"
#include "base/core/pack_writer.hpp"
#include "base/core/random.hpp"
#include "base/draw/impostor_renderer.hpp"
#include "base/draw/font.hpp"
#include "base/draw/print_queue.hpp"
#include "base/fx/fx_display_board_effect.hpp"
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
#include "tools/content/font_content.hpp"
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
    std::vector<uint8_t> font = MakeBitmapFont(*FindBitmapFont("gfx/font/fontarial36_bold.scl"));
    writer.Add("gfx/font/fontarial36_bold.scl", font.data(), font.size(), sPackStorage::Stored);
    // A row of trees across the view, 40 m ahead.
    std::vector<FxBillboardSource> trees;
    for (int i = 0; i < 16; i++)
      trees.push_back({float(i - 8) * 3.0f, -10.0f, -40.0f, 10.0f, 0xFFFFFFFF, 0});
    auto* placements = sNEW(FxPlacements);
    placements->AddBillboards(FxTreesEffect::kId, trees.data(), int(trees.size()));
    const sFMatrix board = BoardAhead();
    placements->AddTransforms(FxDisplayBoardEffect::kId, &board, 1);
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
    man_->LoadSpritesRTT("gfx/fx_man/fx_spriteRTT_pch.fin");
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
  // A board 12 m ahead, across the view.
  static sFMatrix BoardAhead()
  {
    sFMatrix m;
    m.Identity();
    m.m[3][1] = -2.0f;
    m.m[3][2] = -12.0f;
    return m;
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
    ShowTexture(trees_->Renderer().Level(level));
  }
  // A frame that shows the texture over the whole screen.
  void ShowTexture(sTexture* texture)
  {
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
    material->SetTexture(0, texture);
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

// Every smaller level holds the same four trees: shown over the whole
// screen, level 1 covers what level 0 covers, quadrant by quadrant, also
// in the frame after (the squash does not feed back into the zoom).
TEST_F(FxTrees, EachLevelHoldsTheTreesOfTheLevelBefore)
{
  glare_->enabled = 0;
  man_->InitEffects();
  ASSERT_EQ(trees_->Renderer().LevelCount(), 7);
  EXPECT_EQ(trees_->Renderer().Level(1)->width, trees_->Renderer().Level(0)->width / 2);
  auto covered = [this](int quadrant) {
    int count = 0;
    for (int y = 0; y < 128; y++)
      for (int x = 0; x < 128; x++)
        count += Pixel(quadrant / 2 * 128 + x, quadrant % 2 * 128 + y) != 0;
    return count;
  };
  ShowLevel(0);
  int level0[4];
  for (int q = 0; q < 4; q++)
    level0[q] = covered(q);
  ShowLevel(1);
  for (int q = 0; q < 4; q++) {
    EXPECT_GT(level0[q], 500) << q;
    EXPECT_NEAR(covered(q), level0[q], level0[q] * 0.1) << q;
  }
}

// The board writes its rows into its target: black frames round white
// insides with the racer's name in red.
TEST_F(FxTrees, TheBoardWritesTheRacersName)
{
  glare_->enabled = 0;
  sPrintQueue* queue = sNEW(sPrintQueue);
  queue->Allocate(4096, 256);
  sPrintQ = queue;
  mFont font;
  ASSERT_TRUE(font.LoadFont("gfx/font/fontarial36_bold.scl", mFont::kBitmap));
  const char16_t* texts[FxDisplayBoardEffect::kTexts] = {u"Anna", u"Berg", u"Kandrell"};
  auto* board = sNEW(FxDisplayBoardEffect, &font, texts, nullptr);
  man_->AddEffect(board);
  man_->InitEffects();
  ASSERT_TRUE(board->active);
  ASSERT_NE(board->Target(), nullptr);
  board->redraw = 1;
  trees_->active = 0;
  SceneFrame();
  EXPECT_EQ(board->redraw, 0);
  // The target over the whole screen: 4 rows of 64 pixels.
  ShowTexture(board->Target());
  int black = 0, white = 0, red = 0;
  for (int y = 0; y < 256; y++)
    for (int x = 0; x < 256; x++) {
      uint32_t p = Pixel(x, y);
      black += p == 0;
      white += p == 0xFFFFFF;
      red += (p >> 16 & 0xFF) > 150 && (p >> 8 & 0xFF) < 80 && (p & 0xFF) < 80;
    }
  EXPECT_GT(black, 256 * 4 * 4) << "the frames";
  EXPECT_GT(white, 256 * 128) << "the insides";
  EXPECT_GT(red + black, 256 * 4 * 4 + 50) << "some text";
  sPrintQ = nullptr;
  queue->Release();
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
