// The scenery effects' own rules as pure functions: the trees' sway
// curves, the spectators' looks, squash and pose schedule, a flag's cloth
// at its start, the board's name choice and the burst particles' looks.
#include "base/core/color.hpp"
#include "base/core/math_tables.hpp"
#include "base/core/matrix.hpp"
#include "base/core/random.hpp"
#include "base/fx/fx_audience_effect.hpp"
#include "base/fx/fx_burst_effect.hpp"
#include "base/fx/fx_display_board_effect.hpp"
#include "base/fx/fx_flag_effect.hpp"
#include "base/fx/fx_trees_effect.hpp"
#include "tests/base/core/broker_fixture.hpp"
#include "tests/support/harness.hpp"

#include <cmath>
#include <string>

namespace {

sFVector Row(const sMatrix33& m, int row)
{
  return {m.m[row][0], m.m[row][1], m.m[row][2]};
}

// saw(v) is (v mod 2) - 1 in steps of 1/256 (halves round to even).
TEST(TreeSway, SawAndWaveAreExact)
{
  struct Case {
    float v, saw;
  } cases[] = {{0.0f, -1.0f},   {0.5f, -0.5f},  {1.0f, 0.0f},  {1.75f, 0.75f},
               {2.0f, -1.0f},   {-0.25f, 0.75f}, {0.001953125f, -1.0f}, {0.003f, -1.0f + 1.0f / 256.0f},
               {7.3f, 0.30078125f}};
  for (const Case& c : cases)
    EXPECT_EQ(tree_sway::Saw(c.v), c.saw) << c.v;
  EXPECT_EQ(tree_sway::Wave(0.5f), -0.375f);
  EXPECT_EQ(tree_sway::Wave(-1.0f), 0.0f);
  EXPECT_EQ(tree_sway::Wave(2.0f), 6.0f);
}

TEST(AudienceRules, LooksTurnTheSpectators)
{
  const float vector[3] = {0.0f, 0.0f, -1.0f};
  const sFVector h{0.6f, 0.0f, 0.8f};
  struct Case {
    int look;
    sFVector right;  // the rotation's first row
  } cases[] = {{0, {0, 0, -1}}, {2, h}, {3, {-0.6f, 0.0f, -0.8f}}};
  for (const Case& c : cases) {
    sMatrix33 rotation = FxAudienceEffect::LookRotation(c.look, vector, h);
    sFVector x = Row(rotation, 0);
    EXPECT_NEAR(x.x, c.right.x, 1e-5f) << c.look;
    EXPECT_NEAR(x.y, c.right.y, 1e-5f) << c.look;
    EXPECT_NEAR(x.z, c.right.z, 1e-5f) << c.look;
    EXPECT_FLOAT_EQ(rotation.m[1][1], 1.0f) << "upright";
  }
  // Look 1 turns about the vertical by pi/2 - (vector . h) = pi/2 + 0.8.
  sMatrix33 turned = FxAudienceEffect::LookRotation(1, vector, h);
  EXPECT_NEAR(turned.m[1][1], 1.0f, 1e-6f);
  EXPECT_NEAR(turned.m[0][0], std::cos(1.5707963f + 0.8f), 1e-5f);
  EXPECT_FATAL(FxAudienceEffect::LookRotation(4, vector, h), "FXMAN_AUDIENCE: unknown audience look!");
}

TEST(AudienceRules, SquashFromTheMeasuredBones)
{
  struct Case {
    float largest;
    bool measured;
    float squash;
  } cases[] = {
      {0.0f, false, 0.0f},   // no bone measured: no squash
      {0.2f, true, 0.48f},   // 1 - (0.4 + 0.12)
      {0.44f, true, 0.0f},   // reaching the cell's edge
      {0.9f, true, 0.0f},    // past it
      {0.0f, true, 0.88f},   // all bones at the centre
  };
  for (const Case& c : cases)
    EXPECT_NEAR(FxAudienceEffect::SquashOf(c.largest, c.measured), c.squash, 1e-6f) << c.largest;
}

// A stride of 3 poses cells 0, 3, 6 in one frame, 2, 5 in the next and
// 1, 4, 7 in the third.
TEST(AudienceRules, TheUpdateStrideStaggersTheCells)
{
  const char* due[3] = {"10010010", "00100100", "01001001"};
  for (int counter = 0; counter < 3; counter++) {
    std::string cells;
    for (int i = 0; i < FxAudienceEffect::kCells; i++)
      cells += FxAudienceEffect::Due(i, counter, 3) ? '1' : '0';
    EXPECT_EQ(cells, due[counter]) << counter;
  }
  EXPECT_TRUE(FxAudienceEffect::Due(5, 7, 1));
}

class FlagCloth : public BrokerTest {};

// At t = 0 the swing is pi/2: the pole top straight up, 5 above the
// cloth's position, and column 0 hanging along the pole.
TEST_F(FlagCloth, AtTheStartTheClothHangsFromAnUprightPole)
{
  sInitMathTables();
  sFMatrix placed;
  placed.Identity();
  placed.m[3][0] = 1.0f;
  sLightSet light;
  light.Init();
  light.directions[0] = {0.0f, -1.0f, 0.0f};
  FxFlagCloth cloth(placed, light);
  const float still[3] = {};
  FxFlagCloth::Vertex vertices[FxFlagCloth::kRows * FxFlagCloth::kColumns];
  cloth.Step(0, still, vertices);
  EXPECT_FLOAT_EQ(cloth.swing, 1.5707963f);
  EXPECT_NEAR(cloth.poleTop.x, 0.0f, 1e-6f);
  EXPECT_NEAR(cloth.poleTop.y, 5.0f, 1e-6f);
  EXPECT_NEAR(cloth.poleTop.z, 0.0f, 1e-5f);
  for (int r = 0; r < FxFlagCloth::kRows; r++) {
    const FxFlagCloth::Vertex& pinned = vertices[r * FxFlagCloth::kColumns];
    EXPECT_NEAR(pinned.x, 1.0f, 1e-5f) << r;
    EXPECT_NEAR(pinned.y, 1.1f + 5.0f * (1.0f - 0.06f * float(r + 1)), 1e-5f) << r;
    EXPECT_FLOAT_EQ(pinned.v, float(r) * 0.14285715f);
  }
  EXPECT_FLOAT_EQ(vertices[11].u, 11.0f * 0.09090909f);
  // No neighbour stands more than 0.3 from the one before it in any axis.
  for (int r = 0; r < FxFlagCloth::kRows; r++)
    for (int c = 1; c < FxFlagCloth::kColumns; c++) {
      const FxFlagCloth::Vertex& a = vertices[r * FxFlagCloth::kColumns + c - 1];
      const FxFlagCloth::Vertex& b = vertices[r * FxFlagCloth::kColumns + c];
      EXPECT_LE(std::fabs(b.x - a.x), 0.3f + 1e-5f);
      EXPECT_LE(std::fabs(b.y - a.y), 0.3f + 1e-5f);
    }
}

TEST(DisplayBoard, TheNameARowShowsFirst)
{
  struct Case {
    const char16_t *first, *last, *preferred, *other;
  } cases[] = {
      {u"Anna", u"Berg", u"Anna", u"Berg"},
      {u"Al", u"Berg", u"Berg", u"Berg"},  // two characters are too few
      {u"Anna", u"Li", u"Anna", u"Anna"},
      {u"Al", u"Li", u"Li", u"Al"},
      {u"", u"Berg", u"Berg", u"Berg"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FxDisplayBoardEffect::PreferredName(c.first, c.last), c.preferred);
    EXPECT_EQ(FxDisplayBoardEffect::OtherName(c.first, c.last), c.other);
  }
}

TEST(DisplayBoard, RowsHangDownThePoles)
{
  EXPECT_FLOAT_EQ(FxBanner::RowHeight(0), 4.0f);
  EXPECT_NEAR(FxBanner::RowHeight(5), 4.0f - 5.0f * 0.2222222f, 1e-5f);
}

// The flash grows and whitens; a glow grows in over its first 67 steps
// and is brightest half way through its life.
TEST(BurstParticles, SizeAndColourFollowKindAndAge)
{
  struct Case {
    int kind, age;
    float size;
    uint32_t colour;
  } cases[] = {
      {0, 0, 0.0f, 0xFF5060BB},
      {0, 10, 40.0f, sColorBlend(0xFFFFFFFF, 0xFF5060BB, 128)},
      {0, 20, 80.0f, 0xFFFFFFFF},
      {1, 0, 0.0f, 0xFF000000},
      {1, 100, 1.0f, 0xFFD04000},
  };
  for (const Case& c : cases) {
    burst::Particle p = {};
    p.kind = c.kind;
    p.age = c.age;
    p.size = c.kind == 0 ? 80.0f : 1.0f;
    p.colour = c.kind == 0 ? 0xFF5060BB : 0xFFD04000;
    float size;
    uint32_t colour;
    burst::Look(p, &size, &colour);
    EXPECT_FLOAT_EQ(size, c.size) << c.kind << " " << c.age;
    EXPECT_EQ(colour, c.colour) << c.kind << " " << c.age;
  }
}

}  // namespace
