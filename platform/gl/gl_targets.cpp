// The OpenGL device's targets: binding, clearing, copies between surfaces,
// present and the front image.
#include "platform/gl/gl_device.hpp"

#include <algorithm>
#include <cstring>
#include <utility>

namespace platform::gpu::gl {

// ---------------------------------------------------------------- targets

bool GlDevice::AttachScratch(GLenum binding, GlSurface* surface)
{
  // This call replaces a framebuffer binding, so BindTarget must bind the drawing framebuffer
  // again before the next draw. Reading and drawing use separate framebuffers, which lets a copy
  // have a source and a destination attached together.
  targetDirty_ = true;
  GLuint fbo = binding == GL_READ_FRAMEBUFFER ? readFbo_ : scratchFbo_;
  glBindFramebuffer(binding, fbo);
  GLuint texture = 0;
  GLenum target = GL_TEXTURE_2D;
  GLint level = 0;
  if (surface->kind_ == GlSurface::Kind::Level) {
    texture = surface->texture_->id_;
    target = surface->target_;
    level = GLint(surface->level_);
  } else if (surface->kind_ == GlSurface::Kind::Memory) {
    // Memory surfaces share one scratch texture, so only one can be attached at a time, and what
    // is drawn into it does not come back to the surface.
    UploadMemorySurface(surface);
    texture = scratchTexture_;
  } else {
    return false;
  }
  glFramebufferTexture2D(binding, GL_COLOR_ATTACHMENT0, target, texture, level);
  // Fails as well for a format GL cannot render to or read from as a colour attachment.
  return glCheckFramebufferStatus(binding) == GL_FRAMEBUFFER_COMPLETE;
}

void GlDevice::UploadMemorySurface(GlSurface* surface)
{
  const FormatInfo* info = FindFormat(surface->desc_.format);
  BindTexture(0, GL_TEXTURE_2D, scratchTexture_);
  // The scratch texture is specified anew on each call, so its size and format follow the surface.
  glTexImage2D(GL_TEXTURE_2D, 0, GLint(info->internalFormat), GLsizei(surface->desc_.width),
               GLsizei(surface->desc_.height), 0, info->uploadFormat, info->uploadType, surface->memory_.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
}

bool GlDevice::IsBackBuffer(const GlSurface* surface) const
{
  // The surface object identifies the back buffer, not the GL texture, because Present exchanges
  // the texture but leaves the surface in place.
  return backBuffer_ && surface == backBuffer_->surfaces_[0];
}

namespace {

// The clear colour of a colour word; a target that holds its alpha at one
// is cleared to alpha one.
void ClearColour(uint32_t colour, const GlSurface* target)
{
  float alpha = target->AlphaHeldAtOne() ? 1.0f : float(colour >> 24) / 255.0f;
  glClearColor(float((colour >> 16) & 0xFF) / 255.0f, float((colour >> 8) & 0xFF) / 255.0f,
               float(colour & 0xFF) / 255.0f, alpha);
}

}  // namespace

// Writes one into the alpha of a rectangle and leaves the colours alone by masking them off. The
// mask and scissor changes are why the raster state is marked dirty.
void GlDevice::ResetHeldAlpha(GlSurface* surface, const Rect& rect)
{
  if (!AttachScratch(GL_DRAW_FRAMEBUFFER, surface))
    return;
  glEnable(GL_SCISSOR_TEST);
  glScissor(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  rasterDirty_ = true;
}

// Copies the picture back after a present that swapped textures instead of copying. Code that
// reads the back buffer or changes only part of it must call this first; with no copy pending it
// returns at once.
void GlDevice::RestoreBackBuffer()
{
  if (!backInFront_)
    return;
  backInFront_ = false;
  // Blits obey the scissor, and one left on would cut the copy short.
  glDisable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, frontFbo_);
  // Binds just the drawing side, so the front image stays bound for reading. Both images have one
  // size, because the swap happens only then.
  AttachScratch(GL_DRAW_FRAMEBUFFER, backBuffer_->surfaces_[0]);
  GLint w = GLint(backBuffer_->width_), h = GLint(backBuffer_->height_);
  glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

// Only target 0 exists, and it must be a render-target texture level; null is refused, so a target
// once set can be replaced but not removed here.
Result GlDevice::SetRenderTarget(uint32_t index, Surface* surface)
{
  GlSurface* s = SurfaceOf(surface);
  if (index != 0 || !s || s->kind_ != GlSurface::Kind::Level || !(s->desc_.usage & USAGE_RENDERTARGET))
    return ERR_INVALIDCALL;
  // Must come before SetViewport, which checks the viewport against the current target.
  target_ = s;
  targetDirty_ = true;
  rasterDirty_ = true;  // the colour mask follows the target's alpha
  // A new target takes a viewport of its whole size.
  return SetViewport(Viewport{0, 0, s->desc_.width, s->desc_.height, 0.0f, 1.0f});
}

Result GlDevice::SetDepthStencilSurface(Surface* surface)
{
  GlSurface* s = SurfaceOf(surface);
  // Null is accepted and means drawing without depth.
  if (s && s->kind_ != GlSurface::Kind::Depth)
    return ERR_INVALIDCALL;
  if (depth_ != s) {
    depth_ = s;
    targetDirty_ = true;
    rasterDirty_ = true;
  }
  return OK;
}

Result GlDevice::SetViewport(const Viewport& viewport)
{
  // The sums are made in 64 bits: in 32 bits, x = 0xFFFFFFFF with width 2 would wrap to 1 and
  // pass.
  if (!target_ || viewport.width == 0 || viewport.height == 0 ||
      uint64_t(viewport.x) + viewport.width > target_->desc_.width ||
      uint64_t(viewport.y) + viewport.height > target_->desc_.height)
    return ERR_INVALIDCALL;
  fixed_.viewport = viewport;
  fixed_.valueVersion++;
  targetDirty_ = true;
  return OK;
}

// Applies the target, depth surface and viewport to GL late, when something is about to be drawn,
// so several changes cost one bind.
void GlDevice::BindTarget()
{
  if (!targetDirty_)
    return;
  targetDirty_ = false;
  glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
  // Attachments stay with the framebuffer object while others are bound, so they are redone only
  // when the surface differs from the one remembered. Whoever changes the GL texture under a
  // surface must reset boundColor_, as Present does.
  if (boundColor_ != target_) {
    boundColor_ = target_;
    if (target_)
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, target_->target_, target_->texture_->id_,
                             GLint(target_->level_));
    else
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
  }
  if (boundDepth_ != depth_) {
    boundDepth_ = depth_;
    GLuint rb = depth_ ? depth_->DepthBuffer() : 0;
    // These two formats carry no stencil bits, so 0 is attached and any earlier stencil buffer is
    // let go.
    bool stencil = depth_ && depth_->desc_.format != FMT_D16 && depth_->desc_.format != FMT_D32;
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, rb);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, stencil ? rb : 0);
  }
  const Viewport& vp = fixed_.viewport;
  glViewport(GLint(vp.x), GLint(vp.y), GLsizei(vp.width), GLsizei(vp.height));
  glDepthRange(vp.minZ, vp.maxZ);
}

Result GlDevice::Clear(uint32_t flags, uint32_t colour, float z, uint32_t stencil)
{
  if (!target_)
    return ERR_INVALIDCALL;
  const Viewport& vp = fixed_.viewport;
  if (IsBackBuffer(target_)) {
    // A clear of every pixel needs none of the old ones.
    bool whole = (flags & CLEAR_TARGET) && vp.x == 0 && vp.y == 0 && vp.width == backBuffer_->width_ &&
                 vp.height == backBuffer_->height_;
    if (whole)
      backInFront_ = false;
    // Has to run before BindTarget, since it leaves another framebuffer bound for drawing. After a
    // whole clear the flag is already down and no copy is made.
    RestoreBackBuffer();
  }
  BindTarget();
  // glClear ignores the viewport but obeys the scissor, so the scissor is what limits the clear to
  // the viewport.
  glEnable(GL_SCISSOR_TEST);
  glScissor(GLint(vp.x), GLint(vp.y), GLsizei(vp.width), GLsizei(vp.height));
  GLbitfield bits = 0;
  if (flags & CLEAR_TARGET) {
    // Clears also obey the write masks, and those of the last draw may be closed. The depth mask
    // is opened below for the same reason.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    ClearColour(colour, target_);
    bits |= GL_COLOR_BUFFER_BIT;
  }
  if ((flags & CLEAR_ZBUFFER) && depth_) {
    glDepthMask(GL_TRUE);
    glClearDepth(z);
    bits |= GL_DEPTH_BUFFER_BIT;
  }
  // A D24X8 surface lies in a packed depth-stencil buffer whose stencil
  // nothing reads: clearing it with the depth makes one plain fill of the
  // buffer instead of a masked one that must keep the stencil bits.
  bool unusedStencil = (flags & CLEAR_ZBUFFER) && depth_ && depth_->desc_.format == FMT_D24X8;
  // A stencil clear without a depth surface is passed over without an error.
  if (((flags & CLEAR_STENCIL) && depth_) || unusedStencil) {
    glClearStencil(flags & CLEAR_STENCIL ? GLint(stencil) : 0);
    bits |= GL_STENCIL_BUFFER_BIT;
  }
  if (bits)
    glClear(bits);
  glDisable(GL_SCISSOR_TEST);
  // The masks and scissor no longer match the recorded raster state, which must be applied again.
  rasterDirty_ = true;
  return OK;
}

// BeginScene and EndScene only keep a flag: a second begin, or an end with no begin, is refused.
Result GlDevice::BeginScene()
{
  if (inScene_)
    return ERR_INVALIDCALL;
  inScene_ = true;
  return OK;
}

Result GlDevice::EndScene()
{
  if (!inScene_)
    return ERR_INVALIDCALL;
  inScene_ = false;
  return OK;
}

// Copies with a GL blit, scaling where the rectangles differ in size. The source may be a texture
// level or a memory surface, the destination only a texture level.
Result GlDevice::StretchRect(Surface* source, const Rect* sourceRect, Surface* dest, const Rect* destRect,
                             uint32_t filter)
{
  GlSurface* src = SurfaceOf(source);
  GlSurface* dst = SurfaceOf(dest);
  if (!src || !dst || src->kind_ == GlSurface::Kind::Depth || dst->kind_ != GlSurface::Kind::Level)
    return ERR_INVALIDCALL;
  // Destinations are render targets or default-pool textures, as the host
  // device allows; a managed texture keeps its own copy of its pixels.
  if (!(dst->desc_.usage & USAGE_RENDERTARGET) && dst->desc_.pool != POOL_DEFAULT)
    return ERR_INVALIDCALL;
  Rect sr = sourceRect ? *sourceRect : Rect{0, 0, int32_t(src->desc_.width), int32_t(src->desc_.height)};
  Rect dr = destRect ? *destRect : Rect{0, 0, int32_t(dst->desc_.width), int32_t(dst->desc_.height)};
  if (!InSurface(sr, src->desc_) || !InSurface(dr, dst->desc_))
    return ERR_INVALIDCALL;
  const FormatInfo* sinfo = FindFormat(src->desc_.format);
  const FormatInfo* dinfo = FindFormat(dst->desc_.format);
  // Compressed formats cannot be drawn to through a framebuffer.
  if (!sinfo || !dinfo || sinfo->blockBytes || dinfo->blockBytes)
    return ERR_INVALIDCALL;
  // As a source the back buffer must hold the current picture; as a destination it needs it for
  // the pixels outside the rectangle.
  if (IsBackBuffer(src) || IsBackBuffer(dst))
    RestoreBackBuffer();
  glDisable(GL_SCISSOR_TEST);
  if (!AttachScratch(GL_READ_FRAMEBUFFER, src) || !AttachScratch(GL_DRAW_FRAMEBUFFER, dst))
    return ERR_INVALIDCALL;
  glBlitFramebuffer(sr.left, sr.top, sr.right, sr.bottom, dr.left, dr.top, dr.right, dr.bottom, GL_COLOR_BUFFER_BIT,
                    filter == TEXF_LINEAR ? GL_LINEAR : GL_NEAREST);
  // A blit ignores the colour mask and brings the source's alpha along, so a target whose alpha
  // must stay one is put right afterwards.
  if (dst->AlphaHeldAtOne() && sinfo->hasAlpha)
    ResetHeldAlpha(dst, dr);
  return OK;
}

Result GlDevice::ColorFill(Surface* surface, const Rect* rect, uint32_t colour)
{
  GlSurface* s = SurfaceOf(surface);
  if (!s)
    return ERR_INVALIDCALL;
  Rect r = rect ? *rect : Rect{0, 0, int32_t(s->desc_.width), int32_t(s->desc_.height)};
  if (!InSurface(r, s->desc_))
    return ERR_INVALIDCALL;
  // Memory surfaces are filled by the CPU. The colour word is stored as it is, with no conversion
  // to the surface's format, and only 4-byte pixels are taken.
  if (s->kind_ == GlSurface::Kind::Memory) {
    const FormatInfo* info = FindFormat(s->desc_.format);
    if (info->bytesPerPixel != 4)
      return ERR_INVALIDCALL;
    int pitch = int(s->desc_.width) * 4;
    for (int y = r.top; y < r.bottom; y++)
      for (int x = r.left; x < r.right; x++)
        std::memcpy(s->memory_.data() + size_t(y) * size_t(pitch) + size_t(x) * 4, &colour, 4);
    return OK;
  }
  // The same rule for destinations as in StretchRect, so a managed texture cannot drift from its
  // system copy.
  if (s->kind_ != GlSurface::Kind::Level || s->texture_->format_.blockBytes ||
      (!(s->desc_.usage & USAGE_RENDERTARGET) && s->desc_.pool != POOL_DEFAULT))
    return ERR_INVALIDCALL;
  // The fill may cover only part of the image, and the rest must be current.
  if (IsBackBuffer(s))
    RestoreBackBuffer();
  if (!AttachScratch(GL_DRAW_FRAMEBUFFER, s))
    return ERR_INVALIDCALL;
  glEnable(GL_SCISSOR_TEST);
  glScissor(r.left, r.top, r.right - r.left, r.bottom - r.top);
  // The clear would otherwise obey the mask of the last draw.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  ClearColour(colour, s);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  rasterDirty_ = true;
  return OK;
}

// ---------------------------------------------------------------- present

namespace {

// No rectangle, or one of all of a width x height image.
bool Whole(const Rect* rect, int32_t width, int32_t height)
{
  return !rect || (rect->left == 0 && rect->top == 0 && rect->right == width && rect->bottom == height);
}

}  // namespace

// Brings the back buffer into the front image, by swapping textures where it can and by a blit
// where it cannot, then draws the front image to the window. The front image stays readable for
// GetFrontBufferData.
Result GlDevice::Present(const Rect* source, const Rect* dest)
{
  if (lost_)
    return ERR_DEVICELOST;
  int width = 0, height = 0;
  SDL_GL_GetDrawableSize(window_, &width, &height);
  // A window with no drawable area shows nothing, and that is no error.
  if (width <= 0 || height <= 0)
    return OK;
  const FormatInfo& format = backBuffer_->format_;
  if (!frontTexture_ || frontWidth_ != uint32_t(width) || frontHeight_ != uint32_t(height) ||
      frontFormat_ != format.internalFormat) {
    // After a swapping present the picture may exist only in the front texture, and the new
    // storage below would destroy it.
    RestoreBackBuffer();
    if (!frontTexture_)
      glGenTextures(1, &frontTexture_);
    BindTexture(0, GL_TEXTURE_2D, frontTexture_);
    // The front texture can become the back buffer by a swap, so its alpha must begin at one where
    // the format holds it there.
    std::vector<uint32_t> black(size_t(width) * size_t(height), format.alphaHeldAtOne ? 0xFF000000u : 0u);
    glTexImage2D(GL_TEXTURE_2D, 0, GLint(format.internalFormat), width, height, 0, GL_BGRA,
                 GL_UNSIGNED_INT_8_8_8_8_REV, black.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    frontWidth_ = uint32_t(width);
    frontHeight_ = uint32_t(height);
    frontFormat_ = format.internalFormat;
    glBindFramebuffer(GL_FRAMEBUFFER, frontFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, frontTexture_, 0);
  }
  glDisable(GL_SCISSOR_TEST);
  // The whole back buffer onto the whole front image, also where the
  // rectangles say so (a windowed device).
  bool whole = backBuffer_->width_ == frontWidth_ && backBuffer_->height_ == frontHeight_ &&
               Whole(source, int32_t(frontWidth_), int32_t(frontHeight_)) &&
               Whole(dest, int32_t(frontWidth_), int32_t(frontHeight_));
  if (whole && backInFront_) {
    // Nothing was drawn since the last present: the front image holds the
    // picture already.
  } else if (whole) {
    // The shown image becomes the front image and the old front image the
    // next back buffer, with no copy. A back buffer whose pixels must
    // survive the present gets them back when it is next used.
    std::swap(backBuffer_->id_, frontTexture_);
    // With SWAP_DISCARD the old pixels may be lost. Otherwise the flag leaves the copy to
    // RestoreBackBuffer, and a frame that begins with a whole clear never pays for it.
    backInFront_ = swapEffect_ != SWAP_DISCARD;
    // The texture now behind the back buffer has its own GL parameters, which the record of
    // applied sampler states does not describe.
    backBuffer_->appliedValid_ = false;
    // The framebuffer still has the former front texture attached, so the new one is put in its
    // place.
    glBindFramebuffer(GL_FRAMEBUFFER, frontFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, frontTexture_, 0);
    // The surface pointer is the same but its texture is not; without this BindTarget would see no
    // change and keep drawing into the shown image.
    if (boundColor_ == backBuffer_->surfaces_[0])
      boundColor_ = nullptr;
  } else {
    // A partial or scaled present reads the back buffer itself, so any pending copy has to be made
    // first.
    RestoreBackBuffer();
    Rect src = source ? *source : Rect{0, 0, int32_t(backBuffer_->width_), int32_t(backBuffer_->height_)};
    Rect dst = dest ? *dest : Rect{0, 0, width, height};
    AttachScratch(GL_READ_FRAMEBUFFER, backBuffer_->surfaces_[0]);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, frontFbo_);
    // Equal sizes copy pixel for pixel; only a scaled copy is filtered.
    bool same = src.right - src.left == dst.right - dst.left && src.bottom - src.top == dst.bottom - dst.top;
    glBlitFramebuffer(src.left, src.top, src.right, src.bottom, dst.left, dst.top, dst.right, dst.bottom,
                      GL_COLOR_BUFFER_BIT, same ? GL_NEAREST : GL_LINEAR);
  }
  // The front image's first row is its top; the window's is its bottom.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, frontFbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // Swapping the two destination rows turns the picture over, so row 0 of the front image lands at
  // the window's top.
  glBlitFramebuffer(0, 0, width, height, 0, height, width, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  SDL_GL_SwapWindow(window_);
  // The window is now bound for drawing, so the next draw must bind the target again.
  targetDirty_ = true;
  return OK;
}

// Builds a picture in screen coordinates: the front image is placed where the window stands, and
// the remaining pixels are zero. With nothing presented yet the result is all zero and still
// succeeds.
Result GlDevice::GetFrontBufferData(Surface* dest)
{
  GlSurface* out = SurfaceOf(dest);
  if (!out || out->kind_ != GlSurface::Kind::Memory || out->desc_.format != FMT_A8R8G8B8)
    return ERR_INVALIDCALL;
  std::fill(out->memory_.begin(), out->memory_.end(), 0);
  if (!frontTexture_)
    return OK;
  // A fullscreen window keeps the origin at 0, 0.
  int x = 0, y = 0;
  if (!(SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN))
    SDL_GetWindowPosition(window_, &x, &y);
  std::vector<uint32_t> image(size_t(frontWidth_) * frontHeight_);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, frontFbo_);
  // This layout gives 32-bit words with alpha in the top byte, as FMT_A8R8G8B8 has them. Rows come
  // top first, because the front image is stored that way, so no turning is needed.
  glReadPixels(0, 0, GLsizei(frontWidth_), GLsizei(frontHeight_), GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, image.data());
  targetDirty_ = true;
  int pitch = int(out->desc_.width) * 4;
  for (int row = 0; row < int(frontHeight_); row++) {
    int ty = y + row;
    if (ty < 0 || ty >= int(out->desc_.height))
      continue;
    // Cuts the row to the destination. With x = -10, a front image 640 wide and a surface 1024
    // wide, first is 10 and last is min(640, 1034) = 640, so 630 pixels go to column 0 onwards.
    int first = std::max(0, -x), last = std::min(int(frontWidth_), int(out->desc_.width) - x);
    // The window lies wholly to the left or right of the surface.
    if (first >= last)
      continue;
    std::memcpy(out->memory_.data() + size_t(ty) * size_t(pitch) + size_t(x + first) * 4,
                image.data() + size_t(row) * frontWidth_ + size_t(first), size_t(last - first) * 4);
  }
  return OK;
}

}  // namespace platform::gpu::gl
