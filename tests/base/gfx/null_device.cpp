/*
 * Implements the graphics interfaces without a GPU, so that engine code can create, lock and
 * release resources and issue draw calls that do nothing. MakeNullAdapter gives the adapter, its
 * CreateDevice the device, and the device makes textures, surfaces, buffers and shaders, with
 * plain memory behind those that can be locked. Objects handed out this way delete themselves on
 * Release, while the back buffer and depth surface stay with the device. Counted members keep the
 * shared tally gLive, which NullDeviceLive reports, so a test can tell whether everything it
 * created was released.
 */
#include "tests/base/gfx/null_device.hpp"

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

using namespace platform::gpu;

// One tally for the whole process: it runs on across devices, so a test compares it with what it
// was before or expects it to return there.
NullDeviceObjects gLive;

// One more live object of its kind for as long as it lives.
class Counted {
public:
  // The pointer to member picks the tally: with &NullDeviceObjects::textures, construction adds
  // one to gLive.textures and destruction takes it off.
  explicit Counted(int NullDeviceObjects::*kind) : kind_(kind) { gLive.*kind_ += 1; }
  ~Counted() { gLive.*kind_ -= 1; }
  // A copy would lower the tally when destroyed without having raised it, so copying is ruled out.
  Counted(const Counted&) = delete;
  Counted& operator=(const Counted&) = delete;

private:
  int NullDeviceObjects::*kind_;
};

// Memory behind a lock: four bytes a pixel at the most, so that every
// format's rows fit the pitch given.
class Bits {
public:
  // The width is widened to size_t before multiplying, so that a large surface's size doesn't wrap
  // in 32 bits. A 256 by 128 surface has a pitch of 1024 and 131072 bytes, zeroed by the vector.
  Bits(uint32_t w, uint32_t h) : pitch_(int(w) * 4), bytes_(size_t(w) * h * 4) {}
  Result Lock(LockedRect& locked)
  {
    // The vector is never resized, so each lock gives the same address, and what was written stays
    // there for the next one.
    locked = {pitch_, bytes_.data()};
    return OK;
  }

private:
  int pitch_;
  std::vector<uint8_t> bytes_;
};

// A surface's description and memory; its release is for the kinds below.
class SurfaceBits : public Surface {
public:
  explicit SurfaceBits(const SurfaceDesc& desc) : desc_(desc), bits_(desc.width, desc.height) {}
  void GetDesc(SurfaceDesc& desc) override { desc = desc_; }
  // The rectangle isn't applied: the address is that of the first pixel, and the rows of a smaller
  // part still fit from there.
  Result LockRect(LockedRect& locked, const Rect*, uint32_t) override { return bits_.Lock(locked); }
  Result UnlockRect() override { return OK; }

private:
  SurfaceDesc desc_;
  Bits bits_;
};

// A surface its owner keeps (a texture's level, the device's back buffer
// and depth surface): a release by the engine keeps it.
class KeptSurface final : public SurfaceBits {
public:
  using SurfaceBits::SurfaceBits;
  // The owner is a member or a unique_ptr, so deleting here would destroy the surface twice.
  void Release() override {}
};

// An offscreen or depth surface the engine made, counted.
class FreeSurface final : public SurfaceBits {
public:
  using SurfaceBits::SurfaceBits;
  // No reference count is kept: a single Release ends the object, as with the other kinds here
  // that delete themselves.
  void Release() override { delete this; }

private:
  // The count sits here and not in SurfaceBits, so that kept surfaces don't show up as surfaces
  // somebody forgot to release.
  Counted counted_{&NullDeviceObjects::surfaces};
};

// One level that every level number names: the largest, so that every
// level's rows fit.
class NullTexture final : public Texture {
public:
  explicit NullTexture(const SurfaceDesc& desc) : level_(desc) {}
  void Release() override { delete this; }
  uint32_t GetLevelCount() override { return 1; }
  // Points into the texture, so it is good only until the texture is released. Releasing the level
  // itself does nothing.
  Surface* GetSurfaceLevel(uint32_t) override { return &level_; }
  Result LockRect(uint32_t, LockedRect& locked, const Rect* rect, uint32_t flags) override
  {
    // The level number is dropped. Level 3 of a 256 wide texture is 32 wide but gets the pitch of
    // 1024, so its rows fit easily.
    return level_.LockRect(locked, rect, flags);
  }
  Result UnlockRect(uint32_t) override { return OK; }

private:
  Counted counted_{&NullDeviceObjects::textures};
  KeptSurface level_;
};

class NullCube final : public CubeTexture {
public:
  explicit NullCube(uint32_t edge) : face_(edge, edge) {}
  void Release() override { delete this; }
  uint32_t GetLevelCount() override { return 1; }
  // Every face shares the same memory: nobody reads it back.
  Result LockRect(uint32_t, uint32_t, LockedRect& locked, const Rect*, uint32_t) override { return face_.Lock(locked); }
  Result UnlockRect(uint32_t, uint32_t) override { return OK; }

private:
  // Cubes and flat textures share one tally.
  Counted counted_{&NullDeviceObjects::textures};
  Bits face_;
};

// One template serves vertex and index buffers, as both interfaces have the same Lock, Unlock and
// Release to override.
template <class Base>
class NullBuffer final : public Base {
public:
  explicit NullBuffer(uint32_t length) : memory_(length) {}
  void Release() override { delete this; }
  // The address is the start plus the offset in bytes, so the offset must lie within the length
  // given at creation. Size and flags are ignored, and earlier contents survive any lock.
  Result Lock(uint32_t offset, uint32_t, void** data, uint32_t) override
  {
    *data = memory_.data() + offset;
    return OK;
  }
  Result Unlock() override { return OK; }

private:
  Counted counted_{&NullDeviceObjects::buffers};
  std::vector<uint8_t> memory_;
};

class NullShader final : public PixelShader {
public:
  void Release() override { delete this; }

private:
  Counted counted_{&NullDeviceObjects::shaders};
};

class NullDevice final : public Device {
public:
  explicit NullDevice(const PresentParams& params) { MakeBackBuffer(params); }
  void Release() override { delete this; }
  Result TestCooperativeLevel() override { return OK; }
  // Replaces the back buffer and depth surface, so pointers to the old ones are invalid afterwards
  // and must be fetched again. Textures and buffers made earlier are untouched.
  Result Reset(PresentParams& params) override
  {
    MakeBackBuffer(params);
    return OK;
  }
  Result Present(const Rect*, const Rect*) override { return OK; }
  void GetDeviceCaps(Caps& caps) override
  {
    // Cleared first, so whatever isn't set below reads as a default and not as what the caller had
    // there.
    caps = Caps{};
    caps.vertexShaderVersion = 0xFFFE0200;
    caps.pixelShaderVersion = 0xFFFF0200;
    caps.maxTextureWidth = caps.maxTextureHeight = 4096;
    caps.separateAlphaBlend = true;
  }
  Result GetBackBuffer(Surface** surface) override
  {
    *surface = back_.get();
    // The surface is lent, not given: the device goes on owning it, and a caller's Release leaves
    // it alone.
    return OK;
  }
  Result GetDepthStencilSurface(Surface** surface) override
  {
    *surface = depth_.get();
    return OK;
  }
  // Reports success without writing to the surface, which keeps the contents it had.
  Result GetFrontBufferData(Surface*) override { return OK; }
  Result CreateTexture(uint32_t w, uint32_t h, uint32_t, uint32_t usage, Format format, Pool pool,
                       Texture** texture) override
  {
    *texture = new NullTexture({format, usage, pool, w, h});
    // The requested level count is passed over; the texture reports one level whatever was asked.
    return OK;
  }
  Result CreateCubeTexture(uint32_t edge, uint32_t, uint32_t, Format, Pool, CubeTexture** texture) override
  {
    *texture = new NullCube(edge);
    return OK;
  }
  Result CreateOffscreenPlainSurface(uint32_t w, uint32_t h, Format format, Pool pool, Surface** surface) override
  {
    *surface = new FreeSurface({format, 0, pool, w, h});
    return OK;
  }
  Result CreateDepthStencilSurface(uint32_t w, uint32_t h, Format format, Surface** surface) override
  {
    *surface = new FreeSurface({format, USAGE_DEPTHSTENCIL, POOL_DEFAULT, w, h});
    return OK;
  }
  Result CreateVertexBuffer(uint32_t length, uint32_t, uint32_t, Pool, VertexBuffer** buffer) override
  {
    *buffer = new NullBuffer<VertexBuffer>(length);
    return OK;
  }
  Result CreateIndexBuffer(uint32_t length, uint32_t, Format, Pool, IndexBuffer** buffer) override
  {
    *buffer = new NullBuffer<IndexBuffer>(length);
    return OK;
  }
  Result CreatePixelShader(const uint32_t*, PixelShader** shader) override
  {
    *shader = new NullShader();
    return OK;
  }
  Result SetRenderTarget(uint32_t, Surface*) override { return OK; }
  // Nothing is remembered: GetDepthStencilSurface goes on returning the device's own surface after
  // this call.
  Result SetDepthStencilSurface(Surface*) override { return OK; }
  Result SetViewport(const Viewport&) override { return OK; }
  Result Clear(uint32_t, uint32_t, float, uint32_t) override { return OK; }
  Result BeginScene() override { return OK; }
  Result EndScene() override { return OK; }
  Result StretchRect(Surface*, const Rect*, Surface*, const Rect*, uint32_t) override { return OK; }
  Result ColorFill(Surface*, const Rect*, uint32_t) override { return OK; }
  Result SetTransform(TransformType, const Matrix&) override { return OK; }
  Result SetVertexShaderConstantF(uint32_t, const float*, uint32_t) override { return OK; }
  Result SetPixelShader(PixelShader*) override { return OK; }
  Result SetPixelShaderConstantF(uint32_t, const float*, uint32_t) override { return OK; }
  Result SetMaterial(const Material&) override { return OK; }
  Result SetLight(uint32_t, const Light&) override { return OK; }
  Result LightEnable(uint32_t, bool) override { return OK; }
  // States are accepted unseen and there is no way to read them back here, so a test has to look
  // at the engine's own record of them.
  Result SetRenderState(RenderState, uint32_t) override { return OK; }
  Result SetTextureStageState(uint32_t, TextureStageState, uint32_t) override { return OK; }
  Result SetSamplerState(uint32_t, SamplerState, uint32_t) override { return OK; }
  Result SetTexture(uint32_t, BaseTexture*) override { return OK; }
  Result SetFVF(uint32_t) override { return OK; }
  Result SetStreamSource(uint32_t, VertexBuffer*, uint32_t, uint32_t) override { return OK; }
  Result SetIndices(IndexBuffer*) override { return OK; }
  Result DrawIndexedPrimitive(PrimitiveType, int32_t, uint32_t, uint32_t, uint32_t, uint32_t) override { return OK; }
  Result DrawPrimitive(PrimitiveType, uint32_t, uint32_t) override { return OK; }
  // Has no effect, and TestCooperativeLevel keeps answering OK, so a lost device can't be played
  // through with this one.
  void ForceDeviceLost(int) override {}
  const char* RendererName() override { return "none"; }

private:
  // The back buffer of the size asked for; of the window's size for 0, as
  // a windowed device's is.
  void MakeBackBuffer(const PresentParams& params)
  {
    int w = int(params.backBufferWidth), h = int(params.backBufferHeight);
    // One zero is enough to replace both sizes: 640 by 0 becomes the window's size, not 640 by
    // something. Without a window the null desktop's size stays.
    if (w == 0 || h == 0) {
      w = kNullDesktopWidth;
      h = kNullDesktopHeight;
      if (params.window)
        SDL_GetWindowSize(static_cast<SDL_Window*>(params.window), &w, &h);
    }
    // The new surface is built before the assignment destroys the old one.
    back_ = std::make_unique<KeptSurface>(SurfaceDesc{FMT_X8R8G8B8, USAGE_RENDERTARGET, POOL_DEFAULT, uint32_t(w), uint32_t(h)});
    depth_ = std::make_unique<KeptSurface>(SurfaceDesc{FMT_D24X8, USAGE_DEPTHSTENCIL, POOL_DEFAULT, uint32_t(w), uint32_t(h)});
  }

  Counted counted_{&NullDeviceObjects::devices};
  // Kept surfaces, so a live device adds one to the devices tally and nothing to the surfaces.
  std::unique_ptr<KeptSurface> back_, depth_;
};

class NullAdapter final : public Adapter {
public:
  void Release() override { delete this; }
  Result GetDisplayMode(DisplayMode& mode) override
  {
    mode = {kNullDesktopWidth, kNullDesktopHeight, 60, FMT_X8R8G8B8};
    return OK;
  }
  Result CheckDeviceFormat(Format, uint32_t usage, ResourceType, Format format) override
  {
    // FMT_D24X8 is the one depth format offered, the same that MakeBackBuffer uses; a search
    // through depth formats ends there. Requests without the depth usage all succeed.
    if (usage & USAGE_DEPTHSTENCIL)
      return format == FMT_D24X8 ? OK : ERR_NOTAVAILABLE;
    return OK;
  }
  Result CheckDepthStencilMatch(Format, Format, Format) override { return OK; }
  Result CreateDevice(uint32_t, PresentParams& params, Device** device) override
  {
    *device = new NullDevice(params);
    // The adapter keeps no pointer to the device, so either may be released first.
    return OK;
  }
};

}  // namespace

NullDeviceObjects NullDeviceLive()
{
  // Returned by value: a snapshot that doesn't follow later changes, so ask again after releasing
  // something.
  return gLive;
}

Adapter* MakeNullAdapter()
{
  // The caller owns the adapter and ends it with Release. It has no Counted member and so doesn't
  // appear in the tallies.
  return new NullAdapter();
}
