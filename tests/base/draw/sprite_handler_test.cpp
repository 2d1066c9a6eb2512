// The sprite batcher: the quad lists and their two buffers, the clip rule
// of free quads, the stored bank, and sprites drawn headless on the back
// buffer and on a render target and read back.
#include "base/core/memory.hpp"
#include "base/draw/sprite_handler.hpp"
#include "base/gfx/bitmap.hpp"
#include "base/gfx/engine.hpp"
#include "base/gfx/material.hpp"
#include "base/gfx/render_job.hpp"
#include "base/gfx/texture.hpp"
#include "base/sys/platform_state.hpp"
#include "tests/base/core/broker_fixture.hpp"
#include "tests/base/draw/frame_fixture.hpp"
#include "tests/base/draw/target_fixture.hpp"
#include "tests/base/gfx/gfx_fixture.hpp"

#include <cstring>
#include <vector>

namespace {

// A bitmap of the given texels, rows from the top.
sBitmap* Pixels(int width, int height, std::initializer_list<uint32_t> texels)
{
  sBitmap* bitmap = sNEW(sBitmap);
  bitmap->Create(BK_ARGB8888, width, height, 1);
  std::vector<uint32_t> words(texels);
  std::memcpy(bitmap->pixels, words.data(), words.size() * 4);
  return bitmap;
}

// A handler of `sprites` sprites of flat 4x2 pictures.
sSpriteHandler* Handler(int sprites, int quads)
{
  sSpriteHandler* handler = sNEW(sSpriteHandler);
  handler->Allocate(sprites + 1, quads);
  for (int i = 0; i < sprites; i++) {
    sBitmap* bitmap = Pixels(4, 2, {0xFF000000u + uint32_t(i), 0, 0, 0, 0, 0, 0, 0});
    handler->AddSprite(bitmap, -1);
    bitmap->Release();
  }
  handler->SetScreenRect(0, 0, 800, 600);
  return handler;
}

class SpriteLists : public FrameTest {};

sSpriteVertex Corner(float x, float y)
{
  sSpriteVertex v;
  v.Set(x, y, 0xFFFFFFFF, 0, 0, 0, 0, 0);
  return v;
}

// A quad with one corner at the given place, the others well inside.
bool AddQuadWithCorner(sSpriteHandler* handler, float x, float y)
{
  const sSpriteVertex corners[4] = {Corner(10, 10), Corner(x, y), Corner(20, 20), Corner(10, 20)};
  return handler->AddQuad(0, corners);
}

TEST_F(SpriteLists, FreeQuadsOutsideTheScreenAreDroppedRectanglesNever)
{
  sSpriteHandler* handler = Handler(1, 16);
  struct Case {
    float x, y;
    bool kept;
  } cases[] = {
      {800.05f, 15, true}, {800.1f, 15, false}, {15, -0.01f, false}, {0, 0, true},
      {15, 600.05f, true}, {15, 600.1f, false}, {-0.01f, 15, false},
  };
  int kept = 0;
  for (const Case& c : cases) {
    EXPECT_EQ(AddQuadWithCorner(handler, c.x, c.y), c.kept) << c.x << ", " << c.y;
    kept += c.kept;
    EXPECT_EQ(handler->QuadCount(), kept) << "a dropped quad's slot is taken again";
  }
  handler->AddRect(0, -50, -50, 900, 700, 0xFFFFFFFF, 0);
  handler->DrawSprite(0, 790, 590, 810, 610);
  EXPECT_EQ(handler->TextureQuads(0), kept + 2);
  handler->Release();
}

TEST_F(SpriteLists, DrawSpriteTakesTheTexturesSizeForANegativeEdge)
{
  sSpriteHandler* handler = Handler(2, 4);
  handler->DrawSprite(1, 100, 50, -1, -1);
  const SpriteQuad* quad = handler->FirstQuad(1);
  ASSERT_NE(quad, nullptr);
  EXPECT_EQ(quad->corner[2].x, 104.0f);
  EXPECT_EQ(quad->corner[2].y, 52.0f);
  float width = -1, height = 7;
  handler->GetSpriteSize(1, 10, 10, &width, &height);
  EXPECT_EQ(width, 14.0f);
  EXPECT_EQ(height, 7.0f) << "a size of 0 or more stays";
  EXPECT_FATAL(handler->DrawSprite(2, 0, 0, 1, 1), "Assertion");  // an empty slot
  EXPECT_FATAL(handler->DrawSprite(3, 0, 0, 1, 1), "Assertion");  // beyond the capacity
  handler->Release();
}

TEST_F(SpriteLists, FlushQueuesOneJobPerTextureAndFillsTheOtherBufferNext)
{
  sSpriteHandler* handler = Handler(3, 8);
  handler->DrawSprite(2, 0, 0, 10, 10);
  handler->DrawSprite(0, 0, 0, 20, 20);
  handler->DrawSprite(2, 5, 5, 30, 30);
  const SpriteQuad* first = handler->FirstQuad(2);
  ASSERT_NE(first, nullptr);
  handler->Flush(false);
  // Texture 1 has no quads and no job; the others one each, in texture
  // order, holding their lists in the order the quads came.
  ASSERT_EQ(sJobCount(), 2);
  EXPECT_EQ(handler->BufferIndex(), 1);
  EXPECT_EQ(handler->QuadCount(), 0);

  // The next quads go to the other buffer: the listed ones stay as they
  // were for the renderer.
  for (int i = 0; i < 8; i++)
    handler->DrawSprite(2, 100, 100, 200, 200);
  EXPECT_NE(handler->FirstQuad(2), first);
  EXPECT_EQ(first->corner[2].x, 10.0f);
  ASSERT_NE(first->next, nullptr);
  EXPECT_EQ(first->next->corner[2].x, 30.0f);
  EXPECT_EQ(first->next->next, nullptr);
  // The buffer is full.
  EXPECT_FATAL(handler->DrawSprite(2, 0, 0, 1, 1), "Assertion");

  // A second flush in the frame would fill the buffer the first jobs read.
  EXPECT_FATAL(handler->Flush(false), "flushed twice in a frame");
  sDropFrame();
  handler->Flush(false);
  EXPECT_EQ(sJobCount(), 1);
  handler->Release();
}

TEST_F(SpriteLists, CopiesHaveMaterialsOfTheirOwnOverTheSameTextures)
{
  sSpriteHandler* bank = Handler(2, 4);
  sSpriteHandler* copy = sNEW(sSpriteHandler);
  copy->CopyFrom(bank);
  EXPECT_EQ(copy->SpriteCount(), 2);
  EXPECT_EQ(copy->TextureCapacity(), 3);
  for (int i = 0; i < 2; i++) {
    EXPECT_NE(copy->Material(i), bank->Material(i));
    EXPECT_EQ(copy->Material(i)->textures[0], bank->Material(i)->textures[0]);
    EXPECT_EQ(copy->Material(i)->flags, 0x31u);
  }
  bank->Release();
  copy->Release();
}

TEST_F(SpriteLists, BankRecordRoundTripsWithItsPictures)
{
  sSpriteHandler* bank = Handler(2, 12);
  std::vector<uint32_t> words = WriteWords(bank);
  bank->Release();
  ASSERT_FALSE(words.empty());
  // A version 2 record reads as version 1; the record follows the header
  // and the class codes of the handler and its three objects per sprite.
  const size_t record = 4 + 7 + 1;
  ASSERT_EQ(words[record], 1u);
  words[record] = 2;
  sSimpleObject* read = ReadWords(words);
  ASSERT_NE(read, nullptr);
  auto* handler = static_cast<sSpriteHandler*>(read);
  EXPECT_EQ(handler->SpriteCount(), 2);
  EXPECT_EQ(handler->TextureCapacity(), 3);
  EXPECT_EQ(handler->QuadCapacity(), 12);
  const sTexture* texture = handler->Material(1)->textures[0];
  ASSERT_NE(texture, nullptr);
  ASSERT_NE(texture->source, nullptr);
  EXPECT_EQ(texture->width, 4);
  EXPECT_EQ(reinterpret_cast<const uint32_t*>(texture->source->pixels)[0], 0xFF000001u);
  read->Release();
}

TEST_F(SpriteLists, DamagedBankRecordsAreRefused)
{
  sSpriteHandler* bank = Handler(2, 12);
  const std::vector<uint32_t> words = WriteWords(bank);
  bank->Release();
  const size_t record = 4 + 7 + 1;
  struct Case {
    const char* what;
    size_t word;
    uint32_t value;
  } cases[] = {
      {"version 3", 0, 3},
      {"more sprites than textures", 1, 4},
      {"a negative sprite count", 1, 0xFFFFFFFF},
      {"a texture capacity beyond the limit", 2, sSpriteHandler::kMaxTextures + 1},
      {"a negative quad capacity", 3, 0xFFFFFFFF},
      {"a quad capacity beyond the limit", 3, sSpriteHandler::kMaxQuads + 1},
      {"a sprite naming the handler itself", 4, 0},
      {"a sprite naming a texture", 5, 2},
      {"a sprite naming an object beyond the stream", 4, 99},
  };
  for (const Case& c : cases) {
    std::vector<uint32_t> damaged = words;
    damaged[record + c.word] = c.value;
    EXPECT_EQ(ReadWords(damaged), nullptr) << c.what;
  }
  std::vector<uint32_t> cut(words.begin(), words.begin() + long(record) + 5);
  EXPECT_EQ(ReadWords(cut), nullptr) << "cut inside the materials";
}

// ---------------------------------------------------------------- drawn

// A window of 200x150: the virtual screen maps at a quarter.
class SpriteDraw : public TargetTest {
protected:
  SpriteDraw() { openInSetUp = false; }
  void SetUp() override
  {
    GfxTest::SetUp();
    Open(200, 150, WF_DIRECT3D);
    // Four opaque columns (red, green, blue, white) over a row of white at
    // half alpha.
    sBitmap* bitmap = Pixels(4, 2,
                             {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF,  //
                              0x80FFFFFF, 0x80FFFFFF, 0x80FFFFFF, 0x80FFFFFF});
    handler_ = sNEW(sSpriteHandler);
    handler_->Allocate(2, 16);
    handler_->AddSprite(bitmap, 0);
    bitmap->Release();
    handler_->SetScreenRect(0, 0, 200, 150);
  }
  void TearDown() override
  {
    sRelease(handler_);
    GfxTest::TearDown();
  }
  // The sprite over virtual (80, 40) to (160, 120): pixels (20, 10) to
  // (40, 30), each texel 5 x 10 pixels.
  void DrawTheSprite() { handler_->DrawSprite(0, 80, 40, 160, 120); }
  void ExpectTheSprite()
  {
    const uint32_t columns[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    for (int c = 0; c < 4; c++) {
      for (int x : {20 + 5 * c, 24 + 5 * c}) {
        EXPECT_EQ(Pixel(x, 10), columns[c]) << x;
        EXPECT_EQ(Pixel(x, 19), columns[c]) << x;
        // Half-white over the black background.
        EXPECT_TRUE(NearColour(Pixel(x, 25), 0x808080, 2)) << x << ": " << std::hex << Pixel(x, 25);
      }
    }
    for (auto [x, y] : {std::pair{19, 15}, std::pair{40, 15}, std::pair{30, 9}, std::pair{30, 30}})
      EXPECT_EQ(Pixel(x, y), 0x000000u) << x << ", " << y;
  }

  sSpriteHandler* handler_ = nullptr;
};

TEST_F(SpriteDraw, ASpriteOnTheBackBuffer)
{
  Frame(0xFF000000, [&] {
    DrawTheSprite();
    handler_->Flush(false);
  });
  ExpectTheSprite();
}

TEST_F(SpriteDraw, ASpriteOnARenderTarget)
{
  FrameThroughTarget(0xFF000000, [&] {
    DrawTheSprite();
    handler_->Flush(false);
  });
  ExpectTheSprite();
}

}  // namespace
