/*
 * Draws full-screen quads from one slot's texture into another slot. CreateSlot sets the slots up,
 * and BeginFrame must run before a frame's blits because it resets the blit counter and refreshes
 * the sizes that depend on the display. The named blits choose state flags and a shading mode and
 * end in Blit, which takes the next geometry and material pair, opens a view on the destination
 * and adds one job. The blur is built from four such blits. A failed CreateSlot sets disabled_,
 * after which the frame and blit calls assert.
 */
#include "base/draw/render_target_compositor.hpp"

#include "base/core/debug.hpp"
#include "base/core/memory.hpp"
#include "base/core/rect.hpp"
#include "base/gfx/engine.hpp"
#include "base/gfx/geometry.hpp"
#include "base/gfx/material.hpp"
#include "base/gfx/material_states.hpp"
#include "base/gfx/texture.hpp"
#include "base/gfx/viewport.hpp"
#include "base/sys/system.hpp"

#include <algorithm>

namespace {

// Render-target flags by slot type (2 to 5).
constexpr uint32_t kTargetFlags[6] = {0, 0, TF_SCREENSIZE | TF_QUIET, TF_SCREENSIZE | TF_NODEPTH | TF_QUIET,
                                      TF_NODEPTH | TF_QUIET, TF_NODEPTH | TF_QUIET};

// Layer words of the source texture: its first level, filtered, clamped so
// that the blur's taps at the edges do not wrap round to the far side;
// layer 1 reads the second coordinate pair.
constexpr uint32_t kLayerWord0 = 0x4 | LW_LINEAR | LW_CLAMP;
constexpr uint32_t kLayerWord1 = kLayerWord0 | 1u << LW_SET_SHIFT;

// Opaque, no alpha test, no culling, no depth test or write; the blend in
// the low bits and bits 0x40000 and 0x80000.
constexpr uint32_t kCopy = 0x78, kAdd = 0x7a;
constexpr uint32_t kScreenOver = 0x80078, kScreenOverB = 0x80178;
constexpr uint32_t kMultiplyKeepAlpha = 0x8007b, kMultiplyTwice = 0x40079;
constexpr uint32_t kFirstTaps = 0x4007a, kFurtherTaps = 0x4007b;

// The blur's tap weights out of 16: the near pair and the far pair.
constexpr uint32_t kNearWeight = 5, kFarWeight = 3;
static_assert(2 * (kNearWeight + kFarWeight) == 16, "a pass keeps the brightness");

// Every channel of the colour times weight / 16.
uint32_t Weighted(uint32_t colour, uint32_t weight)
{
  // The 8 rounds to nearest: 0xFF with weight 5 gives (1275 + 8) / 16 = 80. With weights up to 16
  // a channel stays within 255, so nothing spills into its neighbour when the bytes are put
  // together again.
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8)
    out |= (((colour >> shift & 0xFF) * weight + 8) / 16) << shift;
  return out;
}

// One blit vertex: position, colour, two coordinate pairs (32 bytes).
struct BlitVertex {
  float x, y, z;
  uint32_t colour;
  float u0, v0, u1, v1;
};
static_assert(sizeof(BlitVertex) == 32);

}  // namespace

void RenderTargetCompositor::Slot::SetSize(int w, int h)
{
  width = w;
  height = h;
  // Half a texel in texture coordinates: a width of 256 gives 0.5 / 256 = 1 / 512. The size must
  // not be zero.
  halfU = 0.5f / float(w);
  halfV = 0.5f / float(h);
}

RenderTargetCompositor::RenderTargetCompositor()
{
  // The pairs are made once and reused from frame to frame; Blit only refills them.
  for (int i = 0; i < kBlits; i++) {
    geometries_[i] = sNEW(sGeometry);
    materials_[i] = sNEW(sMaterial);
  }
}

RenderTargetCompositor::~RenderTargetCompositor()
{
  Release();
}

void RenderTargetCompositor::CreateSlot(int slot, int type)
{
  sVERIFY(slot >= 0 && slot < kSlots);
  Slot& s = slots_[slot];
  sVERIFY(s.type == kNone);
  // Once one target has failed, later calls return here and leave their slots at kNone.
  if (disabled_)
    return;
  sVERIFY(type >= kBackBuffer && type <= k256x128);
  int width = 512, height = 256;
  if (type == k256x128) {
    width = 256;
    height = 128;
  } else if (type <= kScreenNoDepth) {
    sSys->GetDisplaySize(width, height);
  }
  // The back buffer gets no texture. Its slot can be drawn into, but Blit asserts when a textured
  // pass names it as the source.
  if (type != kBackBuffer) {
    // Without a device no target can be made.
    sTexture* texture = sNEW(sTexture);
    if (!sEng || !sEng->HasDevice() || !texture->CreateRenderTarget(width, height, 1, kTargetFlags[type]) ||
        !texture->device) {
      texture->Release();
      disabled_ = 1;
      return;
    }
    s.texture = texture;
  }
  // The type is set last, so a slot whose target failed still counts as empty.
  s.type = type;
  s.SetSize(width, height);
}

void RenderTargetCompositor::Release()
{
  for (Slot& s : slots_) {
    sRelease(s.texture);
    // Back to kNone with no size, so that no slot keeps a pointer to a released texture.
    s = Slot{};
  }
  for (int i = 0; i < kBlits; i++) {
    sRelease(geometries_[i]);
    sRelease(materials_[i]);
  }
  blits_ = 0;
}

void RenderTargetCompositor::BeginFrame(const sIRect* pixels)
{
  sVERIFY(!disabled_);
  int width, height;
  sSys->GetDisplaySize(width, height);
  pixelRect_ = nullptr;
  if (pixels) {
    // The rectangle is copied, so the caller's need not outlive this call; pixelRect_ then points
    // at the copy, or is null for the whole back buffer.
    pixels_[0] = pixels->x0;
    pixels_[1] = pixels->y0;
    pixels_[2] = pixels->x1;
    pixels_[3] = pixels->y1;
    pixelRect_ = pixels_;
  }
  // From here the frame's blits start again at the first geometry and material, overwriting what
  // the last frame put there.
  blits_ = 0;
  for (Slot& s : slots_) {
    // The two fixed sizes match neither branch and keep what CreateSlot gave them. The sizes
    // matter because Blit takes the quad's extent from them and the whole-source blits their half
    // texels.
    if (s.type == kBackBuffer && pixelRect_)
      s.SetSize(pixels_[2] - pixels_[0], pixels_[3] - pixels_[1]);
    else if (s.type >= kBackBuffer && s.type <= kScreenNoDepth)
      s.SetSize(width, height);
  }
}

void RenderTargetCompositor::EndFrame()
{
  sVERIFY(!disabled_);
}

sTexture* RenderTargetCompositor::GetSceneTexture() const
{
  sVERIFY(!disabled_);
  for (const Slot& s : slots_)
    if (s.type == kScreen)
      return s.texture;
  sVERIFYMSG(false, "no scene slot");
  return nullptr;
}

// The source must be a slot with a type even when both rectangles are null and nothing is read
// from it. A rectangle without a source texture is an assertion.
void RenderTargetCompositor::Blit(int destination, int source, uint32_t colour, uint32_t stateFlags,
                                  int shadingMode, const TexRect* first, const TexRect* second)
{
  sVERIFY(!disabled_);
  sVERIFY(destination >= 0 && destination < kSlots && slots_[destination].type != kNone);
  sVERIFY(source >= 0 && source < kSlots && slots_[source].type != kNone);
  // The limit counts blits, not passes: one BlitOffsetPair uses four of the 64.
  sVERIFY(blits_ < kBlits);
  const Slot& to = slots_[destination];

  sGeometry* geometry = geometries_[blits_];
  sMaterial* material = materials_[blits_];
  // Counted before the view is opened, so a blit whose view fails still uses up its pair.
  blits_++;
  // The pair may hold textures and words from an earlier frame; clearing keeps an unused layer
  // from carrying over.
  material->Clear();
  material->flags = stateFlags;
  material->shadingMode = shadingMode;
  sTexture* texture = slots_[source].texture;
  if (first) {
    sVERIFY(texture);
    material->SetTexture(0, texture);
    material->texParam[0] = kLayerWord0;
  }
  if (second) {
    sVERIFY(texture);
    material->SetTexture(1, texture);
    material->texParam[1] = kLayerWord1;
  }
  material->ReleaseDeviceState();

  // A view that keeps what the slot holds: the passes build on it.
  sViewport view;
  view.Init();
  view.clearFlags = 0;
  sIRect pixels{};
  if (to.type == kBackBuffer && pixelRect_)
    pixels = sIRect{pixelRect_[0], pixelRect_[1], pixelRect_[2], pixelRect_[3]};
  // The rectangle is passed only for the back buffer, a null one otherwise. If the view cannot
  // begin, nothing is drawn and EndView is not called.
  if (!sEng->BeginView(view, to.texture, to.type == kBackBuffer && pixelRect_ ? &pixels : nullptr))
    return;
  const TexRect none{0, 0, 0, 0};
  const TexRect& a = first ? *first : none;
  const TexRect& b = second ? *second : none;
  const float w = float(to.width), h = float(to.height);
  // Top left, top right, bottom left, bottom right.
  BlitVertex quad[4];
  // Bit 0 of the corner picks the right edge and bit 1 the bottom: corner 2 is (0, h) and corner 3
  // is (w, h). An unused layer gets zero coordinates.
  for (int corner = 0; corner < 4; corner++) {
    float right = float(corner & 1), bottom = float(corner >> 1);
    quad[corner] = BlitVertex{w * right,          h * bottom,         0.0f,
                              colour,             a.u + a.width * right, a.v + a.height * bottom,
                              b.u + b.width * right, b.v + b.height * bottom};
  }
  geometry->Begin();
  geometry->AddQuads32(quad, 1);
  geometry->End();
  sEng->AddJob(geometry, material, nullptr);
  sEng->EndView();
}

void RenderTargetCompositor::BlitToView(int slot)
{
  sVERIFY(!disabled_);
  // A back buffer slot fails this check, having no texture to copy from.
  sVERIFY(slot >= 0 && slot < kSlots && slots_[slot].texture);
  sEng->BlitFull(slots_[slot].texture);
}

void RenderTargetCompositor::BlitWhole(int destination, int source, uint32_t colour, uint32_t stateFlags,
                                       int shadingMode)
{
  // The whole source, each destination pixel sampling it at that pixel's
  // centre (half a destination pixel in).
  sVERIFY(destination >= 0 && destination < kSlots);
  // The destination is checked above because it is indexed here, before Blit makes its own checks.
  const Slot& to = slots_[destination];
  // With a destination 256 wide, pixel 10 reads u = 10 / 256 + 1 / 512 = 10.5 / 256, its own
  // centre. Both layers receive the same rectangle, so either one reads the same place.
  const TexRect whole{to.halfU, to.halfV, 1, 1};
  Blit(destination, source, colour, stateFlags, shadingMode, &whole, &whole);
}

void RenderTargetCompositor::BlitMode3(int destination, int source, uint32_t colour)
{
  BlitWhole(destination, source, colour, kCopy, 3);
}

void RenderTargetCompositor::BlitMode3B(int destination, int source, uint32_t colour)
{
  BlitWhole(destination, source, colour, kAdd, 3);
}

void RenderTargetCompositor::BlitMode3Alt(int destination, int source, uint32_t colour)
{
  BlitWhole(destination, source, colour, kScreenOver, 3);
}

void RenderTargetCompositor::BlitMode3AltB(int destination, int source, uint32_t colour)
{
  BlitWhole(destination, source, colour, kScreenOverB, 3);
}

void RenderTargetCompositor::BlitMode21(int destination, int source, uint32_t colour)
{
  BlitWhole(destination, source, colour, kCopy, 21);
}

void RenderTargetCompositor::BlitMode23(int destination, int source, uint32_t colour)
{
  BlitWhole(destination, source, colour, kCopy, 23);
}

void RenderTargetCompositor::BlitFill1(int destination, int source, uint32_t colour)
{
  // Without rectangles neither layer is bound, and only the colour reaches the destination.
  Blit(destination, source, colour, kMultiplyKeepAlpha, 1, nullptr, nullptr);
}

void RenderTargetCompositor::BlitFill2(int destination, int source, uint32_t colour)
{
  Blit(destination, source, colour, kMultiplyTwice, 1, nullptr, nullptr);
}

void RenderTargetCompositor::BlurPass(int destination, int source, float shift, bool vertical, uint32_t colour)
{
  // The slot is indexed before Blit checks it, so the caller must pass a valid one; BlitOffsetPair
  // checks both of those it hands on.
  const Slot& from = slots_[source];
  float du = vertical ? 0.0f : shift, dv = vertical ? shift : 0.0f;
  TexRect minus{from.halfU - du, from.halfV - dv, 1, 1};
  TexRect plus{from.halfU + du, from.halfV + dv, 1, 1};
  // The order matters: these taps replace the destination and the next ones add to it. Swapped,
  // this blit would wipe out the far pair.
  Blit(destination, source, Weighted(colour, kNearWeight), kFirstTaps, 22, &minus, &plus);
  // Three times the shift keeps the four taps evenly spaced, two shifts apart. With a source 512
  // wide and a step of 2, the shift is 2 / 1024, one texel, so the taps lie 1 and 3 texels to
  // either side.
  minus = TexRect{from.halfU - 3 * du, from.halfV - 3 * dv, 1, 1};
  plus = TexRect{from.halfU + 3 * du, from.halfV + 3 * dv, 1, 1};
  Blit(destination, source, Weighted(colour, kFarWeight), kFurtherTaps, 22, &minus, &plus);
}

void RenderTargetCompositor::BlitOffsetPair(int destination, int source, int intermediate, float step,
                                            uint32_t colour)
{
  sVERIFY(source >= 0 && source < kSlots && intermediate >= 0 && intermediate < kSlots);
  const Slot& from = slots_[source];
  BlurPass(intermediate, source, step * from.halfV, true, colour);
  // The horizontal shift is still measured in the original source's texels, although this pass
  // reads the intermediate slot, whose size may differ. The second pass needs the first one's
  // result, so the order is fixed.
  BlurPass(destination, intermediate, step * from.halfU, false, colour);
}
