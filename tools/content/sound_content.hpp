#pragma once
// The game's generated sounds: the race and menu sound banks, music tracks
// and commentary takes.

#include <cstdint>
#include <vector>

// "sound/demo_gamesound_pch.snd": 50 samples; the race's ambience and crowd
// samples loop, sample 12 is the volume step's click.
std::vector<uint8_t> MakeGameSoundBank();
// "sound/menusound_pch.snd": the 8 clicks, steps and swooshes of the menu,
// three empty slots and the workout's sample 11.
constexpr int kMenuWorkoutSample = 11;
std::vector<uint8_t> MakeMenuSoundBank();
// A music track (Ogg Vorbis, stereo, 44100 Hz) of about `seconds`; each
// seed gives its own tune.
std::vector<uint8_t> MakeMusicTrack(float seconds, int seed);
// A commentary take (Ogg Vorbis, mono, 44100 Hz) of about `seconds`.
std::vector<uint8_t> MakeCommentaryTake(float seconds, int seed);
