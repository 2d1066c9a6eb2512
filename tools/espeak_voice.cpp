/*
 * Turns text into 16-bit samples through espeak-ng. Speak points gSpoken at its own vector, and
 * Collect appends each chunk the library hands over during the call. StartEspeakVoice has to
 * succeed first, as it registers Collect.
 */
#include "tools/espeak_voice.hpp"

#include <espeak-ng/speak_lib.h>

#include <cstdio>

namespace {

std::vector<int16_t>* gSpoken = nullptr;

int Collect(short* samples, int count, espeak_EVENT*)
{
  // espeak-ng marks the end of a synthesis with null samples, which add nothing.
  if (samples && gSpoken)
    gSpoken->insert(gSpoken->end(), samples, samples + count);
  return 0;
}

std::vector<int16_t> Speak(const std::string& text, bool english)
{
  std::vector<int16_t> pcm;
  if (espeak_SetVoiceByName(english ? "en" : "de") != EE_OK)
    return pcm;
  gSpoken = &pcm;
  const espeak_ERROR result = espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8,
                                           nullptr, nullptr);
  // Synchronous output has delivered its chunks by now; the pointer must not outlive pcm.
  gSpoken = nullptr;
  if (result != EE_OK)
    pcm.clear();
  return pcm;
}

CommentaryVoice gVoice = {"spoken by espeak-ng", 22050, Speak};

}  // namespace

const CommentaryVoice* StartEspeakVoice()
{
  const int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, 0);
  if (rate <= 0) {
    std::fprintf(stderr, "mkcontent: espeak-ng did not start; the commentary takes are tones\n");
    return nullptr;
  }
  espeak_SetSynthCallback(Collect);
  gVoice.rate = rate;
  return &gVoice;
}
