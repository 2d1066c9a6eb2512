/*
 * Checks the float vector types against results worked out by hand: normalizing, projection,
 * blending, transforms by both matrix types, packed colors and the word stream. Results that go
 * through sines and cosines get a small tolerance, while many others must match exactly. Where two
 * methods do the same work, such as Normalize and SetNormalized, one is held against the other so
 * that they can't drift apart.
 */
#include "base/core/vector.hpp"

#include "base/core/matrix.hpp"
#include "base/core/word_cursor.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// Rounded to float this is slightly more than a quarter turn, so its cosine is about -4e-8 rather
// than 0.
constexpr float kHalfPi = std::numbers::pi_v<float> / 2;

// With the default tolerance of 0 the values must be equal, though -0 still passes for 0. Failures
// are reported at the lines in here, not at the caller's.
void ExpectVector(const sFVector& v, float x, float y, float z, float tolerance = 0.0f)
{
  EXPECT_NEAR(v.x, x, tolerance);
  EXPECT_NEAR(v.y, y, tolerance);
  EXPECT_NEAR(v.z, z, tolerance);
}

TEST(FVector, NormalizeAndItsFallback)
{
  struct Case {
    sFVector v, normal;
  };
  // A vector too short to divide by its length becomes the x axis, so callers get a unit vector
  // even from zero.
  const Case cases[] = {
      {{0, 0, 0}, {1, 0, 0}},
      {{1e-5f, 1e-5f, 0}, {1, 0, 0}},  // squared length 2e-10, at most 1e-9
      {{3, 4, 0}, {0.6f, 0.8f, 0}},
      {{0, -2, 0}, {0, -1, 0}},
  };
  for (const Case& c : cases) {
    sFVector n = c.v;
    n.Normalize();
    ExpectVector(n, c.normal.x, c.normal.y, c.normal.z, 1e-7f);
    sFVector copy;
    copy.SetNormalized(c.v);
    // No tolerance here: both forms must round alike.
    ExpectVector(copy, n.x, n.y, n.z);
  }
}

TEST(FVector, ComponentHelpers)
{
  sFVector v{-3, 2, 1};
  EXPECT_EQ(v.MaxAbs(), 3.0f);
  EXPECT_EQ(v.AbsSum(), 6.0f);
  EXPECT_FLOAT_EQ(v.Length(), std::sqrt(14.0f));

  sFVector p{2, 3, 4};
  sFVector unit{0, 1, 0};
  // The dot product with the unit vector is 3, so Project leaves (0, 3, 0) and RemoveProjection
  // leaves the rest; the two add up to p again.
  sFVector along = p;
  along.Project(unit);
  ExpectVector(along, 0, 3, 0);
  sFVector across = p;
  across.RemoveProjection(unit);
  ExpectVector(across, 2, 0, 4);

  sFVector a{0, 0, 0}, b{2, 4, -8};
  // Blend writes the result to both vectors, so b's old value is lost: 0 + 0.25 * (2, 4, -8) =
  // (0.5, 1, -2).
  a.Blend(b, 0.25f);
  ExpectVector(a, 0.5f, 1, -2);
  ExpectVector(b, 0.5f, 1, -2);

  sFVector c;
  c.SetCross(sFVector{1, 0, 0}, sFVector{0, 1, 0});
  ExpectVector(c, 0, 0, 1);

  // Each bound moves only where the vector lies outside it: x lowers min to -1 and leaves max at
  // 0.
  sFVector min{0, 0, 0}, max{0, 0, 0};
  sFVector{-1, 5, 2}.UpdateBounds(min, max);
  ExpectVector(min, -1, 0, 0);
  ExpectVector(max, 0, 5, 2);
}

// The fourth row of an sFMatrix moves a point; a direction only turns.
TEST(FVector, TranslationRowMovesPointsOnly)
{
  sMatrix33 turn;
  turn.SetRotation(0, 0, kHalfPi);  // x to -y
  sFMatrix m;
  m.Set(turn, sFVector{10, 20, 30});
  // Turned to (0, -1, 0), then moved by (10, 20, 30).
  sFVector point{1, 0, 0};
  point.Transform(m);
  ExpectVector(point, 10, 19, 30, 1e-6f);
  sFVector direction{1, 0, 0};
  direction.Rotate(m);
  ExpectVector(direction, 0, -1, 0, 1e-6f);
  direction.RotateBack(m);
  ExpectVector(direction, 1, 0, 0, 1e-6f);
  // TransformBack does not undo Transform, because it adds the translation instead of taking it
  // off first: (0, -1, 0) turns to (1, 0, 0) and lands at (11, 20, 30).
  sFVector back{0, -1, 0};
  back.TransformBack(m);  // the transposed rotation, then the translation
  ExpectVector(back, 11, 20, 30, 1e-6f);
}

TEST(FVector, RotationByMatrix33AndBack)
{
  sMatrix33 r;
  r.SetRotation(0.3f, -0.7f, 1.1f);
  sFVector v{1, 2, 3};
  sFVector w;
  w.SetRotate(v, r);
  sFVector same = v;
  same.Rotate(r);
  ExpectVector(same, w.x, w.y, w.z);
  w.RotateBack(r);
  ExpectVector(w, 1, 2, 3, 1e-5f);
}

TEST(FVector2, GroundPlaneRotation)
{
  sMatrix33 r;
  r.SetRotation(kHalfPi, 0, 0);  // about y
  // The two components stand for x and z, so v.y is compared with the full vector's z.
  sFVector2 v{1, 0};
  v.Rotate(r);
  sFVector full{1, 0, 0};
  full.Rotate(r);
  EXPECT_NEAR(v.x, full.x, 1e-7f);
  EXPECT_NEAR(v.y, full.z, 1e-7f);

  sFVector2 a{1, 2}, b{3, 6};
  a.Blend(b, 0.5f);
  EXPECT_EQ(a.x, 2.0f);
  EXPECT_EQ(b.y, 4.0f);
  sFVector2 p{2, 3};
  p.RemoveProjection(sFVector2{1, 0});
  EXPECT_EQ(p.x, 0.0f);
  EXPECT_EQ(p.y, 3.0f);
}

TEST(FVector4, TransformsAndNormalize)
{
  sFMatrix m;
  m.Identity();
  m.m[3][0] = 5;
  m.m[0][3] = 2;  // a projective column, seen only by the full product
  sFVector4 src{1, 2, 3, 0.5f};
  sFVector4 out;
  // The source counts as a point whatever its w: x is 1 + 5 = 6, and w comes out as 1.
  out.SetTransform(src, m);
  EXPECT_EQ(out.x, 6.0f);
  EXPECT_EQ(out.w, 1.0f);
  // The translation row is left out and the source's w carried over.
  out.SetRotate(src, m);
  EXPECT_EQ(out.x, 1.0f);
  EXPECT_EQ(out.w, 0.5f);
  // Here w weighs the translation and the fourth column counts: x = 1 + 0.5 * 5 = 3.5, w = 1 * 2 +
  // 0.5 = 2.5.
  out.SetTransform4(src, m);
  EXPECT_EQ(out.x, 3.5f);
  EXPECT_EQ(out.w, 2.5f);

  sFVector4 zero{0, 0, 0, 0};
  zero.Normalize();
  EXPECT_EQ(zero.x, 1.0f);
  EXPECT_EQ(zero.w, 0.0f);
  sFVector4 n;
  n.SetNormalized(sFVector{0, 0, 0});
  EXPECT_EQ(n.x, 1.0f);
  EXPECT_EQ(n.w, 0.0f);
  sFVector4 c;
  // The 7s in w must not reach the result, whose w is 0.
  c.SetCross(sFVector4{0, 1, 0, 7}, sFVector4{0, 0, 1, 7});
  EXPECT_EQ(c.x, 1.0f);
  EXPECT_EQ(c.w, 0.0f);
}

// SetColor puts the lowest byte in x, GetColor packs x in bits 16-23: the
// pair trades the lowest and the third byte.
TEST(FVector4, ColorBytesTradePlaces)
{
  struct Case {
    uint32_t in, out;
  };
  // In 0x12345678 the bytes 0x78 and 0x34 swap, while 0x12 and 0x56 stay.
  const Case cases[] = {
      {0x00FF0000, 0x000000FF}, {0xFF000000, 0xFF000000}, {0x12345678, 0x12785634}, {0xFFFFFFFF, 0xFFFFFFFF}};
  for (const Case& c : cases) {
    sFVector4 v;
    v.SetColor(c.in);
    EXPECT_EQ(v.GetColor(), c.out) << std::hex << c.in;
  }
  sFVector4 v;
  v.SetColor(0x00FF0000);
  EXPECT_EQ(v.x, 0.0f);
  EXPECT_EQ(v.z, 1.0f);
  // 2 is limited to 0xFF and -1 to 0; 0.999 * 255 = 254.7 is cut to 0xFE, and 127.5 to 0x7F.
  sFVector4 out{2.0f, -1.0f, 0.999f, 0.5f};  // limited and truncated
  EXPECT_EQ(out.GetColor(), 0x7FFF00FEu);
}

TEST(FVector, WordStreamRoundTrip)
{
  // Three words and four fill the buffer exactly, so the two reads below use up the reader's data
  // before Read3.
  uint32_t words[7];
  sWordWriter out(words, sizeof words);
  sFVector{1.5f, -2, 3}.Write(out);
  sFVector4{4, 5, 6, 7}.Write(out);
  EXPECT_TRUE(out.Ok());
  EXPECT_EQ(out.Written(), 28u);
  sWordReader in(words, sizeof words);
  sFVector v;
  v.Read(in);
  sFVector4 w;
  w.Read(in);
  ExpectVector(v, 1.5f, -2, 3);
  EXPECT_EQ(w.w, 7.0f);
  EXPECT_TRUE(in.Ok());
  w.Read3(in);  // past the end: fails and reads zeros
  EXPECT_TRUE(in.Failed());
  EXPECT_EQ(w.x, 0.0f);
}

}  // namespace
