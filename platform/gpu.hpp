#pragma once
// The graphics device, in place of the host's 3D device: an OpenGL context
// on the main window. A lost device can be forced for tests; the engine
// then resets it as it would after losing the real one.

#include <cstdint>

namespace platform::gpu {

enum class DeviceStatus { Ok, Lost, NotReset };

// Creates the context on the main window (an SDL_Window); false on failure.
bool CreateDevice(void* nativeWindow);
void DestroyDevice();
bool HasDevice();
// Ok, Lost while the device cannot be used, NotReset when it can be reset.
DeviceStatus TestCooperativeLevel();
// Rebuilds the device at the given back-buffer size; false on failure.
bool ResetDevice(int width, int height);
// Marks the device lost (tests): the status is Lost for the next
// `lostChecks` calls of TestCooperativeLevel, then NotReset until a reset.
void ForceDeviceLost(int lostChecks = 0);

void Clear(uint32_t argb);
// The pixel at (x, y) from the top left of the back buffer, as 0xAARRGGBB.
uint32_t ReadPixel(int x, int y);
// Shows the back buffer; false when the device is lost.
bool Present();
// The renderer's name as the driver reports it.
const char* RendererName();

}  // namespace platform::gpu
