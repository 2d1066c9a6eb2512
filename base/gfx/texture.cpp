#include "base/gfx/texture.hpp"

#include "base/core/broker.hpp"
#include "base/core/debug.hpp"
#include "base/core/memory.hpp"
#include "base/core/scalar.hpp"
#include "base/core/stream_chunk.hpp"
#include "base/core/strings.hpp"
#include "base/core/types.hpp"
#include "base/gfx/bitmap.hpp"
#include "base/gfx/device_context.hpp"
#include "base/gfx/device_state.hpp"
#include "base/gfx/picture_files.hpp"
#include "base/gfx/render_stats.hpp"
#include "base/sys/platform_state.hpp"

#include <algorithm>
#include <cstring>

using namespace platform::gpu;

sTexture* sRenderTargetSlots[sTexture::kMaxRenderTargets] = {};

namespace {

constexpr int kRecordVersion = 2;
constexpr int kMaxRecordSide = 16384;  // sizes of a record beyond this are refused
constexpr int kMaxRecordLevels = 32;
constexpr uint32_t kConvertFlags = 0x30;  // hextree, no dithering: texture kinds have no palette
constexpr int kNonPow2Side = 16;
constexpr uint32_t kNonPow2Colour = 0xFFFF0000;
constexpr int kFallbackSteps = 4;
constexpr int kBigDepthSide = 1024;  // the shared depth surface
constexpr int kScreenStart = 16;     // the smallest side of a screen texture

// The device format of each kind that has one.
constexpr Format kKindFormats[BK_KIND_COUNT] = {
    FMT_UNKNOWN,  // NONE
    FMT_R5G6B5,   // RGB565
    FMT_A1R5G5B5, // ARGB1555
    FMT_A4R4G4B4, // ARGB4444
    FMT_UNKNOWN,  // RGB888
    FMT_A8R8G8B8, // ARGB8888
    FMT_UNKNOWN,  // INDEX8
    FMT_UNKNOWN,  // A8
    FMT_UNKNOWN,  // I8
    FMT_UNKNOWN,  // I16
    FMT_UNKNOWN,  // ABGR8888
    FMT_UNKNOWN,  // ABGR1555
    FMT_DXT1,     // DXT1
    FMT_DXT3,     // DXT3
    FMT_DXT5,     // DXT5
    FMT_UNKNOWN,  // INDEX4
    FMT_UNKNOWN,  // COMPRESS
    FMT_UNKNOWN,  // compound
};

// The kind to try when a kind is not supported. The packed and compound
// kinds have no entry in the device's support table and expand to
// ARGB8888 like every other kind.
constexpr int kFallback[BK_KIND_COUNT] = {
    BK_ARGB8888, BK_ARGB1555, BK_ARGB8888, BK_ARGB8888, BK_ARGB8888, BK_ARGB8888,
    BK_ARGB8888, BK_ARGB4444, BK_ARGB4444, BK_ARGB4444, BK_ARGB8888, BK_ARGB1555,
    BK_ARGB8888, BK_ARGB8888, BK_ARGB8888, BK_ARGB4444, BK_ARGB8888, BK_ARGB8888,
};

// The kinds a screen texture takes, best first.
constexpr int kScreenKinds[] = {BK_ARGB8888, BK_ARGB1555, BK_RGB565, BK_ARGB4444};

bool IsPow2(int value)
{
  return value > 0 && (value & (value - 1)) == 0;
}

bool IsBlockKind(int kind)
{
  return kind >= BK_DXT1 && kind <= BK_DXT5;
}

void ReleaseSlot(sTexture* texture)
{
  for (sTexture*& slot : sRenderTargetSlots)
    if (slot == texture)
      slot = nullptr;
}

// Limits a size to the device's largest texture; a device that takes only
// square textures gets the smaller side for both.
void LimitToDevice(int& width, int& height)
{
  width = std::min(width, int(sGfx.caps.maxTextureWidth));
  height = std::min(height, int(sGfx.caps.maxTextureHeight));
  if (sGfx.caps.squareTexturesOnly)
    width = height = std::min(width, height);
}

Result CreateManaged(int width, int height, int levels, int kind, Texture** texture)
{
  Result result = sGfx.device->CreateTexture(uint32_t(width), uint32_t(height), uint32_t(levels), 0,
                                             kKindFormats[kind], POOL_MANAGED, texture);
  if (Failed(result))
    *texture = nullptr;
  return result;
}

}  // namespace

Format sTextureFormatOf(int kind)
{
  return kind >= 0 && kind < BK_KIND_COUNT ? kKindFormats[kind] : FMT_UNKNOWN;
}

bool sTextureKindSupported(int kind)
{
  return kind >= 0 && kind < kTextureKinds && sGfx.textureSupport[kind];
}

bool sDeviceTakesDXT()
{
  return sTextureKindSupported(BK_DXT1) && sTextureKindSupported(BK_DXT3) && sTextureKindSupported(BK_DXT5);
}

// ---------------------------------------------------------------- object

sTexture::~sTexture()
{
  ReleaseDevice();
}

uint32_t sTexture::GetClass() const
{
  return sClassCode::Texture;
}

sSimpleObject* sTexture::New() const
{
  return sNEW(sTexture);
}

void sTexture::Mark()
{
  if (GetMarkIndex() != -1)
    return;
  sSimpleObject::Mark();
  if (source)
    source->Mark();
}

// Version, width, height, kind, mips, the kept word, the source's mark
// index; version 2 adds the name and a word 0. Kind and sizes come from a
// file and are checked before they are kept.
bool sTexture::Read(sWordReader& in)
{
  ReleaseDevice();
  int version = in.Int();
  int w = in.Int(), h = in.Int(), k = in.Int(), levels = in.Int();
  uint32_t word = in.Word();
  if (in.Failed() || version < 1 || version > kRecordVersion)
    return false;
  if (w < 0 || w > kMaxRecordSide || h < 0 || h > kMaxRecordSide || k < 0 || k >= BK_KIND_COUNT || levels < 0 ||
      levels > kMaxRecordLevels)
    return false;
  sBitmap* bitmap = sReadReference<sBitmap>(in);
  if (in.Failed())
    return false;
  if (version == 2) {
    sReadString(in, name, kNameSize);
    in.Word();
    if (in.Failed()) {
      sRelease(bitmap);
      return false;
    }
  }
  width = w;
  height = h;
  kind = k;
  mipLevels = levels;
  recordWord = word;
  source = bitmap;
  return true;
}

bool sTexture::Write(sWordWriter& out)
{
  out.Int(kRecordVersion);
  out.Int(width);
  out.Int(height);
  out.Int(kind);
  out.Int(mipLevels);
  out.Word(recordWord);
  sWriteReference(out, source);
  sWriteString(out, name);
  out.Word(0);
  return out.Ok();
}

void sTexture::ReleaseDevice()
{
  ReleaseSlot(this);
  sRelease(device);
  sRelease(surface);
  sTotals.textureBytes -= byteSize;
  width = height = 0;
  kind = 0;
  usage = 0;
  mipLevels = 0;
  byteSize = 0;
  flags = 0;
  format = FMT_UNKNOWN;
  sRelease(source);
}

// ---------------------------------------------------------------- bitmaps

void sTexture::CreateFromBitmap(sBitmap* bitmap)
{
  sVERIFY(bitmap && bitmap->kind >= 0 && bitmap->kind < BK_KIND_COUNT);
  // Only a bitmap of which neither side is a power of two is replaced: a
  // stored 256x100 picture stays as it is, and the device takes any size.
  if (!IsPow2(bitmap->width) && !IsPow2(bitmap->height)) {
    sDPrintF("non-power2 texture %d,%d\n", bitmap->width, bitmap->height);
    bitmap->Create(BK_ARGB8888, kNonPow2Side, kNonPow2Side, 1);
    bitmap->Fill(kNonPow2Colour);
  }
  if (device) {
    sRelease(device);
    sTotals.textureBytes -= byteSize;
    byteSize = 0;
  }
  int w = bitmap->width, h = bitmap->height;
  LimitToDevice(w, h);
  int ignored = 0, levels = 1;
  sBitmapSize(w, h, bitmap->mipLevels, bitmap->kind, &ignored, &levels);

  int k = bitmap->kind;
  for (int step = 0; step < kFallbackSteps && !sTextureKindSupported(k); step++)
    k = kFallback[k];
  if (!sTextureKindSupported(k))
    k = BK_ARGB8888;

  // The kind here always has a device format, so of the retry rules only
  // "16 bits per pixel retry as ARGB1555" applies; then ARGB8888.
  if (Failed(CreateManaged(w, h, levels, k, &device))) {
    sDPrintF("Failed to load Texture. This should never be possible with the new code! Lets try again...\n");
    bool created = false;
    if (sBitsPerPixel(k) == 16 && k != BK_ARGB1555) {
      k = BK_ARGB1555;
      created = !Failed(CreateManaged(w, h, levels, k, &device));
    }
    if (!created) {
      k = BK_ARGB8888;
      if (Failed(CreateManaged(w, h, levels, k, &device)))
        sFatal("could not create texture");
    }
  }
  width = w;
  height = h;
  kind = k;
  mipLevels = levels;
  int bytes = 0;
  sBitmapSize(w, h, levels, k, &bytes, &levels);
  byteSize = bytes;
  sCount(STAT_CREATETEX);
  sTotals.textureBytes += byteSize;
  Upload(bitmap);
}

void sTexture::SetSource(sBitmap* bitmap)
{
  sVERIFY(bitmap && !device);
  bitmap->AddRef();
  sRelease(source);
  source = bitmap;
  width = bitmap->width;
  height = bitmap->height;
  kind = bitmap->kind;
  mipLevels = bitmap->mipLevels;
}

void sTexture::Upload(sBitmap* bitmap)
{
  sCount(STAT_UPDATETEX);
  if (!device) {
    CreateFromBitmap(bitmap);
    return;
  }
  const sBitmap* from = bitmap;
  sBitmap* temporary = nullptr;
  if (bitmap->width != width || bitmap->height != height || bitmap->kind != kind || bitmap->mipLevels != mipLevels) {
    temporary = sNEW(sBitmap);
    sVERIFY(temporary);
    temporary->Create(kind, width, height, mipLevels);
    if (bitmap->width != width || bitmap->height != height)
      temporary->ConvertResize(bitmap, kConvertFlags);
    else
      temporary->Convert(bitmap, kConvertFlags);
    from = temporary;
  }
  sVERIFY(from->width == width && from->height == height && from->kind == kind && from->mipLevels == mipLevels);

  for (int level = 0; level < mipLevels; level++) {
    LockedRect locked{};
    if (Failed(device->LockRect(uint32_t(level), locked, nullptr, 0))) {
      sDPrintF("Could not upload mipmap %d for texture type %d\n", level, kind);
      break;
    }
    // Block kinds copy rows of 4x4 blocks: a quarter of the pixel rows,
    // each four pixel rows long.
    sBitmapLevel pixels = from->Level(level);
    int rows = IsBlockKind(kind) ? pixels.bytes / pixels.lineBytes : pixels.height;
    sVERIFY(locked.pitch >= pixels.lineBytes);
    for (int row = 0; row < rows; row++)
      std::memcpy(static_cast<uint8_t*>(locked.bits) + size_t(row) * size_t(locked.pitch),
                  pixels.pixels + size_t(row) * size_t(pixels.lineBytes), size_t(pixels.lineBytes));
    sDX(device->UnlockRect(uint32_t(level)));
  }
  sRelease(temporary);
}

sTexture* sTexture::Load(const char* fileName, bool keepSource)
{
  sTexture* texture = sNEW(sTexture);
  sBitmap* bitmap = sNEW(sBitmap);
  sVERIFY(texture && bitmap);
  if (!sLoadBitmp(bitmap, fileName)) {
    bitmap->Release();
    texture->Release();
    return nullptr;
  }
  texture->CreateFromBitmap(bitmap);
  if (keepSource)
    texture->source = bitmap;
  else
    bitmap->Release();
  const char* part = fileName;
  for (const char* c = fileName; *c; c++)
    if (*c == '\\' || *c == '/')
      part = c + 1;
  sCopyString(texture->name, part, kNameSize);
  return texture;
}

void sTexture::CreateScreenTexture(sBitmap* bitmap)
{
  ReleaseDevice();
  int pow2Width = sNextPow2(bitmap->width, kScreenStart), pow2Height = sNextPow2(bitmap->height, kScreenStart);
  LimitToDevice(pow2Width, pow2Height);
  int w = bitmap->width, h = bitmap->height;
  if (!sGfx.caps.nonPow2Conditional) {
    w = pow2Width;
    h = pow2Height;
  }
  int k = BK_ARGB8888;
  for (int candidate : kScreenKinds)
    if (sTextureKindSupported(candidate)) {
      k = candidate;
      break;
    }
  if (!Failed(CreateManaged(w, h, 1, k, &device))) {
    width = w;
    height = h;
    kind = k;
    mipLevels = 1;
    int bytes = 0, levels = 1;
    sBitmapSize(w, h, 1, k, &bytes, &levels);
    byteSize = bytes;
    sCount(STAT_CREATETEX);
    sTotals.textureBytes += byteSize;
    Upload(bitmap);
    return;
  }
  sBitmap* copy = sNEW(sBitmap);
  sVERIFY(copy);
  copy->Create(BK_ARGB8888, pow2Width, pow2Height, 1);
  copy->ConvertResize(bitmap, kConvertFlags);
  CreateFromBitmap(copy);
  copy->Release();
}

// ---------------------------------------------------------------- render targets

bool sTexture::CreateRenderTarget(int w, int h, int levels, uint32_t createFlags)
{
  sPlatformState& p = sPlatform;
  if (!(createFlags & (TF_ONELEVEL | TF_OFFSCREEN)))
    createFlags |= TF_RENDERTARGET;
  if (createFlags & TF_SCREENSIZE) {
    w = p.deviceWidth;
    h = p.deviceHeight;
  }
  LimitToDevice(w, h);
  if ((createFlags & TF_RENDERTARGET) && !(createFlags & TF_NODEPTH) && (w > p.deviceWidth || h > p.deviceHeight)) {
    if (sGfx.sharedDepth) {
      w = std::min(w, kBigDepthSide);
      h = std::min(h, kBigDepthSide);
    } else {
      w = std::min(w, sNextPow2(p.deviceWidth, 1));
      h = std::min(h, sNextPow2(p.deviceHeight, 1));
    }
  }
  ReleaseDevice();
  width = w;
  height = h;
  mipLevels = levels;
  flags = createFlags;

  if (flags & TF_OFFSCREEN) {
    if (!Failed(sGfx.device->CreateOffscreenPlainSurface(uint32_t(w), uint32_t(h), sGfx.renderTargetFormat,
                                                         POOL_SYSTEMMEM, &surface)))
      return true;
    surface = nullptr;
    if (flags & TF_QUIET)
      return false;
    sFatal("could not create offscreen surface");
  }

  sTexture** slot = std::find(std::begin(sRenderTargetSlots), std::end(sRenderTargetSlots), nullptr);
  if (slot == std::end(sRenderTargetSlots))
    sFatal("too many rendertargets (max is %d)", kMaxRenderTargets);
  *slot = this;
  usage = (flags & TF_ONELEVEL) ? 0 : int(USAGE_RENDERTARGET);
  mipLevels = 1;

  Format rt = sGfx.renderTargetFormat;
  if (sGfx.alphaTargetFormat != FMT_UNKNOWN && (rt == FMT_X8R8G8B8 || rt == FMT_R5G6B5 || rt == FMT_X1R5G5B5))
    rt = sGfx.alphaTargetFormat;
  if (rt == FMT_UNKNOWN)
    return true;
  format = rt;
  if (!Failed(sGfx.device->CreateTexture(uint32_t(w), uint32_t(h), uint32_t(mipLevels), uint32_t(usage), rt,
                                         POOL_DEFAULT, &device))) {
    sDPrintF("*** RenderTarget %d x %d (format = %d)\n", w, h, int(rt));
    return true;
  }
  // A target that could not be made leaves its slot, so that a reset does
  // not try it again.
  device = nullptr;
  *slot = nullptr;
  if (flags & TF_QUIET)
    return false;
  sFatal("could not create render-to-texture effects");
}

// ---------------------------------------------------------------- stages

void sSetStageTexture(int stage, sTexture* texture)
{
  sVERIFY(stage >= 0 && stage < 4);
  if (texture && !texture->device && texture->source)
    texture->CreateFromBitmap(texture->source);
  if (sStageTextures[stage] == texture)
    return;
  sStageTextures[stage] = texture;
  sCount(STAT_SETTEXTURE);
  if (sGfx.device)
    sDX(sGfx.device->SetTexture(uint32_t(stage), texture ? texture->device : nullptr));
}
