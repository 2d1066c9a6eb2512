// The course drawn headless on a generated level: the gate poles of the
// game-object bank stand upright in front of the terrain where the view
// projects them, in their kind's colour and about 1.8 m tall, the gate
// markers lie on the snow, and the border strips show their colour where
// the view puts them.
#include "base/core/broker.hpp"
#include "base/core/matrix.hpp"
#include "base/core/random.hpp"
#include "base/draw/static_painter.hpp"
#include "base/gfx/viewport.hpp"
#include "base/sys/platform_state.hpp"
#include "main/race/camera.hpp"
#include "main/race/course_border_effect.hpp"
#include "main/race/game_effect.hpp"
#include "main/race/landscape.hpp"
#include "main/race/landscape_material.hpp"
#include "main/race/level_data.hpp"
#include "main/race/physics_setup.hpp"
#include "main/race/skier_physics.hpp"
#include "tests/base/gfx/gfx_fixture.hpp"
#include "tests/main/race/race_fixture.hpp"
#include "tools/content/level_generator.hpp"
#include "tools/content/race_banks.hpp"

#include <cmath>
#include <cstring>

namespace {

constexpr uint32_t kSky = 0xFF00FF;
constexpr uint32_t kPoleRed = 0xE02020, kPoleBlue = 0x2040E0;

class CourseDraw : public GfxTest, protected RaceParts {
protected:
  CourseDraw() { openInSetUp = false; }
  void SetUp() override
  {
    GfxTest::SetUp();
    Open(320, 240, WF_DIRECT3D);
    Generate();
    LandscapeMaterial material;
    landscape_.ApplyMaterial(&material);
    sRaceView.nearPlane = 0.5f;
    sRaceView.clearColour = 0xFF000000 | kSky;
  }
  void TearDown() override
  {
    tracker_.Exit();
    sRelease(bank_);
    Free();
    GfxTest::TearDown();
  }
  // The physics and the tracker on a discipline's course, the game-object
  // bank read from what the content writer makes.
  void Start(int discipline)
  {
    RaceParts::Start(discipline);
    sPhysicsSetup.phase = PhysicsRunning;
    for (const NamedBank& bank : MakeRaceBanks())
      if (std::strcmp(bank.name, "gfx/game/gameobjects_pch.fin") == 0) {
        sWordReader in(bank.bytes.data(), bank.bytes.size());
        bank_ = dynamic_cast<sStaticPainter*>(sBrokerInstance->ReadStream(in));
      }
    ASSERT_NE(bank_, nullptr);
    tracker_.Init(&physics_, &level_, course_, &sRaceView);
    tracker_.LoadMeshes(bank_);
  }
  // The race view at the eye looking at the point.
  static void LookAt(const sFVector& eye, const sFVector& at)
  {
    sRaceView.position = eye;
    sFVector back;
    back.SetSub(eye, at);
    sRaceView.rotation.SetDirection(back);
  }
  // One frame through the race view: the landscape, then what `queue` adds.
  template <class F>
  void Draw(F queue)
  {
    engine.BeginView(sRaceView, nullptr, nullptr);
    landscape_.SelectTiles(sRaceView);
    landscape_.Paint(sRaceView);
    queue();
    engine.EndView();
    engine.EndFrame();
    Shoot();
  }
  // The pixel where the race view projects a world point.
  void ScreenOf(const sFVector& world, int& x, int& y) const
  {
    sTransformSet transform;
    transform.Init();
    transform.SetFromViewport(sRaceView, nullptr);
    sMatrix33 identity;
    identity.Identity();
    transform.SetObject(identity, sFVector{0, 0, 0});
    transform.UpdateModelView();
    sFVector screen;
    EXPECT_TRUE(transform.Project(world, screen));
    x = int(std::floor(screen.x * float(shotWidth)));
    y = int(std::floor(screen.y * float(shotHeight)));
  }
  uint32_t PixelOf(const sFVector& world) const
  {
    int x, y;
    ScreenOf(world, x, y);
    return Pixel(x, y);
  }
  static sFVector Above(const sFVector& at, float height) { return {at.x, at.y + height, at.z}; }

  sStaticPainter* bank_ = nullptr;
  GameEffect tracker_;
};

// A camera 4 m below a gate's pole A looking up the slope at it: the pixel
// of the pole's middle has the pole's colour, and so have its pixels at
// 0.3 m and 1.5 m; above 1.8 m and a few pixels to either side is the
// terrain as it is drawn without the poles.
TEST_F(CourseDraw, PolesStandInFrontOfTheTerrain)
{
  for (int discipline : {Downhill, Slalom}) {
    SCOPED_TRACE(discipline);
    Start(discipline);
    ASSERT_GT(physics_.gateCount, 6);
    for (int gate : {3, 6}) {
      SCOPED_TRACE(gate);
      const GateRecord& record = physics_.gates[gate];
      const CourseNode& node = course_->nodes[record.index];
      const sFVector pole = course_->points[node.poleA].position;
      // Down the slope: away from the next gate's way, along the frame's normal.
      sFVector down = {record.frame.m[2][0], 0.0f, record.frame.m[2][2]};
      down.Normalize();
      float ahead = physics_.gates[gate + 1].centre.y - record.centre.y;
      if (ahead > 0.0f)
        down.Scale(-1.0f);
      sFVector eye = pole;
      eye.AddScaled(down, 4.0f);
      eye.y = std::max(eye.y, level_.HeightAt(eye)) + 1.5f;
      LookAt(eye, Above(pole, 0.9f));
      // The skier stands at the other pole: the tracker's nearest point.
      physics_.position = course_->points[node.poleB].position;

      Draw([] {});
      std::vector<uint32_t> bare = shot;
      Draw([&] { tracker_.Paint(&sRaceView); });
      uint32_t colour = course_->points[node.poleA].poleKind == 2 ? kPoleBlue : kPoleRed;
      for (float height : {0.3f, 0.9f, 1.5f})
        EXPECT_TRUE(NearColour(PixelOf(Above(pole, height)), colour, 8)) << height;
      int x, y;
      ScreenOf(Above(pole, 2.3f), x, y);
      EXPECT_EQ(Pixel(x, y), bare[size_t(y * shotWidth + x)] & 0xFFFFFF) << "above the pole";
      ScreenOf(Above(pole, 0.9f), x, y);
      for (int dx : {-8, 8}) {
        uint32_t terrain = bare[size_t(y * shotWidth + x + dx)] & 0xFFFFFF;
        EXPECT_NE(terrain, kSky) << dx;
        EXPECT_EQ(Pixel(x + dx, y), terrain) << dx;
      }
    }
    tracker_.Exit();
    sRelease(bank_);
    physics_.Free();
  }
}

// With the race word set the points of the current gate get their flat
// markers on the snow: seen from above, the ground beside the pole has the
// colour of a point ahead, then, with the skier past it, of a passed one;
// in the replay there is none.
TEST_F(CourseDraw, CurrentGateMarkersLieOnTheSnow)
{
  Start(GiantSlalom);
  sPhysicsSetup.raceWords[0] = 1;
  physics_.nextGate = 4;
  const GateRecord& record = physics_.gates[4];
  const CourseNode& node = course_->nodes[record.index];
  const sFVector pole = course_->points[node.poleA].position;
  // The skier well before the gate: its points are not yet passed.
  sFVector before = pole;
  sFVector back = {record.frame.m[2][0], 0.0f, record.frame.m[2][2]};
  physics_.position = physics_.gates[3].centre;
  sFVector toSkier;
  toSkier.SetSub(physics_.position, record.centre);
  if (toSkier.x * back.x + toSkier.z * back.z < 0.0f)
    back.Scale(-1.0f);
  before.AddScaled(back, 0.2f);  // on the marker, beside the pole's foot
  LookAt(Above(pole, 6.0f), before);
  Draw([] {});
  std::vector<uint32_t> bare = shot;
  Draw([&] { tracker_.Paint(&sRaceView); });
  int x, y;
  ScreenOf(before, x, y);
  uint32_t marked = Pixel(x, y);
  EXPECT_NE(marked, bare[size_t(y * shotWidth + x)] & 0xFFFFFF);
  const uint32_t ahead[2] = {0xFFE020, 0x20E0FF};
  int kind = course_->points[node.poleA].poleKind - 1;
  EXPECT_TRUE(NearColour(marked, ahead[kind], 8));

  // Beyond the gate, before its line was judged: the point is passed.
  physics_.position = physics_.gates[5].centre;
  Draw([&] { tracker_.Paint(&sRaceView); });
  const uint32_t passed[2] = {0x906868, 0x686890};
  EXPECT_TRUE(NearColour(Pixel(x, y), passed[kind], 8));

  sPhysicsSetup.phase = PhysicsReplay;
  Draw([&] { tracker_.Paint(&sRaceView); });
  EXPECT_EQ(Pixel(x, y), bare[size_t(y * shotWidth + x)] & 0xFFFFFF) << "no markers in the replay";
}

// A course border strip in one colour, seen from 5 m across: its middle
// shows the colour, above its top (2.5 m) is what was there without it.
TEST_F(CourseDraw, BorderStripsShowTheirColourWhereTheyStand)
{
  Course& course = level_.courses[Downhill];
  const int index = 5;
  BorderStrip& strip = course.nodes[index].left;
  ASSERT_GE(strip.segments, 2);
  strip.variant = 0;  // full height
  for (int32_t& colour : strip.materials)
    colour = int32_t(0xFF20C040);
  const int half = strip.segments / 2;
  const sFVector mid = strip.samples[half];
  sFVector along;
  along.SetSub(strip.samples[half + 1], strip.samples[half - 1]);
  sFVector across = {-along.z, 0.0f, along.x};
  across.Normalize();
  for (float side : {1.0f, -1.0f}) {
    SCOPED_TRACE(side);
    sFVector eye = mid;
    eye.AddScaled(across, 5.0f * side);
    eye.y = std::max(eye.y, level_.HeightAt(eye)) + 1.0f;
    LookAt(eye, Above(mid, 1.0f));
    CourseBorderEffect border(nullptr, &course, &level_);
    Draw([] {});
    std::vector<uint32_t> bare = shot;
    Draw([&] { border.Paint(); });
    EXPECT_TRUE(NearColour(PixelOf(Above(mid, 1.0f)), 0x20C040, 8));
    EXPECT_TRUE(NearColour(PixelOf(Above(mid, 2.0f)), 0x20C040, 8));
    int x, y;
    ScreenOf(Above(mid, 3.2f), x, y);
    EXPECT_EQ(Pixel(x, y), bare[size_t(y * shotWidth + x)] & 0xFFFFFF) << "above the strip";
  }
}

}  // namespace
