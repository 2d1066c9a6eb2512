#pragma once
// Inside the platform layer: the window's event pump hands the input events
// (keys, text, mouse, controllers) to the input backend.

#include <SDL.h>

namespace platform::sdl {

void DispatchInputEvent(const SDL_Event& event);

}  // namespace platform::sdl
