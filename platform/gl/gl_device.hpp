#pragma once
// The OpenGL device and its resources. The back buffer is a texture of the
// device size in a framebuffer object; present makes it the image of the
// window (the front image, which screenshots read) by exchanging the two
// textures, and copies that onto the window. Where the back buffer keeps
// its pixels over a present (a windowed device), they are copied back from
// the front image only when the back buffer is next used other than by a
// clear of all of it. The back buffer and the front image hold their
// pixels in the window's layout, so that the copy onto the window is a
// plain copy of memory; a format without alpha keeps the stored alpha at
// one. Every colour surface is a texture level, so render targets, the
// back buffer and screen copies all go through framebuffer objects.

#include "platform/gl/gl_common.hpp"
#include "platform/gl/gl_pipeline.hpp"

#include <vector>

namespace platform::gpu::gl {

class GlDevice;
class GlTextureObject;

// A surface: a level (or cube face) of a texture, a depth buffer, or
// plain memory (offscreen plain surfaces).
class GlSurface final : public Surface {
public:
  enum class Kind { Level, Depth, Memory };

  GlSurface(GlDevice* device, Kind kind, const SurfaceDesc& desc, bool owned);
  void Release() override;
  void GetDesc(SurfaceDesc& desc) override { desc = desc_; }
  Result LockRect(LockedRect& locked, const Rect* rect, uint32_t flags) override;
  Result UnlockRect() override;
  // A level of a texture in the window layout of a format without alpha:
  // its stored alpha stays one.
  bool AlphaHeldAtOne() const;

  GlDevice* device_;
  Kind kind_;
  SurfaceDesc desc_;
  bool owned_;                         // deleted by its last Release; else owned by its texture or device
  GlTextureObject* texture_ = nullptr;  // Level: the texture, its GL target and level
  GLenum target_ = GL_TEXTURE_2D;
  uint32_t face_ = 0;
  uint32_t level_ = 0;
  // Depth: the renderbuffer, made with its storage when first used.
  GLuint DepthBuffer();
  GLuint renderbuffer_ = 0;
  GLenum depthFormat_ = 0;
  std::vector<uint8_t> memory_;        // Memory
  bool counted_ = false;               // counts as a live default-pool resource

protected:
  ~GlSurface() override;
};

// What both texture kinds share: the GL object, its CPU copy of every level
// (managed textures), and the sampler values last given to it.
class GlTextureObject {
public:
  GlTextureObject(GlDevice* device, GLenum target, uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                  const FormatInfo& format, Pool pool, int faces);
  virtual ~GlTextureObject();
  Result Lock(uint32_t face, uint32_t level, LockedRect& locked, const Rect* rect);
  Result Unlock(uint32_t face, uint32_t level);
  // Applies the sampler's states to the GL object when they changed.
  void ApplySampler(const uint32_t* sampler, float maxAnisotropy);
  uint32_t LevelWidth(uint32_t level) const;
  uint32_t LevelHeight(uint32_t level) const;

  GlDevice* device_;
  GLuint id_ = 0;
  GLenum target_;
  uint32_t width_, height_, levels_, usage_;
  const FormatInfo& format_;
  Pool pool_;
  int faces_;
  std::vector<std::vector<uint8_t>> shadow_;  // face * levels + level
  std::vector<GlSurface*> surfaces_;          // face * levels + level
  uint32_t applied_[kSamplerStateCount] = {};
  bool appliedValid_ = false;
};

class GlTexture final : public Texture, public GlTextureObject {
public:
  GlTexture(GlDevice* device, uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, const FormatInfo& format,
            Pool pool);
  void Release() override;
  uint32_t GetLevelCount() override { return levels_; }
  Surface* GetSurfaceLevel(uint32_t level) override;
  Result LockRect(uint32_t level, LockedRect& locked, const Rect* rect, uint32_t flags) override;
  Result UnlockRect(uint32_t level) override;
};

class GlCubeTexture final : public CubeTexture, public GlTextureObject {
public:
  GlCubeTexture(GlDevice* device, uint32_t edge, uint32_t levels, uint32_t usage, const FormatInfo& format, Pool pool);
  void Release() override;
  uint32_t GetLevelCount() override { return levels_; }
  Result LockRect(uint32_t face, uint32_t level, LockedRect& locked, const Rect* rect, uint32_t flags) override;
  Result UnlockRect(uint32_t face, uint32_t level) override;
};

// Vertex and index buffers: a GL buffer with a CPU copy that locks write
// into; unlocking sends the locked range.
class GlBuffer {
public:
  GlBuffer(GlDevice* device, GLenum target, uint32_t length, uint32_t usage, Pool pool);
  ~GlBuffer();
  Result Lock(uint32_t offset, uint32_t size, void** data, uint32_t flags);
  Result Unlock();

  GlDevice* device_;
  GLenum target_;
  GLuint id_ = 0;
  uint32_t length_;
  Pool pool_;
  std::vector<uint8_t> memory_;
  bool locked_ = false;
  bool orphan_ = false;
  uint32_t lockOffset_ = 0, lockSize_ = 0;
};

class GlVertexBuffer final : public VertexBuffer {
public:
  GlVertexBuffer(GlDevice* device, uint32_t length, uint32_t usage, Pool pool)
      : buffer_(device, GL_ARRAY_BUFFER, length, usage, pool)
  {
  }
  void Release() override;
  Result Lock(uint32_t offset, uint32_t size, void** data, uint32_t flags) override
  {
    return buffer_.Lock(offset, size, data, flags);
  }
  Result Unlock() override { return buffer_.Unlock(); }
  GlBuffer buffer_;
};

class GlIndexBuffer final : public IndexBuffer {
public:
  GlIndexBuffer(GlDevice* device, uint32_t length, uint32_t usage, Pool pool)
      : buffer_(device, GL_ELEMENT_ARRAY_BUFFER, length, usage, pool)
  {
  }
  void Release() override;
  Result Lock(uint32_t offset, uint32_t size, void** data, uint32_t flags) override
  {
    return buffer_.Lock(offset, size, data, flags);
  }
  Result Unlock() override { return buffer_.Unlock(); }
  GlBuffer buffer_;
};

inline GlSurface* SurfaceOf(Surface* surface)
{
  return static_cast<GlSurface*>(surface);
}

// A non-empty rectangle within the surface.
inline bool InSurface(const Rect& r, const SurfaceDesc& desc)
{
  return r.left >= 0 && r.top >= 0 && r.left < r.right && r.top < r.bottom && r.right <= int(desc.width) &&
         r.bottom <= int(desc.height);
}

class GlDevice final : public Device {
public:
  // Creates the context on the window; null when that fails.
  static GlDevice* Create(const PresentParams& params);

  void Release() override;
  Result TestCooperativeLevel() override;
  Result Reset(PresentParams& params) override;
  Result Present(const Rect* source, const Rect* dest) override;
  void GetDeviceCaps(Caps& caps) override;
  Result GetBackBuffer(Surface** surface) override;
  Result GetDepthStencilSurface(Surface** surface) override;
  Result GetFrontBufferData(Surface* dest) override;

  Result CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, Format format, Pool pool,
                       Texture** texture) override;
  Result CreateCubeTexture(uint32_t edge, uint32_t levels, uint32_t usage, Format format, Pool pool,
                           CubeTexture** texture) override;
  Result CreateOffscreenPlainSurface(uint32_t width, uint32_t height, Format format, Pool pool,
                                     Surface** surface) override;
  Result CreateDepthStencilSurface(uint32_t width, uint32_t height, Format format, Surface** surface) override;
  Result CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, Pool pool, VertexBuffer** buffer) override;
  Result CreateIndexBuffer(uint32_t length, uint32_t usage, Format format, Pool pool, IndexBuffer** buffer) override;
  Result CreatePixelShader(const uint32_t* tokens, PixelShader** shader) override;

  Result SetRenderTarget(uint32_t index, Surface* surface) override;
  Result SetDepthStencilSurface(Surface* surface) override;
  Result SetViewport(const Viewport& viewport) override;
  Result Clear(uint32_t flags, uint32_t colour, float z, uint32_t stencil) override;
  Result BeginScene() override;
  Result EndScene() override;
  Result StretchRect(Surface* source, const Rect* sourceRect, Surface* dest, const Rect* destRect,
                     uint32_t filter) override;
  Result ColorFill(Surface* surface, const Rect* rect, uint32_t colour) override;

  Result SetTransform(TransformType type, const Matrix& matrix) override;
  Result SetVertexShaderConstantF(uint32_t first, const float* data, uint32_t registers) override;
  Result SetPixelShader(PixelShader* shader) override;
  Result SetPixelShaderConstantF(uint32_t first, const float* data, uint32_t registers) override;
  Result SetMaterial(const Material& material) override;
  Result SetLight(uint32_t index, const Light& light) override;
  Result LightEnable(uint32_t index, bool enable) override;

  Result SetRenderState(RenderState state, uint32_t value) override;
  Result SetTextureStageState(uint32_t stage, TextureStageState state, uint32_t value) override;
  Result SetSamplerState(uint32_t sampler, SamplerState state, uint32_t value) override;
  Result SetTexture(uint32_t stage, BaseTexture* texture) override;

  Result SetFVF(uint32_t fvf) override;
  Result SetStreamSource(uint32_t stream, VertexBuffer* buffer, uint32_t offset, uint32_t stride) override;
  Result SetIndices(IndexBuffer* buffer) override;
  Result DrawIndexedPrimitive(PrimitiveType type, int32_t baseVertex, uint32_t minIndex, uint32_t vertices,
                              uint32_t startIndex, uint32_t primitives) override;
  Result DrawPrimitive(PrimitiveType type, uint32_t startVertex, uint32_t primitives) override;

  void ForceDeviceLost(int lostChecks) override;
  const char* RendererName() override;

  // Resources hold the device: the engine's Release closes the context at
  // once, but the object stays until its last resource is gone, and a
  // resource of a closed device only frees its memory.
  void AddRef() { refs_++; }
  void Unref();
  bool Closed() const { return closed_; }
  // Resource bookkeeping: default-pool resources alive (a reset needs 0).
  void CountDefault(int delta) { liveDefault_ += delta; }
  // Called when a resource goes away, so no binding keeps pointing at it.
  void Forget(GlSurface* surface);
  void Forget(GlTextureObject* texture);
  void Forget(GlBuffer* buffer);
  void Forget(GlPixelShader* shader);
  // Binds a scratch framebuffer with one colour surface (for fills and
  // copies); false when the surface cannot be attached.
  bool AttachScratch(GLenum binding, GlSurface* surface);
  // GL bindings through a cache, so that resource uploads and draws agree
  // on what is bound.
  void BindBuffer(GLenum target, GLuint id);
  void BindTexture(int unit, GLenum target, GLuint id);

private:
  GlDevice() = default;
  ~GlDevice() override;
  bool MakeBackBuffer(uint32_t width, uint32_t height, Format format, bool depth, Format depthFormat);
  void FreeBackBuffer();
  void DefaultStates();
  void BindTarget();
  void ApplyRaster();
  bool PrepareDraw();
  void SetAttributes(uint64_t base, uint32_t stride, const VertexLayout& layout);
  void UploadMemorySurface(GlSurface* surface);
  bool IsBackBuffer(const GlSurface* surface) const;
  // Gives the back buffer the pixels the last present moved into the front
  // image, when it still owes them.
  void RestoreBackBuffer();
  // Sets the alpha of a rectangle of a surface that holds it at one back
  // to one (after a copy that brought another alpha).
  void ResetHeldAlpha(GlSurface* surface, const Rect& rect);

  void Close();

  int refs_ = 1;
  bool closed_ = false;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  Caps caps_{};
  bool lost_ = false;
  bool inScene_ = false;
  int lostChecks_ = 0;
  int liveDefault_ = 0;

  // Back buffer (a render-target texture), automatic depth surface, front image.
  GlTexture* backBuffer_ = nullptr;
  GlSurface* autoDepth_ = nullptr;
  GLuint frontTexture_ = 0;
  uint32_t frontWidth_ = 0, frontHeight_ = 0;
  GLenum frontFormat_ = 0;
  SwapEffect swapEffect_ = SWAP_COPY;
  bool backInFront_ = false;  // the back buffer's pixels are in the front image only
  GLuint drawFbo_ = 0, readFbo_ = 0, scratchFbo_ = 0, frontFbo_ = 0;
  GLuint scratchTexture_ = 0;  // memory surfaces on their way to a copy

  // Bindings.
  GlSurface* target_ = nullptr;
  GlSurface* depth_ = nullptr;
  GlSurface* boundColor_ = nullptr;  // what drawFbo_ holds now
  GlSurface* boundDepth_ = nullptr;
  bool targetDirty_ = true;
  GlTextureObject* textures_[kMaxTextureStages] = {};
  GlBuffer* stream_ = nullptr;
  uint32_t streamOffset_ = 0, streamStride_ = 0;
  GlBuffer* indices_ = nullptr;
  uint32_t sampler_[kMaxSamplers][kSamplerStateCount] = {};
  float vsConstants_[256][4] = {};
  float maxAnisotropy_ = 1.0f;
  GlPixelShader* pixelShader_ = nullptr;
  uint32_t pixelSerial_ = 0;

  FixedState fixed_;
  Pipeline pipeline_;
  bool rasterDirty_ = true;
  int enabledArrays_ = 0;  // bits of the vertex attribute arrays switched on
  GLuint glArray_ = 0, glElement_ = 0;
  GLuint glTexture2D_[kMaxTextureStages] = {}, glTextureCube_[kMaxTextureStages] = {};
  int activeUnit_ = -1;
  const char* renderer_ = "";
};

}  // namespace platform::gpu::gl
