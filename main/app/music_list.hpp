#pragma once
// The music tracks on disk: the "ogg" files (extension in any case) of
// "sound/music/", sorted by name, for the race's and the menu's music.

constexpr int kMusicTrackPathSize = 256;
constexpr char kMusicFolder[] = "sound/music/";

// Fills `paths` with "sound/music/<name>" of each track whose name holds
// `part` (every track when null), at most `max`; a name whose path does
// not fit is skipped. The number listed.
int ListMusicTracks(const char* part, char (*paths)[kMusicTrackPathSize], int max);
