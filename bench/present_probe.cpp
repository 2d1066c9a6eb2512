// Loaded into the game by the start-up benchmark (LD_PRELOAD): after every
// buffer swap of the window it writes "present <monotonic ns>" on its own
// line to the standard error, where the game's debug lines go too, so that
// the benchmark sees when each picture reached the window and which debug
// line came before it.

#include <cstdio>
#include <ctime>
#include <dlfcn.h>
#include <unistd.h>

struct SDL_Window;

extern "C" void SDL_GL_SwapWindow(SDL_Window* window)
{
  using Swap = void (*)(SDL_Window*);
  static Swap real = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
  if (real)
    real(window);
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  char line[64];
  int length = std::snprintf(line, sizeof line, "present %lld\n",
                             static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
  if (write(2, line, size_t(length)) != length)
    return;  // nobody listens: nothing to tell
}
