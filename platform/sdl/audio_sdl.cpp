// The output device over SDL audio: 44100 Hz, 16-bit stereo, filled by the
// mixer in SDL's callback. SDL converts when the hardware wants another
// format.
#include "platform/audio.hpp"
#include "platform/sdl/audio_mixer.hpp"

#include <SDL.h>

#include <algorithm>

namespace platform::audio {

namespace {

bool gPull = false;
SDL_AudioDeviceID gDevice = 0;
// SDL's audio stays initialised after a failed open: shutting it down
// waits for its device-watching thread, up to a tenth of a second.
bool gAudioInitialised = false;

void SDLCALL FillDevice(void*, Uint8* stream, int bytes)
{
  MixOutput(reinterpret_cast<int16_t*>(stream), bytes / int(kOutputChannels * sizeof(int16_t)));
}

}  // namespace

void SetPullMode(bool pull)
{
  gPull = pull;
}

bool Open()
{
  if (MixerOpen())
    return true;
  if (gPull) {
    OpenMixer();
    return true;
  }
  if (!gAudioInitialised && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    return false;
  gAudioInitialised = true;
  SDL_AudioSpec wanted{};
  wanted.freq = kOutputRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = kOutputChannels;
  wanted.samples = 1024;
  wanted.callback = FillDevice;
  SDL_AudioSpec obtained{};
  gDevice = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  if (!gDevice)
    return false;
  OpenMixer();
  SDL_PauseAudioDevice(gDevice, 0);
  return true;
}

void Close()
{
  if (gDevice) {
    // Returns once the callback has finished for good.
    SDL_CloseAudioDevice(gDevice);
    gDevice = 0;
  }
  if (gAudioInitialised) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    gAudioInitialised = false;
  }
  CloseMixer();
}

void Pull(int16_t* out, int frames)
{
  if (!gDevice && MixerOpen()) {
    MixOutput(out, frames);
    return;
  }
  std::fill(out, out + frames * kOutputChannels, int16_t(0));
}

}  // namespace platform::audio
