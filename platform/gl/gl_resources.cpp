// Textures, surfaces and buffers of the OpenGL device.
#include "platform/gl/gl_device.hpp"

#include <algorithm>
#include <cstring>

namespace platform::gpu::gl {

namespace {

// Sampler states are 32-bit words, and a float one travels as its bit pattern: 0x3F800000 is 1.0.
float FloatOf(uint32_t bits)
{
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// Values not listed, plain wrapping among them, repeat.
GLint WrapOf(uint32_t address)
{
  switch (address) {
  case TADDRESS_MIRROR: return GL_MIRRORED_REPEAT;
  case TADDRESS_CLAMP: return GL_CLAMP_TO_EDGE;
  case TADDRESS_BORDER: return GL_CLAMP_TO_BORDER;
  case TADDRESS_MIRRORONCE: return GL_MIRROR_CLAMP_TO_EDGE;
  default: return GL_REPEAT;
  }
}

// GL folds the minification and mip filters into one value: linear with point mips gives
// GL_LINEAR_MIPMAP_NEAREST. Any other mip value means no mipmapping, so just the base level is
// sampled. Anisotropic counts as linear here; its degree is set separately in ApplySampler.
GLint MinFilterOf(uint32_t min, uint32_t mip)
{
  bool linear = min == TEXF_LINEAR || min == TEXF_ANISOTROPIC;
  if (mip == TEXF_POINT)
    return linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
  if (mip == TEXF_LINEAR || mip == TEXF_ANISOTROPIC)
    return linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
  return linear ? GL_LINEAR : GL_NEAREST;
}

GLenum FaceTarget(GLenum target, uint32_t face)
{
  // The six face targets are consecutive GL values, so face 3 is the negative Y face.
  return target == GL_TEXTURE_CUBE_MAP ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + face : target;
}

}  // namespace

// ---------------------------------------------------------------- surfaces

GlSurface::GlSurface(GlDevice* device, Kind kind, const SurfaceDesc& desc, bool owned)
    : device_(device), kind_(kind), desc_(desc), owned_(owned)
{
  device_->AddRef();
}

GlSurface::~GlSurface()
{
  // After the device has closed, no GL call is made; the counts and the reference are still
  // settled. Unref stays last because the lines before it use the device.
  if (!device_->Closed()) {
    device_->Forget(this);
    if (renderbuffer_)
      glDeleteRenderbuffers(1, &renderbuffer_);
  }
  if (counted_)
    device_->CountDefault(-1);
  device_->Unref();
}

void GlSurface::Release()
{
  // A level surface belongs to its texture and is created unowned, so releasing one changes
  // nothing until the texture's destructor sets owned_.
  if (owned_)
    delete this;
}

// Storage is made on the first call, which comes from BindTarget, so a depth surface that is never
// bound costs no GL memory.
GLuint GlSurface::DepthBuffer()
{
  if (!renderbuffer_) {
    glGenRenderbuffers(1, &renderbuffer_);
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer_);
    glRenderbufferStorage(GL_RENDERBUFFER, depthFormat_, GLsizei(desc_.width), GLsizei(desc_.height));
  }
  return renderbuffer_;
}

// A level hands the lock to its texture, a memory surface gives a pointer straight into its own
// pixels, and other kinds are refused. The flags are ignored.
Result GlSurface::LockRect(LockedRect& locked, const Rect* rect, uint32_t)
{
  if (kind_ == Kind::Level)
    return texture_->Lock(face_, level_, locked, rect);
  if (kind_ != Kind::Memory)
    return ERR_INVALIDCALL;
  const FormatInfo* info = FindFormat(desc_.format);
  int pitch = RowBytes(*info, desc_.width);
  size_t offset = 0;
  if (rect) {
    if (rect->left < 0 || rect->top < 0 || rect->right > int(desc_.width) || rect->bottom > int(desc_.height))
      return ERR_INVALIDCALL;
    // With a pitch of 256 and 4 bytes per pixel, left 2 and top 3 give 3 * 256 + 2 * 4 = 776.
    offset = size_t(rect->top) * size_t(pitch) + size_t(rect->left) * size_t(info->bytesPerPixel);
  }
  locked.pitch = pitch;
  locked.bits = memory_.data() + offset;
  return OK;
}

bool GlSurface::AlphaHeldAtOne() const
{
  return kind_ == Kind::Level && texture_->format_.alphaHeldAtOne;
}

Result GlSurface::UnlockRect()
{
  if (kind_ == Kind::Level)
    return texture_->Unlock(face_, level_);
  // A memory surface has nothing to upload here; its pixels go to GL when a copy reads them
  // through UploadMemorySurface.
  return kind_ == Kind::Memory ? OK : ERR_INVALIDCALL;
}

// ---------------------------------------------------------------- textures

GlTextureObject::GlTextureObject(GlDevice* device, GLenum target, uint32_t width, uint32_t height, uint32_t levels,
                                 uint32_t usage, const FormatInfo& format, Pool pool, int faces)
    : device_(device), target_(target), width_(width), height_(height), levels_(levels), usage_(usage),
      format_(format), pool_(pool), faces_(faces)
{
  device_->AddRef();
  glGenTextures(1, &id_);
  device_->BindTexture(0, target_, id_);
  glTexParameteri(target_, GL_TEXTURE_BASE_LEVEL, 0);
  // GL's default maximum level is far above a short mip chain and would make the texture
  // incomplete under a mipmapping filter.
  glTexParameteri(target_, GL_TEXTURE_MAX_LEVEL, GLint(levels_) - 1);
  glTexParameteri(target_, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(target_, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  bool renderTarget = (usage_ & USAGE_RENDERTARGET) != 0;
  // Both arrays are indexed by face * levels_ + level: in a cube texture of 4 levels, face 2 level
  // 1 is entry 9.
  shadow_.resize(size_t(faces_) * levels_);
  surfaces_.resize(size_t(faces_) * levels_);
  for (int face = 0; face < faces_; face++)
    for (uint32_t level = 0; level < levels_; level++) {
      uint32_t w = LevelWidth(level), h = LevelHeight(level);
      std::vector<uint8_t>& copy = shadow_[size_t(face) * levels_ + level];
      // The zeroed copy is the first upload, so a new texture starts with zero pixels. Afterwards
      // it is the memory that Lock hands out.
      copy.assign(size_t(LevelBytes(format_, w, h)), 0);
      GLenum faceTarget = FaceTarget(target_, uint32_t(face));
      if (format_.blockBytes)
        glCompressedTexImage2D(faceTarget, GLint(level), format_.internalFormat, GLsizei(w), GLsizei(h), 0,
                               GLsizei(copy.size()), copy.data());
      else
        glTexImage2D(faceTarget, GLint(level), GLint(format_.internalFormat), GLsizei(w), GLsizei(h), 0,
                     format_.uploadFormat, format_.uploadType, copy.data());
      // Swapping with an empty vector gives the memory back, which clear() need not do. Lock and
      // Unlock refuse render targets, so the empty copy is never reached through them.
      if (renderTarget)
        std::vector<uint8_t>().swap(copy);  // the GPU holds a render target's pixels
      SurfaceDesc desc{format_.format, usage_, pool_, w, h};
      GlSurface* surface = new GlSurface(device_, GlSurface::Kind::Level, desc, false);
      // The surface keeps a plain pointer back to its texture, which is sound only because the
      // texture deletes its surfaces before it goes itself.
      surface->texture_ = this;
      surface->target_ = faceTarget;
      surface->face_ = uint32_t(face);
      surface->level_ = level;
      surfaces_[size_t(face) * levels_ + level] = surface;
    }
  if (pool_ == POOL_DEFAULT)
    device_->CountDefault(1);
}

GlTextureObject::~GlTextureObject()
{
  for (GlSurface* surface : surfaces_) {
    // Ownership is switched on just for this Release, which would otherwise do nothing.
    surface->owned_ = true;
    surface->Release();
  }
  if (!device_->Closed()) {
    device_->Forget(this);
    glDeleteTextures(1, &id_);
  }
  if (pool_ == POOL_DEFAULT)
    device_->CountDefault(-1);
  device_->Unref();
}

uint32_t GlTextureObject::LevelWidth(uint32_t level) const
{
  // Sizes halve down to a floor of 1: a 16 x 4 texture has a level 3 of 2 x 1.
  return std::max(1u, width_ >> level);
}

uint32_t GlTextureObject::LevelHeight(uint32_t level) const
{
  return std::max(1u, height_ >> level);
}

// Gives out a pointer into the system-memory copy without touching GL; Unlock sends the pixels on.
// Render targets are refused because they keep no copy.
Result GlTextureObject::Lock(uint32_t face, uint32_t level, LockedRect& locked, const Rect* rect)
{
  if (device_->Closed() || level >= levels_ || face >= uint32_t(faces_) || (usage_ & USAGE_RENDERTARGET))
    return ERR_INVALIDCALL;
  std::vector<uint8_t>& copy = shadow_[size_t(face) * levels_ + level];
  int pitch = RowBytes(format_, LevelWidth(level));
  size_t offset = 0;
  if (rect) {
    if (rect->left < 0 || rect->top < 0 || rect->right > int(LevelWidth(level)) ||
        rect->bottom > int(LevelHeight(level)))
      return ERR_INVALIDCALL;
    // Compressed formats are addressed in 4 x 4 blocks, and the pitch spans one row of blocks.
    // Left 8, top 4 with 8-byte blocks is one pitch plus 16 bytes; a corner inside a block rounds
    // down to the block's start.
    if (format_.blockBytes)
      offset = size_t(rect->top / 4) * size_t(pitch) + size_t(rect->left / 4) * size_t(format_.blockBytes);
    else
      offset = size_t(rect->top) * size_t(pitch) + size_t(rect->left) * size_t(format_.bytesPerPixel);
  }
  locked.pitch = pitch;
  locked.bits = copy.data() + offset;
  return OK;
}

// Uploads the whole level, also after a Lock of a smaller rectangle, since the rectangle is not
// remembered. The copy stays, so a later Lock sees the current pixels.
Result GlTextureObject::Unlock(uint32_t face, uint32_t level)
{
  if (device_->Closed() || level >= levels_ || face >= uint32_t(faces_) || (usage_ & USAGE_RENDERTARGET))
    return ERR_INVALIDCALL;
  const std::vector<uint8_t>& copy = shadow_[size_t(face) * levels_ + level];
  device_->BindTexture(0, target_, id_);
  GLenum faceTarget = FaceTarget(target_, face);
  GLsizei w = GLsizei(LevelWidth(level)), h = GLsizei(LevelHeight(level));
  if (format_.blockBytes)
    glCompressedTexSubImage2D(faceTarget, GLint(level), 0, 0, w, h, format_.internalFormat, GLsizei(copy.size()),
                              copy.data());
  else
    glTexSubImage2D(faceTarget, GLint(level), 0, 0, w, h, format_.uploadFormat, format_.uploadType, copy.data());
  return OK;
}

// Sends GL only the states that differ from those last applied to this texture. glTexParameter
// works on the bound texture, so the caller must have bound this one to the active unit.
void GlTextureObject::ApplySampler(const uint32_t* s, float maxAnisotropy)
{
  if (appliedValid_ && std::equal(s, s + kSamplerStateCount, applied_))
    return;
  // With no valid record the old values mean nothing, and each state is sent. Present drops the
  // record when it exchanges the GL texture underneath.
  bool first = !appliedValid_;
  auto changed = [&](int state) { return first || applied_[state] != s[state]; };
  if (changed(SAMP_ADDRESSU))
    glTexParameteri(target_, GL_TEXTURE_WRAP_S, WrapOf(s[SAMP_ADDRESSU]));
  if (changed(SAMP_ADDRESSV))
    glTexParameteri(target_, GL_TEXTURE_WRAP_T, WrapOf(s[SAMP_ADDRESSV]));
  if (changed(SAMP_ADDRESSW))
    glTexParameteri(target_, GL_TEXTURE_WRAP_R, WrapOf(s[SAMP_ADDRESSW]));
  if (changed(SAMP_BORDERCOLOR)) {
    // The word holds alpha, red, green, blue from the top byte down, and GL takes red first:
    // 0x80FF0000 becomes (1, 0, 0, 0.502).
    uint32_t c = s[SAMP_BORDERCOLOR];
    float border[4] = {float((c >> 16) & 0xFF) / 255.0f, float((c >> 8) & 0xFF) / 255.0f, float(c & 0xFF) / 255.0f,
                       float(c >> 24) / 255.0f};
    glTexParameterfv(target_, GL_TEXTURE_BORDER_COLOR, border);
  }
  // Either state alters the single GL value that holds both.
  if (changed(SAMP_MINFILTER) || changed(SAMP_MIPFILTER))
    glTexParameteri(target_, GL_TEXTURE_MIN_FILTER, MinFilterOf(s[SAMP_MINFILTER], s[SAMP_MIPFILTER]));
  if (changed(SAMP_MAGFILTER))
    glTexParameteri(target_, GL_TEXTURE_MAG_FILTER, s[SAMP_MAGFILTER] == TEXF_POINT ? GL_NEAREST : GL_LINEAR);
  if (changed(SAMP_MIPMAPLODBIAS))
    glTexParameterf(target_, GL_TEXTURE_LOD_BIAS, FloatOf(s[SAMP_MIPMAPLODBIAS]));
  // The state names the most detailed level that may be used, which is GL's base level. It is held
  // to the last level: 5 on a texture of 3 levels gives 2.
  if (changed(SAMP_MAXMIPLEVEL))
    glTexParameteri(target_, GL_TEXTURE_BASE_LEVEL, GLint(std::min(s[SAMP_MAXMIPLEVEL], levels_ - 1)));
  // The degree counts only while one of the filters is anisotropic, so a filter change must
  // recompute it too. A request for 16 under a limit of 8 gives 8; without an anisotropic filter
  // it goes back to 1.
  if (changed(SAMP_MAXANISOTROPY) || changed(SAMP_MINFILTER) || changed(SAMP_MAGFILTER)) {
    bool anisotropic = s[SAMP_MINFILTER] == TEXF_ANISOTROPIC || s[SAMP_MAGFILTER] == TEXF_ANISOTROPIC;
    float value = anisotropic ? std::clamp(float(s[SAMP_MAXANISOTROPY]), 1.0f, maxAnisotropy) : 1.0f;
    if (maxAnisotropy > 1.0f)
      glTexParameterf(target_, GL_TEXTURE_MAX_ANISOTROPY_EXT, value);
  }
  std::copy(s, s + kSamplerStateCount, applied_);
  appliedValid_ = true;
}

GlTexture::GlTexture(GlDevice* device, uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                     const FormatInfo& format, Pool pool)
    : GlTextureObject(device, GL_TEXTURE_2D, width, height, levels, usage, format, pool, 1)
{
}

// There is no reference count: one Release destroys the texture together with its level surfaces,
// so pointers from GetSurfaceLevel end here.
void GlTexture::Release()
{
  delete this;
}

Surface* GlTexture::GetSurfaceLevel(uint32_t level)
{
  // The surface still belongs to the texture; a level past the last gives null.
  return level < levels_ ? surfaces_[level] : nullptr;
}

Result GlTexture::LockRect(uint32_t level, LockedRect& locked, const Rect* rect, uint32_t)
{
  return Lock(0, level, locked, rect);
}

Result GlTexture::UnlockRect(uint32_t level)
{
  return Unlock(0, level);
}

GlCubeTexture::GlCubeTexture(GlDevice* device, uint32_t edge, uint32_t levels, uint32_t usage,
                             const FormatInfo& format, Pool pool)
    : GlTextureObject(device, GL_TEXTURE_CUBE_MAP, edge, edge, levels, usage, format, pool, 6)
{
}

void GlCubeTexture::Release()
{
  delete this;
}

Result GlCubeTexture::LockRect(uint32_t face, uint32_t level, LockedRect& locked, const Rect* rect, uint32_t)
{
  return Lock(face, level, locked, rect);
}

Result GlCubeTexture::UnlockRect(uint32_t face, uint32_t level)
{
  return Unlock(face, level);
}

// ---------------------------------------------------------------- buffers

GlBuffer::GlBuffer(GlDevice* device, GLenum target, uint32_t length, uint32_t usage, Pool pool)
    : device_(device), target_(target), length_(length), pool_(pool), memory_(length)
{
  (void)usage;
  device_->AddRef();
  glGenBuffers(1, &id_);
  device_->BindBuffer(target_, id_);
  // The GL store starts without defined contents and is filled by Unlock from memory_, the system
  // copy of the same length. The pool alone picks the usage hint.
  glBufferData(target_, GLsizeiptr(length_), nullptr, pool_ == POOL_DEFAULT ? GL_STREAM_DRAW : GL_STATIC_DRAW);
  if (pool_ == POOL_DEFAULT)
    device_->CountDefault(1);
}

GlBuffer::~GlBuffer()
{
  if (!device_->Closed()) {
    device_->Forget(this);
    glDeleteBuffers(1, &id_);
  }
  if (pool_ == POOL_DEFAULT)
    device_->CountDefault(-1);
  device_->Unref();
}

// Gives out a pointer into the system copy and notes the range for Unlock, which does the GL work.
// Only one lock may be open at a time.
Result GlBuffer::Lock(uint32_t offset, uint32_t size, void** data, uint32_t flags)
{
  // Size 0 means up to the end: offset 40 in a buffer of 100 locks 60 bytes.
  if (size == 0)
    size = offset <= length_ ? length_ - offset : 0;
  // Testing the offset first keeps the subtraction from wrapping, and subtracting avoids offset +
  // size, which could overflow 32 bits and pass.
  if (locked_ || offset > length_ || size > length_ - offset)
    return ERR_INVALIDCALL;
  locked_ = true;
  orphan_ = (flags & LOCK_DISCARD) != 0;
  lockOffset_ = offset;
  lockSize_ = size;
  *data = memory_.data() + offset;
  return OK;
}

Result GlBuffer::Unlock()
{
  if (!locked_)
    return ERR_INVALIDCALL;
  // Cleared before the closed test, so the lock ends even when nothing can be uploaded any more.
  locked_ = false;
  if (device_->Closed())
    return ERR_INVALIDCALL;
  device_->BindBuffer(target_, id_);
  // A discard starts a new GL buffer, so draws still queued on the old
  // contents are not disturbed.
  if (orphan_)
    glBufferData(target_, GLsizeiptr(length_), nullptr, pool_ == POOL_DEFAULT ? GL_STREAM_DRAW : GL_STATIC_DRAW);
  // Only the locked range is sent; a lock of no bytes, at the very end of the buffer, sends
  // nothing.
  if (lockSize_)
    glBufferSubData(target_, GLintptr(lockOffset_), GLsizeiptr(lockSize_), memory_.data() + lockOffset_);
  return OK;
}

void GlVertexBuffer::Release()
{
  delete this;
}

void GlIndexBuffer::Release()
{
  delete this;
}

}  // namespace platform::gpu::gl
