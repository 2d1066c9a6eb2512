/*
 * Keeps one OpenGL context on an SDL window that the caller owns, and simulates device loss on top
 * of it. The functions share the window, context and loss flag held here, so drawing does nothing
 * until CreateDevice succeeds. ForceDeviceLost raises the flag, TestCooperativeLevel then reports
 * the loss, and ResetDevice clears it.
 */
#include "platform/gpu.hpp"

#include <SDL.h>
#include <SDL_opengl.h>

namespace platform::gpu {

namespace {
SDL_Window* gWindow = nullptr;
SDL_GLContext gContext = nullptr;
bool gLost = false;
int gLostChecks = 0;  // status checks that still answer Lost
}  // namespace

bool CreateDevice(void* nativeWindow)
{
  gWindow = static_cast<SDL_Window*>(nativeWindow);
  if (!gWindow)
    return false;
  // SDL reads these attributes when it creates a context, so they must be set first.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  gContext = SDL_GL_CreateContext(gWindow);
  if (!gContext) {
    // Some drivers offer no stencil bits: try again without them.
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    gContext = SDL_GL_CreateContext(gWindow);
  }
  if (!gContext) {
    gWindow = nullptr;
    return false;
  }
  SDL_GL_MakeCurrent(gWindow, gContext);
  // The interval applies to the current context; 1 waits for vertical sync.
  SDL_GL_SetSwapInterval(1);
  gLost = false;
  return true;
}

void DestroyDevice()
{
  if (gContext)
    SDL_GL_DeleteContext(gContext);
  gContext = nullptr;
  gWindow = nullptr;
  gLost = false;
}

bool HasDevice()
{
  return gContext != nullptr;
}

DeviceStatus TestCooperativeLevel()
{
  if (!gContext)
    return DeviceStatus::Lost;
  if (!gLost)
    return DeviceStatus::Ok;
  // After ForceDeviceLost(2), two calls answer Lost, and later ones NotReset until ResetDevice.
  if (gLostChecks > 0) {
    gLostChecks--;
    return DeviceStatus::Lost;
  }
  return DeviceStatus::NotReset;
}

bool ResetDevice(int width, int height)
{
  if (!gContext)
    return false;
  SDL_GL_MakeCurrent(gWindow, gContext);
  glViewport(0, 0, width, height);
  gLost = false;
  return true;
}

void ForceDeviceLost(int lostChecks)
{
  gLost = true;
  gLostChecks = lostChecks;
}

void Clear(uint32_t argb)
{
  if (!gContext || gLost)
    return;
  // Unpacks 0xAARRGGBB to 0..1 floats: 0x80FF0000 gives red 1.0 and alpha 128/255, about 0.5.
  glClearColor(float((argb >> 16) & 0xFF) / 255.0f, float((argb >> 8) & 0xFF) / 255.0f, float(argb & 0xFF) / 255.0f,
               float(argb >> 24) / 255.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

uint32_t ReadPixel(int x, int y)
{
  if (!gContext)
    return 0;
  int width = 0, height = 0;
  SDL_GL_GetDrawableSize(gWindow, &width, &height);
  uint8_t rgba[4] = {};
  // Read before Present: a swap leaves the back buffer undefined.
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // OpenGL counts rows from the bottom: with height 480, y = 0 reads row 479.
  glReadPixels(x, height - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  return uint32_t(rgba[3]) << 24 | uint32_t(rgba[0]) << 16 | uint32_t(rgba[1]) << 8 | rgba[2];
}

bool Present()
{
  if (!gContext || gLost)
    return false;
  SDL_GL_SwapWindow(gWindow);
  return true;
}

const char* RendererName()
{
  if (!gContext)
    return "";
  const GLubyte* name = glGetString(GL_RENDERER);
  return name ? reinterpret_cast<const char*>(name) : "";
}

}  // namespace platform::gpu
