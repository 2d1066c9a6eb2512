// Least form until the input backend lands: input events are dropped.
#include "platform/sdl/sdl_events.hpp"

namespace platform::sdl {

void DispatchInputEvent(const SDL_Event&) {}

}  // namespace platform::sdl
