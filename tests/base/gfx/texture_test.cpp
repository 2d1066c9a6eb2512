// sTexture on the headless device: uploads of every kind drawn and read
// back, mip levels, the fallback and retry chains, render targets, the
// 'ETEX' record and the stage setter.
#include "base/gfx/texture.hpp"

#include "base/core/broker.hpp"
#include "base/core/memory.hpp"
#include "base/core/pack_archive.hpp"
#include "base/core/pack_writer.hpp"
#include "base/core/types.hpp"
#include "base/gfx/bitmap.hpp"
#include "base/gfx/device_context.hpp"
#include "base/gfx/device_state.hpp"
#include "base/gfx/geometry.hpp"
#include "base/gfx/picture_files.hpp"
#include "base/gfx/render_stats.hpp"
#include "base/sys/platform_state.hpp"
#include "platform/window.hpp"
#include "tests/base/gfx/gfx_fixture.hpp"

#include <cstring>
#include <vector>

namespace {

using namespace platform::gpu;

// These flags describe TexturedVertex: a position with rhw, a diffuse colour and one coordinate
// pair. Change the two together, or the device reads the vertices at the wrong offsets.
constexpr uint32_t kTexturedFlags = sKindFlags(GK_TRIANGLES) | GF_RHW | GF_DIFFUSE | GF_ONE_PAIR;
// Colours without alpha, as Pixel returns them. Bitmaps need 0xFF000000 added to be opaque.
constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF;

// 28 bytes: four floats, the colour and two floats. The quads pass sizeof v[0] as their stride.
struct TexturedVertex {
  float x, y, z, rhw;
  uint32_t colour;
  float u, v;
};

// Keeps the objects a test creates and offers the pattern, the quad and the checks that most tests
// share. The usual path is Quadrants, perhaps Converted, a texture made from the bitmap, Draw, and
// then ExpectQuadrants on the screenshot.
struct TextureTest : GfxTest {
  void TearDown() override
  {
    // The kept objects go first, while the fixture below is still up; its own teardown comes last.
    for (sSimpleObject* object : objects_)
      object->Release();
    objects_.clear();
    GfxTest::TearDown();
  }
  // Released at the end of the test.
  template <class T>
  T* Keep(T* object)
  {
    // Takes over the caller's reference without adding one. A test that keeps an object must not
    // release it as well.
    objects_.push_back(object);
    return object;
  }
  // The new texture has no device texture until a bitmap, an upload or a render target call makes
  // one.
  sTexture* NewTexture() { return Keep(sNEW(sTexture)); }
  // An ARGB8888 bitmap of four quadrants: red, green / blue, white.
  sBitmap* Quadrants(int width, int height)
  {
    sBitmap* bitmap = Keep(sNEW(sBitmap));
    bitmap->Create(BK_ARGB8888, width, height, 1);
    // Rows lie directly behind each other. In an 8x8 bitmap pixel (5, 2) is word 2 * 8 + 5 = 21;
    // it is in the right half of the upper rows and so green.
    auto* pixels = reinterpret_cast<uint32_t*>(bitmap->pixels);
    for (int y = 0; y < height; y++)
      for (int x = 0; x < width; x++)
        pixels[y * width + x] = 0xFF000000 | (y < height / 2 ? (x < width / 2 ? kRed : kGreen)
                                                             : (x < width / 2 ? kBlue : kWhite));
    return bitmap;
  }
  sBitmap* Converted(const sBitmap* source, int kind, uint32_t compound = 0)
  {
    sBitmap* bitmap = Keep(sNEW(sBitmap));
    // Has to be set before the conversion, which is given only the source, the kind and a flag. It
    // matters for BK_COMPOUND alone, so the other callers leave it at 0.
    bitmap->compound = compound;
    bitmap->ConvertFrom(source, kind, false);
    return bitmap;
  }
  // Draws the texture with point sampling on a screen quad of size x size
  // pixels at (8, 8) and takes the screenshot.
  void Draw(BaseTexture* texture, float size = 16, uint32_t mipFilter = TEXF_NONE)
  {
    // Pixel centres lie on whole coordinates, so the corners are moved by half a pixel. A size of
    // 16 gives edges at 7.5 and 23.5, which covers exactly pixels 8 to 23; without the shift the
    // samples would fall on texel borders.
    float x0 = 8, y0 = 8, x1 = x0 + size, y1 = y0 + size;
    const TexturedVertex v[4] = {{x0 - 0.5f, y0 - 0.5f, 0.5f, 1, 0xFFFFFFFF, 0, 0},
                                 {x1 - 0.5f, y0 - 0.5f, 0.5f, 1, 0xFFFFFFFF, 1, 0},
                                 {x0 - 0.5f, y1 - 0.5f, 0.5f, 1, 0xFFFFFFFF, 0, 1},
                                 {x1 - 0.5f, y1 - 0.5f, 0.5f, 1, 0xFFFFFFFF, 1, 1}};
    sGeometry* quad = QuadGeometry(Geometry(), v, sizeof v[0], kTexturedFlags);
    Frame(0xFF000000, [&] { AddSampled(quad, texture, mipFilter); });
  }
  // A job that draws the quad with the texture, point sampled.
  void AddSampled(sGeometry* quad, BaseTexture* texture, uint32_t mipFilter)
  {
    // TOP_SELECTARG1 with ARG_TEXTURE passes the texel through without the vertex colour. Point
    // filters and clamping keep neighbouring texels and the opposite edge out of the result, which
    // lets many checks use a tolerance of 0.
    AddStateJob(quad,
                {{sStageStateIndex(0, TSS_COLOROP), TOP_SELECTARG1},
                 {sStageStateIndex(0, TSS_COLORARG1), ARG_TEXTURE},
                 {sSamplerStateIndex(0, SAMP_MINFILTER), TEXF_POINT},
                 {sSamplerStateIndex(0, SAMP_MAGFILTER), TEXF_POINT},
                 {sSamplerStateIndex(0, SAMP_MIPFILTER), mipFilter},
                 {sSamplerStateIndex(0, SAMP_ADDRESSU), TADDRESS_CLAMP},
                 {sSamplerStateIndex(0, SAMP_ADDRESSV), TADDRESS_CLAMP}},
                true, texture);
  }
  // The four quadrants of a 16-pixel quad drawn by Draw.
  void ExpectQuadrants(const uint32_t (&colours)[4], int tolerance, const std::string& what)
  {
    // The quadrants meet at pixel 16. Each point lies two pixels in from a corner of the quad,
    // well away from that border, in the order red, green, blue, white of Quadrants.
    const int points[4][2] = {{10, 10}, {21, 10}, {10, 21}, {21, 21}};
    for (int i = 0; i < 4; i++)
      EXPECT_TRUE(NearColour(Pixel(points[i][0], points[i][1]), colours[i], tolerance)) << what << " quadrant " << i;
  }
  // Reopens the device on the recording adapter, for refused formats.
  void Reopen()
  {
    Close();
    // The adapter must be in place before Open creates a device on it. It gets a pointer to plan,
    // so a test can still change the plan after reopening.
    UseRecordingAdapter(&plan);
    Open(kWidth, kHeight, WF_DIRECT3D);
  }
  std::vector<uint32_t> WriteWords(sSimpleObject* root)
  {
    std::vector<uint32_t> words(4096);
    // The writer counts in bytes, the vector in words: 4096 words are 16384 bytes. A failed write
    // gives an empty vector.
    sWordWriter out(words.data(), words.size() * 4);
    if (!sBrokerInstance->WriteStream(out, root))
      return {};
    words.resize(out.Written() / 4);
    return words;
  }
  // Returns the root object, or null if the stream is refused. The caller owns the result.
  sSimpleObject* ReadWords(const std::vector<uint32_t>& words)
  {
    sWordReader in(words.data(), words.size() * 4);
    return sBrokerInstance->ReadStream(in);
  }

private:
  // One reference for each entry, given up in TearDown.
  std::vector<sSimpleObject*> objects_;
};

// Converts one pattern to each kind and uploads it. A kind the device does not take directly must
// arrive as the listed fallback and still show the same four quadrants.
TEST_F(TextureTest, EveryKindUploadsAsItselfOrItsFallbackAndDrawsItsPixels)
{
  // The block kinds stay as they are only on a device that takes them; otherwise their cases
  // expect ARGB8888.
  bool dxt = sDeviceTakesDXT();
  struct Case {
    int kind;
    int textureKind;
    // For BK_I8 and BK_I16, red becomes 255 / 4 = 63.75, which lies between the four-bit steps
    // 0x33 and 0x44. Green becomes 127.5, between 0x77 and 0x88.
    uint32_t colours[4];
    // Allowed difference per channel. 0x11 is one step of a four-bit channel, since error
    // diffusion may round a pixel either way; the block kinds and the palettes get 8 for their own
    // losses.
    int tolerance;
    uint32_t compound;
  } cases[] = {
      {BK_RGB565, BK_RGB565, {kRed, kGreen, kBlue, kWhite}, 0, 0},
      {BK_ARGB1555, BK_ARGB1555, {kRed, kGreen, kBlue, kWhite}, 0, 0},
      {BK_ARGB4444, BK_ARGB4444, {kRed, kGreen, kBlue, kWhite}, 0, 0},
      {BK_RGB888, BK_ARGB8888, {kRed, kGreen, kBlue, kWhite}, 0, 0},
      {BK_ARGB8888, BK_ARGB8888, {kRed, kGreen, kBlue, kWhite}, 0, 0},
      {BK_INDEX8, BK_ARGB8888, {kRed, kGreen, kBlue, kWhite}, 8, 0},
      {BK_A8, BK_ARGB4444, {kWhite, kWhite, kWhite, kWhite}, 0, 0},
      // Grey (R + 2G + B) / 4, kept in four bits with error diffusion.
      {BK_I8, BK_ARGB4444, {0x333333, 0x777777, 0x333333, kWhite}, 0x11, 0},
      {BK_I16, BK_ARGB4444, {0x333333, 0x777777, 0x333333, kWhite}, 0x11, 0},
      {BK_ABGR8888, BK_ARGB8888, {kRed, kGreen, kBlue, kWhite}, 0, 0},
      {BK_ABGR1555, BK_ARGB1555, {kRed, kGreen, kBlue, kWhite}, 0, 0},
      {BK_DXT1, dxt ? BK_DXT1 : BK_ARGB8888, {kRed, kGreen, kBlue, kWhite}, 8, 0},
      {BK_DXT3, dxt ? BK_DXT3 : BK_ARGB8888, {kRed, kGreen, kBlue, kWhite}, 8, 0},
      {BK_DXT5, dxt ? BK_DXT5 : BK_ARGB8888, {kRed, kGreen, kBlue, kWhite}, 8, 0},
      {BK_INDEX4, BK_ARGB4444, {kRed, kGreen, kBlue, kWhite}, 8, 0},
      // Beyond the device's support table: expanded to ARGB8888.
      {BK_COMPOUND, BK_ARGB8888, {kRed, kGreen, kBlue, kWhite}, 40, 0x040802},
  };
  sBitmap* pattern = Quadrants(8, 8);
  for (const Case& c : cases) {
    sBitmap* bitmap = Converted(pattern, c.kind, c.compound);
    sTexture* texture = NewTexture();
    texture->CreateFromBitmap(bitmap);
    ASSERT_NE(texture->device, nullptr) << c.kind;
    EXPECT_EQ(texture->kind, c.textureKind) << c.kind;
    EXPECT_EQ(texture->width, 8);
    EXPECT_EQ(texture->mipLevels, 1);
    int bytes = 0, levels = 0;
    // The expected size is that of the texture's kind, not the bitmap's. The 8x8 BK_INDEX8 bitmap
    // becomes ARGB8888 and counts as 8 * 8 * 4 = 256 bytes.
    sBitmapSize(8, 8, 1, c.textureKind, &bytes, &levels);
    EXPECT_EQ(texture->byteSize, bytes) << c.kind;
    Draw(texture->device);
    ExpectQuadrants(c.colours, c.tolerance, "kind " + std::to_string(c.kind));
  }
}

TEST_F(TextureTest, TextureMemoryIsCountedUntilTheTextureGoes)
{
  int before = sTotals.textureBytes;
  uint32_t created = sStats.counter[STAT_CREATETEX];
  // Not handed to Keep, because the test releases it itself and then checks the total.
  sTexture* texture = sNEW(sTexture);
  texture->CreateFromBitmap(Quadrants(16, 8));
  // 16 * 8 pixels of four bytes add 512 bytes.
  EXPECT_EQ(sTotals.textureBytes, before + 16 * 8 * 4);
  EXPECT_EQ(sStats.counter[STAT_CREATETEX], created + 1);
  texture->Release();
  // The release has to take off exactly what the creation added.
  EXPECT_EQ(sTotals.textureBytes, before);
}

// Gives every level one colour of its own, so the colour on the screen tells which level was
// sampled.
TEST_F(TextureTest, EachMipLevelKeepsItsOwnPixels)
{
  sBitmap* bitmap = Keep(sNEW(sBitmap));
  bitmap->Create(BK_ARGB8888, 8, 8, 4);
  // The loop below writes levels 0 to 3, so all four have to exist: 8x8, 4x4, 2x2 and 1x1.
  ASSERT_EQ(bitmap->mipLevels, 4);
  const uint32_t colours[4] = {kRed, kGreen, kBlue, kWhite};
  for (int level = 0; level < 4; level++) {
    sBitmapLevel l = bitmap->Level(level);
    for (int i = 0; i < l.width * l.height; i++)
      reinterpret_cast<uint32_t*>(l.pixels)[i] = 0xFF000000 | colours[level];
  }
  sTexture* texture = NewTexture();
  texture->CreateFromBitmap(bitmap);
  EXPECT_EQ(texture->mipLevels, 4);
  // 85 texels over the whole chain, 340 bytes.
  EXPECT_EQ(texture->byteSize, (64 + 16 + 4 + 1) * 4);
  // A quad of 8 pixels samples level 0, of 4 pixels level 1, and so on.
  for (int level = 0; level < 4; level++) {
    // A quad of 8 >> level pixels shows 1 << level texels per pixel, and the point mip filter then
    // picks that level. At level 2 the quad has 2 pixels for 8 texels, four to a pixel. Pixel (8,
    // 8) is the first of the quad at every size.
    Draw(texture->device, float(8 >> level), TEXF_POINT);
    EXPECT_TRUE(NearColour(Pixel(8, 8), colours[level], 0)) << "level " << level;
  }
}

TEST_F(TextureTest, UploadConvertsABitmapOfAnotherSizeOrKind)
{
  sTexture* texture = NewTexture();
  texture->CreateFromBitmap(Quadrants(8, 8));
  // Read after the creation, so only the upload that follows is counted.
  uint32_t updates = sStats.counter[STAT_UPDATETEX];
  // Twice the size in RGB565: resampled and converted to the texture.
  texture->Upload(Converted(Quadrants(16, 16), BK_RGB565));
  EXPECT_EQ(sStats.counter[STAT_UPDATETEX], updates + 1);
  // Size and kind stay those of the texture; the bitmap is adapted to them.
  EXPECT_EQ(texture->width, 8);
  EXPECT_EQ(texture->kind, BK_ARGB8888);
  Draw(texture->device);
  ExpectQuadrants({kRed, kGreen, kBlue, kWhite}, 0, "resampled");
  // A texture that has no device texture yet makes one.
  sTexture* fresh = NewTexture();
  // Without a device texture there is no size to adapt to, so the new one takes the bitmap's.
  fresh->Upload(Quadrants(4, 4));
  EXPECT_NE(fresh->device, nullptr);
  EXPECT_EQ(fresh->width, 4);
}

// Only a bitmap with both sides off is replaced. One side that is a power of two is enough to keep
// it: 256x100 and 100x64 go through with their own size.
TEST_F(TextureTest, ABitmapWithNeitherSideAPowerOfTwoBecomesASmallRedTexture)
{
  sBitmap* odd = Quadrants(100, 100);
  sTexture* texture = NewTexture();
  texture->CreateFromBitmap(odd);
  EXPECT_NE(app.debug.find("non-power2 texture 100,100\n"), std::string::npos) << app.debug;
  EXPECT_EQ(texture->width, 16);
  EXPECT_EQ(texture->height, 16);
  EXPECT_EQ(odd->width, 16) << "the bitmap itself is replaced";
  Draw(texture->device);
  ExpectQuadrants({kRed, kRed, kRed, kRed}, 0, "red");

  // Removes the first message, which the searches below would otherwise still find.
  app.debug.clear();
  for (auto [w, h] : {std::pair{256, 100}, std::pair{100, 64}}) {
    sTexture* kept = NewTexture();
    kept->CreateFromBitmap(Quadrants(w, h));
    EXPECT_EQ(app.debug.find("non-power2"), std::string::npos) << w << "x" << h;
    EXPECT_EQ(kept->width, w);
    EXPECT_EQ(kept->height, h);
  }
}

TEST_F(TextureTest, KindsTheDeviceRefusesFollowTheFallbackTable)
{
  struct Case {
    const char* name;
    int kind;
    std::vector<Format> refused;
    int textureKind;
  } cases[] = {
      {"I16 without ARGB4444 goes 9 -> 3 -> 5", BK_I16, {FMT_A4R4G4B4}, BK_ARGB8888},
      {"RGB565 without itself takes ARGB1555", BK_RGB565, {FMT_R5G6B5}, BK_ARGB1555},
      {"RGB565 without both 16-bit kinds", BK_RGB565, {FMT_R5G6B5, FMT_A1R5G5B5}, BK_ARGB8888},
      {"DXT1 without block formats", BK_DXT1, {FMT_DXT1, FMT_DXT3, FMT_DXT5}, BK_ARGB8888},
  };
  for (const Case& c : cases) {
    // Refuses the formats for plain textures only (usage 0), so render targets can still be made
    // when the device opens.
    plan.refuseFormat = [&](Format format, uint32_t usage) {
      return usage == 0 && std::find(c.refused.begin(), c.refused.end(), format) != c.refused.end();
    };
    // The plan is set first because the supported kinds are found out while the device opens.
    Reopen();
    sTexture* texture = NewTexture();
    texture->CreateFromBitmap(Converted(Quadrants(8, 8), c.kind));
    EXPECT_EQ(texture->kind, c.textureKind) << c.name;
    // The fallback must come from the table. This message would mean that the refused kind was
    // tried and its creation failed.
    EXPECT_EQ(app.debug.find("Failed to load Texture"), std::string::npos) << c.name;
    // Gives up the device texture before the next pass closes the device it was made on.
    texture->ReleaseDevice();
  }
  // The last case refused all three block formats, and that device is still open.
  EXPECT_FALSE(sDeviceTakesDXT());
}

// Here the device claims to support the formats but fails to create the texture, so the retry
// chain is used instead of the fallback table. ARGB4444 with ARGB1555 failing as well needs both
// steps and ends at ARGB8888.
TEST_F(TextureTest, AFailedCreationRetriesAsARGB1555ThenARGB8888)
{
  struct Case {
    int kind;
    std::vector<Format> failing;
    int textureKind;
  } cases[] = {
      {BK_RGB565, {FMT_R5G6B5}, BK_ARGB1555},
      {BK_ARGB4444, {FMT_A4R4G4B4, FMT_A1R5G5B5}, BK_ARGB8888},
      {BK_ARGB1555, {FMT_A1R5G5B5}, BK_ARGB8888},
  };
  Reopen();
  for (const Case& c : cases) {
    // Each case has to log the message itself, not find the one from the case before.
    app.debug.clear();
    plan.refuseTexture = [&](Format format, uint32_t) {
      return std::find(c.failing.begin(), c.failing.end(), format) != c.failing.end();
    };
    sTexture* texture = NewTexture();
    texture->CreateFromBitmap(Converted(Quadrants(8, 8), c.kind));
    EXPECT_EQ(texture->kind, c.textureKind) << c.kind;
    EXPECT_NE(app.debug.find("Failed to load Texture. This should never be possible with the new code! Lets try "
                             "again...\n"),
              std::string::npos);
    // Tolerance 0 holds for the 16-bit kinds too, because the pattern only has channels of 0 and
    // 255.
    Draw(texture->device);
    ExpectQuadrants({kRed, kGreen, kBlue, kWhite}, 0, "retried kind " + std::to_string(c.kind));
  }
  // With every creation refused the chain runs out, and that is fatal.
  plan.refuseTexture = [](Format, uint32_t) { return true; };
  sTexture* texture = NewTexture();
  EXPECT_FATAL(texture->CreateFromBitmap(Quadrants(8, 8)), "could not create texture");
}

TEST_F(TextureTest, KindsOutsideTheKindsAreRefused)
{
  sBitmap* bitmap = Quadrants(8, 8);
  // One past the last valid kind.
  bitmap->kind = BK_KIND_COUNT;
  sTexture* texture = NewTexture();
  EXPECT_FATAL(texture->CreateFromBitmap(bitmap), "Assertion");
  // Puts the real kind back, so that the bitmap is whole again when the fixture releases it.
  bitmap->kind = BK_ARGB8888;
  // Both ends are checked: -1 lies before the table and BK_KIND_COUNT just behind it.
  EXPECT_EQ(sTextureFormatOf(-1), FMT_UNKNOWN);
  EXPECT_EQ(sTextureFormatOf(BK_KIND_COUNT), FMT_UNKNOWN);
  EXPECT_FALSE(sTextureKindSupported(BK_COMPRESS));
  EXPECT_FALSE(sTextureKindSupported(BK_COMPOUND));
}

TEST_F(TextureTest, ALevelThatCannotBeLockedEndsTheUpload)
{
  // A render target's levels live on the device only.
  sTexture* target = NewTexture();
  ASSERT_TRUE(target->CreateRenderTarget(8, 8, 1, 0));
  // Gives the target the kind of the bitmap. This kind is also the "type 5" in the expected
  // message.
  target->kind = BK_ARGB8888;
  target->Upload(Quadrants(8, 8));
  // The upload logs the level it could not lock and returns; it is not fatal.
  EXPECT_NE(app.debug.find("Could not upload mipmap 0 for texture type 5\n"), std::string::npos) << app.debug;
}

TEST_F(TextureTest, DxtLevelsHoldTheBitmapsBlocksRowByRow)
{
  if (!sDeviceTakesDXT())
    GTEST_SKIP() << "the device has no block formats";
  // One kind with 8 bytes for a block of 4x4 pixels and one with 16, so a wrong block size shows
  // up in one of them.
  for (int kind : {BK_DXT1, BK_DXT5}) {
    sBitmap* source = Keep(sNEW(sBitmap));
    source->Create(BK_ARGB8888, 16, 8, 2);
    // Bands of four rows, so every row of blocks differs from the next.
    auto* pixels = reinterpret_cast<uint32_t*>(source->pixels);
    // In level 0 pixels 0 to 63 are the rows 0 to 3 and take 0xFFF08020; pixels 64 to 127 take the
    // other colour. Block rows that were swapped or skipped would therefore not compare equal.
    for (int i = 0; i < source->totalBytes / 4; i++)
      pixels[i] = (i / 16) / 4 % 2 ? 0xFF2040F0 : 0xFFF08020;
    sBitmap* bitmap = Keep(sNEW(sBitmap));
    bitmap->Create(kind, 16, 8, 2);
    bitmap->Convert(source, 0x30);
    sTexture* texture = NewTexture();
    texture->CreateFromBitmap(bitmap);
    ASSERT_EQ(texture->kind, kind);
    ASSERT_EQ(texture->mipLevels, 2);
    for (int level = 0; level < 2; level++) {
      sBitmapLevel expected = bitmap->Level(level);
      LockedRect locked{};
      ASSERT_FALSE(Failed(texture->device->LockRect(uint32_t(level), locked, nullptr, 0)));
      // Rows of blocks, not of pixels: two at level 0, which is 16x8, and one at level 1, which is
      // 8x4.
      int rows = expected.height / 4;
      // The comparison of the whole level at once only works if the device puts no padding between
      // the rows. For DXT1 a row of level 0 is four blocks, 32 bytes.
      ASSERT_EQ(locked.pitch, expected.lineBytes) << "a row of blocks";
      EXPECT_EQ(rows * expected.lineBytes, expected.bytes);
      EXPECT_EQ(std::memcmp(locked.bits, expected.pixels, size_t(expected.bytes)), 0) << kind << " level " << level;
      ASSERT_FALSE(Failed(texture->device->UnlockRect(uint32_t(level))));
    }
  }
}

// ---------------------------------------------------------------- render targets

TEST_F(TextureTest, RenderTargetSizesFollowTheirFlags)
{
  // A limited side is cut on its own. The 64x48 device rounds up to 64x64, so 100x40 becomes
  // 64x40. TF_NODEPTH lifts the limit, and TF_SCREENSIZE ignores the size asked for.
  struct Case {
    int width, height;
    uint32_t flags;
    int expectedWidth, expectedHeight, usage;
  } cases[] = {
      {32, 16, 0, 32, 16, USAGE_RENDERTARGET},
      // Larger than the 64x48 device: the device size rounded up to powers of two.
      {100, 40, 0, 64, 40, USAGE_RENDERTARGET},
      {100, 100, TF_NODEPTH, 100, 100, USAGE_RENDERTARGET},
      {8, 8, TF_SCREENSIZE, kWidth, kHeight, USAGE_RENDERTARGET},
      {100, 100, TF_ONELEVEL, 100, 100, 0},
  };
  for (const Case& c : cases) {
    app.debug.clear();
    sTexture* target = NewTexture();
    // Asks for four levels on purpose; the target must come out with one.
    ASSERT_TRUE(target->CreateRenderTarget(c.width, c.height, 4, c.flags));
    EXPECT_EQ(target->width, c.expectedWidth) << c.flags;
    EXPECT_EQ(target->height, c.expectedHeight) << c.flags;
    EXPECT_EQ(target->usage, c.usage);
    EXPECT_EQ(target->mipLevels, 1) << "one level whatever was asked";
    // TF_ONELEVEL gives a plain texture, with neither the usage nor the flag of a render target.
    // It still takes a slot, as the next check shows.
    EXPECT_EQ(target->flags & TF_RENDERTARGET, (c.flags & TF_ONELEVEL) ? 0u : uint32_t(TF_RENDERTARGET));
    ASSERT_NE(target->device, nullptr);
    EXPECT_NE(std::find(std::begin(sRenderTargetSlots), std::end(sRenderTargetSlots), target),
              std::end(sRenderTargetSlots));
    char line[96];
    std::snprintf(line, sizeof line, "*** RenderTarget %d x %d (format = %d)\n", c.expectedWidth, c.expectedHeight,
                  int(sGfx.renderTargetFormat));
    EXPECT_NE(app.debug.find(line), std::string::npos) << app.debug;
    // Dropping the device texture has to empty the slot as well, or the table would keep pointing
    // at a texture without one.
    target->ReleaseDevice();
    EXPECT_EQ(std::find(std::begin(sRenderTargetSlots), std::end(sRenderTargetSlots), target),
              std::end(sRenderTargetSlots));
  }
  // An offscreen target is a surface without a texture, and it takes no slot.
  sTexture* offscreen = NewTexture();
  ASSERT_TRUE(offscreen->CreateRenderTarget(16, 16, 1, TF_OFFSCREEN));
  EXPECT_NE(offscreen->surface, nullptr);
  EXPECT_EQ(offscreen->device, nullptr);
  EXPECT_EQ(std::find(std::begin(sRenderTargetSlots), std::end(sRenderTargetSlots), offscreen),
            std::end(sRenderTargetSlots));
}

TEST_F(TextureTest, The65thRenderTargetIsFatal)
{
  std::vector<sTexture*> targets;
  // Fills every slot. The fixture keeps the targets, so none is freed on the way.
  for (int i = 0; i < sTexture::kMaxRenderTargets; i++) {
    targets.push_back(NewTexture());
    ASSERT_TRUE(targets.back()->CreateRenderTarget(4, 4, 1, 0));
  }
  sTexture* extra = NewTexture();
  EXPECT_FATAL(extra->CreateRenderTarget(4, 4, 1, 0), "too many rendertargets (max is 64)");
  // Slot 10 is now the only free one, so the extra target has to land there.
  targets[10]->ReleaseDevice();
  EXPECT_TRUE(extra->CreateRenderTarget(4, 4, 1, 0)) << "a freed slot is taken again";
  EXPECT_EQ(sRenderTargetSlots[10], extra);
}

TEST_F(TextureTest, AFailedRenderTargetIsFalseWhenQuietAndLeavesNoSlot)
{
  Reopen();
  // Only render targets fail; plain textures can still be made.
  plan.refuseTexture = [](Format, uint32_t usage) { return (usage & USAGE_RENDERTARGET) != 0; };
  sTexture* target = NewTexture();
  // TF_QUIET turns the failure into a return value. The same call without it is fatal.
  EXPECT_FALSE(target->CreateRenderTarget(16, 16, 1, TF_QUIET));
  EXPECT_EQ(std::find(std::begin(sRenderTargetSlots), std::end(sRenderTargetSlots), target),
            std::end(sRenderTargetSlots));
  EXPECT_FATAL(target->CreateRenderTarget(16, 16, 1, 0), "could not create render-to-texture effects");
  // Opening the device again re-creates the targets in the slots. The plan still refuses them, so
  // a slot left behind by a failed call would make this fail.
  engine.OpenDevice(false, kWidth, kHeight);  // no slot holds a target to re-create
}

TEST_F(TextureTest, AScreenSizeTargetFollowsAResize)
{
  Close();
  Open(800, 600, WF_DIRECT3D);
  sTexture* target = NewTexture();
  // The 1x1 passed here is ignored in favour of the window size.
  ASSERT_TRUE(target->CreateRenderTarget(1, 1, 1, TF_SCREENSIZE));
  EXPECT_EQ(target->width, 800);
  EXPECT_EQ(target->height, 600);
  // Both the window and the client size kept in sPlatform have to change. The next frame then sees
  // the difference and resizes the device.
  platform::SetWindowSize(1024, 768);
  sPlatform.clientWidth = 1024;
  sPlatform.clientHeight = 768;
  Frame(0xFF000000, [] {});
  EXPECT_EQ(sPlatform.deviceWidth, 1024);
  EXPECT_EQ(target->width, 1024);
  EXPECT_EQ(target->height, 768);
  ASSERT_NE(target->device, nullptr);
  // Asks the device texture itself, since the width and height in the object could be right while
  // the surface still had the old size.
  SurfaceDesc desc{};
  target->device->GetSurfaceLevel(0)->GetDesc(desc);
  EXPECT_EQ(desc.width, 1024u);
  EXPECT_EQ(desc.height, 768u);
}

TEST_F(TextureTest, ATargetOfASixteenBitScreenKeepsItsAlphaFormatThroughAReset)
{
  Close();
  sPlatform.colourFormat = 1;  // the back buffer search starts at R5G6B5
  Open(kWidth, kHeight, WF_DIRECT3D | WF_FULLSCREEN);
  // The test needs two different formats here. If they were equal, a target re-created with the
  // wrong one would go unnoticed.
  ASSERT_EQ(sGfx.renderTargetFormat, FMT_R5G6B5);
  ASSERT_EQ(sGfx.alphaTargetFormat, FMT_A8R8G8B8);
  sTexture* target = NewTexture();
  ASSERT_TRUE(target->CreateRenderTarget(16, 16, 1, 0));
  EXPECT_EQ(target->format, FMT_A8R8G8B8);
  // Same size as before, so only the re-creation of the target is tested.
  engine.OpenDevice(false, kWidth, kHeight);
  ASSERT_NE(target->device, nullptr);
  SurfaceDesc desc{};
  target->device->GetSurfaceLevel(0)->GetDesc(desc);
  EXPECT_EQ(desc.format, FMT_A8R8G8B8) << "re-created with the format it was made with";
}

TEST_F(TextureTest, ATargetDrawnIntoIsSampledInTheSameFrame)
{
  sTexture* target = NewTexture();
  ASSERT_TRUE(target->CreateRenderTarget(16, 16, 1, 0));
  sViewport into = View();
  into.clearColour = 0xFF20C040;
  const TexturedVertex v[4] = {{7.5f, 7.5f, 0.5f, 1, 0xFFFFFFFF, 0, 0},
                               {23.5f, 7.5f, 0.5f, 1, 0xFFFFFFFF, 1, 0},
                               {7.5f, 23.5f, 0.5f, 1, 0xFFFFFFFF, 0, 1},
                               {23.5f, 23.5f, 0.5f, 1, 0xFFFFFFFF, 1, 1}};
  sGeometry* quad = QuadGeometry(Geometry(), v, sizeof v[0], kTexturedFlags);
  // This view draws nothing; opening it fills the target with its clear colour. The second view
  // then samples the target before the frame ends.
  engine.BeginView(into, target, nullptr);
  engine.EndView();
  sViewport screen = View();
  screen.clearColour = 0xFF000000;
  engine.BeginView(screen, nullptr, nullptr);
  AddSampled(quad, target->device, TEXF_NONE);
  engine.EndView();
  engine.EndFrame();
  Shoot();
  EXPECT_TRUE(NearColour(Pixel(15, 15), 0x20C040, 0));
  // Outside the quad, which ends at pixel 23, the screen keeps its own clear colour.
  EXPECT_EQ(Pixel(30, 30), 0u);
}

// ---------------------------------------------------------------- records

TEST_F(TextureTest, ARecordRoundTripKeepsItsFieldsAndSource)
{
  sTexture* texture = NewTexture();
  sBitmap* bitmap = Quadrants(8, 4);
  texture->width = 8;
  texture->height = 4;
  texture->kind = BK_ARGB8888;
  texture->mipLevels = 1;
  texture->recordWord = 0x12345678;
  std::strcpy(texture->name, "snow_field.bmp");
  texture->source = bitmap;
  // The texture's source is a second reference to the bitmap, beside the one the fixture holds.
  bitmap->AddRef();
  std::vector<uint32_t> words = WriteWords(texture);
  // The checks below read up to word 19.
  ASSERT_GE(words.size(), 20u);
  // Header, the class codes in mark order, then the texture's record: its
  // fields, the source's mark index, the padded name and a word 0.
  const std::vector<uint32_t> head = {0xDEADBEEF, 1, 2, 0, sClassCode::Texture, sClassCode::Bitmap,
                                      sClassCode::Texture, 2, 8, 4, BK_ARGB8888, 1, 0x12345678, 1};
  EXPECT_EQ(std::vector<uint32_t>(words.begin(), words.begin() + 14), head);
  // The name has 14 characters and is filled up with zeros to 16 bytes, the words 14 to 17.
  EXPECT_EQ(std::memcmp(&words[14], "snow_field.bmp\0\0", 16), 0);
  EXPECT_EQ(words[18], 0u);
  EXPECT_EQ(words[19], sClassCode::Bitmap);
  auto* copy = Keep(dynamic_cast<sTexture*>(ReadWords(words)));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->width, 8);
  EXPECT_EQ(copy->height, 4);
  EXPECT_EQ(copy->kind, BK_ARGB8888);
  EXPECT_EQ(copy->recordWord, 0x12345678u);
  EXPECT_STREQ(copy->name, "snow_field.bmp");
  EXPECT_EQ(copy->device, nullptr) << "reading makes no device texture";
  ASSERT_NE(copy->source, nullptr);
  // The bitmap has to come back with the same pixels, not just as an object.
  EXPECT_EQ(std::memcmp(copy->source->pixels, bitmap->pixels, size_t(bitmap->totalBytes)), 0);

  // The first use makes the device texture from the source.
  uint32_t sets = sStats.counter[STAT_SETTEXTURE];
  sSetStageTexture(0, copy);
  EXPECT_NE(copy->device, nullptr);
  EXPECT_EQ(sStageTextures[0], copy);
  sSetStageTexture(0, copy);
  EXPECT_EQ(sStats.counter[STAT_SETTEXTURE], sets + 1) << "the same texture again is not set";
  // Clearing the stage counts as a set of its own, and it leaves no pointer to the copy in the
  // stage table.
  sSetStageTexture(0, nullptr);
  EXPECT_EQ(sStats.counter[STAT_SETTEXTURE], sets + 2);
  // The stages are 0 to 3.
  EXPECT_FATAL(sSetStageTexture(4, copy), "Assertion");
}

// A stream of one 'ETEX' object with the given record.
std::vector<uint32_t> TextureStream(std::initializer_list<uint32_t> record)
{
  // The header for a single object: a count of 1, its class code in the list, and the code again
  // at the start of its record.
  std::vector<uint32_t> words = {0xDEADBEEF, 1, 1, 0, sClassCode::Texture, sClassCode::Texture};
  words.insert(words.end(), record);
  // The word that closes the stream. Without it even a good record could not be read.
  words.push_back(0xBADC0DED);
  return words;
}

TEST_F(TextureTest, RecordsOfVersionOneAreReadAndOthersRefused)
{
  // A version 1 record ends after the source index and has no name. The index 0xFFFFFFFF stands
  // for no source.
  auto* old = Keep(dynamic_cast<sTexture*>(ReadWords(TextureStream({1, 32, 16, 3, 2, 7, 0xFFFFFFFF}))));
  ASSERT_NE(old, nullptr);
  EXPECT_EQ(old->width, 32);
  EXPECT_EQ(old->height, 16);
  EXPECT_EQ(old->kind, 3);
  EXPECT_EQ(old->mipLevels, 2);
  EXPECT_EQ(old->recordWord, 7u);
  EXPECT_EQ(old->source, nullptr);
  EXPECT_STREQ(old->name, "");
  struct Case {
    const char* name;
    // Each record breaks one rule. 0xFFFFFFF0 is -16 as a signed width, source 5 points past the
    // only object, and the name word 0x41414141 has no zero byte to end it.
    std::initializer_list<uint32_t> record;
  } refused[] = {
      {"version 3", {3, 32, 16, 3, 2, 7, 0xFFFFFFFF, 0, 0}},
      {"version 0", {0, 32, 16, 3, 2, 7, 0xFFFFFFFF}},
      {"kind 18", {1, 32, 16, 18, 2, 7, 0xFFFFFFFF}},
      {"negative width", {1, 0xFFFFFFF0, 16, 3, 2, 7, 0xFFFFFFFF}},
      {"a source outside the stream", {1, 32, 16, 3, 2, 7, 5}},
      {"a name past the end", {2, 32, 16, 3, 2, 7, 0xFFFFFFFF, 0x41414141}},
  };
  for (const Case& c : refused)
    EXPECT_EQ(ReadWords(TextureStream(c.record)), nullptr) << c.name;
}

// ---------------------------------------------------------------- files and the screen

TEST_F(TextureTest, LoadNamesTheTextureByItsFileAndKeepsTheSourceWhenAsked)
{
  std::vector<uint8_t> bmp;
  sEncodeBMP(Quadrants(8, 8), bmp);
  sPackWriter writer;
  const char* name = "pistes/Piste_Marker_With_A_Very_Long_Name.bmp";
  // The pack holds the picture under the same path that Load is given below.
  writer.Add(name, bmp.data(), bmp.size());
  std::string archive = TestTempDir("texture_load") + "/textures.pak";
  ASSERT_TRUE(writer.Save(archive.c_str()));
  OpenPackFile(archive.c_str());
  sTexture* kept = sTexture::Load(name, true);
  ASSERT_NE(kept, nullptr);
  Keep(kept);
  // 31 characters are left, which with the closing zero make 32 bytes.
  EXPECT_STREQ(kept->name, "Piste_Marker_With_A_Very_Long_N") << "the part after the last separator, cut";
  ASSERT_NE(kept->source, nullptr);
  EXPECT_EQ(kept->source->width, 8);
  Draw(kept->device);
  ExpectQuadrants({kRed, kGreen, kBlue, kWhite}, 0, "loaded");
  // Without the source the device texture is the only copy of the picture.
  sTexture* dropped = sTexture::Load(name, false);
  ASSERT_NE(dropped, nullptr);
  Keep(dropped);
  EXPECT_EQ(dropped->source, nullptr);
  EXPECT_NE(dropped->device, nullptr);
  // A file that is in no pack gives null and is not fatal.
  EXPECT_EQ(sTexture::Load("pistes/missing.bmp", true), nullptr);
  ClosePackFiles();
}

TEST_F(TextureTest, AScreenTextureIsAPowerOfTwoUnlessTheDeviceTakesAnySize)
{
  // Neither side is a power of two, and the kind differs from the ARGB8888 that a screen texture
  // prefers.
  sBitmap* picture = Converted(Quadrants(100, 60), BK_ARGB1555);
  sTexture* any = NewTexture();
  any->CreateScreenTexture(picture);
  EXPECT_EQ(any->width, 100);
  EXPECT_EQ(any->height, 60);
  EXPECT_EQ(any->kind, BK_ARGB8888);
  EXPECT_EQ(any->mipLevels, 1);
  // From here on the device only takes powers of two, so each side is rounded up: 100 to 128 and
  // 60 to 64.
  sGfx.caps.nonPow2Conditional = false;
  sTexture* pow2 = NewTexture();
  pow2->CreateScreenTexture(picture);
  EXPECT_EQ(pow2->width, 128);
  EXPECT_EQ(pow2->height, 64);
  Draw(pow2->device);
  // The picture is stretched over the whole texture, not placed in a corner, so the quadrants
  // still meet in the middle.
  ExpectQuadrants({kRed, kGreen, kBlue, kWhite}, 0, "resampled screen texture");
  // Without ARGB8888 the screen texture falls back to ARGB1555.
  sGfx.textureSupport[BK_ARGB8888] = false;
  sTexture* sixteen = NewTexture();
  sixteen->CreateScreenTexture(picture);
  EXPECT_EQ(sixteen->kind, BK_ARGB1555);
}

}  // namespace
