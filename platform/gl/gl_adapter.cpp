// The OpenGL adapter: the desktop mode, the formats the device takes, and
// device creation.
#include "platform/gl/gl_device.hpp"

#include <cstring>

namespace platform::gpu {

namespace gl {
namespace {

bool Among(Format format, std::initializer_list<Format> formats)
{
  for (Format f : formats)
    if (f == format)
      return true;
  return false;
}

// Compressed textures need the context's S3TC support.
bool HasS3tc()
{
  // SDL can answer the extension query only with a current context. Until there is one, compressed
  // formats are reported as unavailable, so ask again after the device has been created.
  if (!SDL_GL_GetCurrentContext())
    return false;
  return SDL_GL_ExtensionSupported("GL_EXT_texture_compression_s3tc") == SDL_TRUE;
}

// CreateAdapter makes the object with new and Release deletes it, so the pointer is dead after
// Release.
class GlAdapter final : public Adapter {
public:
  void Release() override { delete this; }

  Result GetDisplayMode(DisplayMode& mode) override
  {
    SDL_DisplayMode desktop{};
    if (SDL_GetDesktopDisplayMode(0, &desktop) != 0)
      return ERR_NOTAVAILABLE;
    mode.width = uint32_t(desktop.w);
    mode.height = uint32_t(desktop.h);
    mode.refreshRate = uint32_t(desktop.refresh_rate);
    mode.format = FMT_X8R8G8B8;
    return OK;
  }

  // Usage is tested before the format: the depth flag wins over the render target flag, and plain
  // resources come last. The first argument is ignored. FMT_DXT1 as a texture depends on S3TC,
  // while FMT_DXT1 as a plain surface is refused outright.
  Result CheckDeviceFormat(Format, uint32_t usage, ResourceType type, Format format) override
  {
    bool ok;
    if (usage & USAGE_DEPTHSTENCIL)
      ok = type == RTYPE_SURFACE && Among(format, {FMT_D24X8, FMT_D24S8, FMT_D16});
    else if (usage & USAGE_RENDERTARGET)
      ok = Among(format, {FMT_A8R8G8B8, FMT_X8R8G8B8, FMT_R5G6B5, FMT_X1R5G5B5, FMT_A1R5G5B5, FMT_A4R4G4B4});
    else if (Among(format, {FMT_DXT1, FMT_DXT3, FMT_DXT5}))
      ok = type != RTYPE_SURFACE && HasS3tc();
    else
      ok = FindFormat(format) != nullptr;
    return ok ? OK : ERR_NOTAVAILABLE;
  }

  // Once the colour format is known and renderable, each of the three depth formats is accepted
  // with it; the first argument plays no part.
  Result CheckDepthStencilMatch(Format, Format renderTargetFormat, Format depthFormat) override
  {
    const FormatInfo* colour = FindFormat(renderTargetFormat);
    bool ok = colour && colour->renderable && Among(depthFormat, {FMT_D24X8, FMT_D24S8, FMT_D16});
    return ok ? OK : ERR_NOTAVAILABLE;
  }

  Result CreateDevice(uint32_t, PresentParams& params, Device** device) override
  {
    *device = GlDevice::Create(params);
    return *device ? OK : ERR_NOTAVAILABLE;
  }
};

}  // namespace
}  // namespace gl

Adapter* CreateAdapter()
{
  return new gl::GlAdapter();
}

}  // namespace platform::gpu
