// The impostor renderer's maths: band limits and their fix-up, buckets
// that drop what lies outside, the far-to-near order with the fading
// bands, and the caps of one batch and of a frame's batches.
#include "base/draw/impostor_renderer.hpp"
#include "tests/support/harness.hpp"

#include <cstring>
#include <vector>

namespace {

using namespace impostor;

// A result holds 2 * levels + 1 strictly rising bucket limits, from 0 up to the bucket count.
TEST(ImpostorMaths, BandLimits)
{
  struct Case {
    const char* what;
    int levels, buckets;
    float s;
    std::vector<int> expected;
  };
  // In the second case s doubles per level, 40 then 80, and each is preceded by its 0.75 fraction:
  // 30, 40, 60, 80; the last pair is 750 and 1000, from the bucket count. In the fourth, 300 to
  // 800 lie past 10, so the limits count back from the end: 10, 9, 8, 7, 6, 5.
  const Case cases[] = {
      {"one level: the far fade-out only", 1, 100, 50.0f, {0, 75, 100}},
      {"three levels, s doubling", 3, 1000, 40.0f, {0, 30, 40, 60, 80, 750, 1000}},
      {"equal limits pushed apart from the front", 3, 1000, 0.5f, {0, 1, 2, 3, 4, 750, 1000}},
      {"limits past the far end pulled back", 3, 10, 400.0f, {0, 5, 6, 7, 8, 9, 10}},
  };
  for (const Case& c : cases) {
    std::vector<int> limits(size_t(2 * c.levels + 1));
    BandLimits(c.levels, c.buckets, c.s, 2.0f, 0.75f, limits.data());
    EXPECT_EQ(limits, c.expected) << c.what;
  }
  int limits[5];
  // Fewer buckets than limits.
  EXPECT_FATAL(BandLimits(2, 4, 1.0f, 2.0f, 0.75f, limits), "Assertion");
}

TEST(ImpostorMaths, BucketsAndFades)
{
  // A bucket is depth times scale, cut to a whole number: 4.9 * 2 = 9.8 gives 9, while 5.0 * 2 =
  // 10 is one past the last.
  EXPECT_EQ(BucketOf(0.0f, 2.0f, 10), 0);
  EXPECT_EQ(BucketOf(4.9f, 2.0f, 10), 9);
  EXPECT_EQ(BucketOf(5.0f, 2.0f, 10), -1) << "beyond the range";
  // The sign matters before the cut, since -0.02 truncated towards zero would land in bucket 0.
  EXPECT_EQ(BucketOf(-0.01f, 2.0f, 10), -1) << "behind the camera";
  EXPECT_EQ(FadeAlpha(10.0f, 10.0f, 20.0f), 255u);
  // Halfway is 127.5, cut to 127.
  EXPECT_EQ(FadeAlpha(15.0f, 10.0f, 20.0f), 127u);
  EXPECT_EQ(FadeAlpha(20.0f, 10.0f, 20.0f), 0u);
}

TEST(ImpostorMaths, InstancesComeFarToNearBandByBand)
{
  // One level: band 0 is buckets 0-7, band 1 (the far fade) 8-9; depth =
  // -z for a camera at the origin looking down -z.
  const float depths[] = {1.5f, 9.5f, -1.0f, 3.5f, 8.0f, 12.0f, 0.5f};
  std::vector<sBillboard> instances(std::size(depths));
  // The index added to the low colour byte shows later which instance landed in which slot.
  for (size_t i = 0; i < instances.size(); i++)
    instances[i].Init({0.0f, 0.0f, -depths[i]}, 1.0f, 0xFF102030u + uint32_t(i));
  const int limits[3] = {0, 8, 10};
  // One head per bucket, one link per instance.
  std::vector<int> heads(10), next(instances.size());
  std::vector<sBillboard> out(instances.size());
  BandRun runs[2];
  int runCount = OrderByBands(instances.data(), int(instances.size()), {0, 0, 1}, 0.0f, 1.0f, limits, 1, 10.0f,
                              heads.data(), next.data(), out.data(), runs);
  ASSERT_EQ(runCount, 2);
  EXPECT_EQ(runs[0].band, 1);
  EXPECT_EQ(runs[0].count, 2);
  EXPECT_EQ(runs[1].band, 0);
  EXPECT_EQ(runs[1].count, 3) << "behind the camera and beyond the range dropped";
  const float order[] = {9.5f, 8.0f, 3.5f, 1.5f, 0.5f};
  for (int i = 0; i < 5; i++) {
    // The ordering leaves each depth in the billboard's reserved word; memcpy takes its bits as a
    // float.
    float depth;
    std::memcpy(&depth, &out[size_t(i)].reserved, 4);
    EXPECT_FLOAT_EQ(depth, order[i]) << i;
  }
  EXPECT_EQ(out[0].colour >> 24, FadeAlpha(9.5f, 8.0f, 10.0f)) << "the far band fades";
  // Depth 8.0 sits exactly where the fade starts, so it is still opaque.
  EXPECT_EQ(out[1].colour >> 24, 255u);
  EXPECT_EQ(out[0].colour & 0xFFFFFF, 0x102031u) << "colour kept";
  EXPECT_EQ(out[2].colour, 0xFF102033u) << "the near band keeps its alpha";
}

TEST(ImpostorMaths, BatchCaps)
{
  // The second argument is the number of batches the frame has already used.
  EXPECT_EQ(DrawnOf(5000, 0), 5000);
  EXPECT_EQ(DrawnOf(5000, kGeometries - 1), kBatch) << "one batch left";
  EXPECT_EQ(DrawnOf(10, kGeometries), 0) << "the frame's batches are gone";
  EXPECT_EQ(DrawnOf(kBatch * kGeometries + 1, 0), kBatch * kGeometries);
}

}  // namespace
