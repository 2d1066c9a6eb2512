#pragma once
// Input for tests: synthetic SDL events handed to the input backend the way
// the window's event pump hands them, and virtual controllers.

#include "platform/input.hpp"
#include "platform/sdl/sdl_events.hpp"

#include <SDL.h>

// Pushes one event into SDL's queue.
inline void PushKey(SDL_Scancode scancode, bool down, bool repeat = false)
{
  SDL_Event event = {};
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.key.repeat = repeat ? 1 : 0;
  event.key.keysym.scancode = scancode;
  SDL_PushEvent(&event);
}

inline void PushMouseMotion(int dx, int dy)
{
  SDL_Event event = {};
  event.type = SDL_MOUSEMOTION;
  event.motion.xrel = dx;
  event.motion.yrel = dy;
  SDL_PushEvent(&event);
}

inline void PushMouseButton(uint8_t button, bool down)
{
  SDL_Event event = {};
  event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  event.button.button = button;
  event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  SDL_PushEvent(&event);
}

inline void PushMouseWheel(int notches)
{
  SDL_Event event = {};
  event.type = SDL_MOUSEWHEEL;
  event.wheel.y = notches;
  event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  SDL_PushEvent(&event);
}

// What the window's pump does with every waiting event.
inline void PumpInputEvents()
{
  SDL_Event event;
  while (SDL_PollEvent(&event))
    platform::sdl::DispatchInputEvent(event);
}

// Virtual controllers need the joystick subsystem and must report while no
// window has the focus (tests have none). Call before the input opens.
inline void StartVirtualJoysticks()
{
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  SDL_InitSubSystem(SDL_INIT_JOYSTICK);
}

// Detaches every virtual controller and ends the subsystem again.
inline void StopVirtualJoysticks()
{
  for (int i = SDL_NumJoysticks() - 1; i >= 0; i--)
    if (SDL_JoystickIsVirtual(i))
      SDL_JoystickDetachVirtual(i);
  SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}
