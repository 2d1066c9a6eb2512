#pragma once
// A graphics adapter and device that draw nothing: every object it hands
// out keeps lockable memory and nothing else, and every draw, state and
// present succeeds at once. For runs that need the engine's device work
// (uploads, render targets, the buffer pool, pixel shaders) but no pixels.
// The device counts the objects of each kind still alive, so that a run can
// see what its device objects do over time.

#include "platform/gpu.hpp"

// The display mode of the null adapter, and the back buffer of a device
// asked for at the window's size (0) when there is no window.
constexpr int kNullDesktopWidth = 1024, kNullDesktopHeight = 768;

// Objects of the null device alive now, by kind; the device's own back
// buffer and depth surface are not counted.
struct NullDeviceObjects {
  int devices = 0;
  int textures = 0;  // plain and cube textures
  int surfaces = 0;  // offscreen and depth surfaces (a texture's levels are its own)
  int buffers = 0;   // vertex and index buffers
  int shaders = 0;   // pixel shaders
};
NullDeviceObjects NullDeviceLive();

// The adapter for sSetAdapterFactory.
platform::gpu::Adapter* MakeNullAdapter();
