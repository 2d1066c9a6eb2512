#pragma once
// A whole race frame measured as the player gets it: a generated downhill
// raced through the application's race state, its window shown and its
// events pumped as the game's loop does, the
// skier steered by the race's autopilot and the starts confirmed on a fixed
// schedule, with a fixed clock, so that every run replays the same input
// and draws the same frames. Each screen size runs in a process of its
// own, since the application starts once a process.

struct RaceReplayResult {
  bool ok = false;
  bool mapped = false;     // the window was shown on a display
  int frames = 0;          // timed frames, one 10 ms tick and one paint each
  double frameMs = 0;      // wall time a frame
  double cpuMs = 0;        // processor time of the whole process a frame (the device's threads too)
  double paintShare = 0;   // the share of the frame's wall time spent painting
  double residentMb = 0;   // resident memory after the timed frames
};

// Races at screen size `sizeIndex` of the application's table (0 800x600,
// 1 1024x768, 2 1280x1024) and times `frames` frames of the run from half a
// second after its start; the race's files are made in a folder of its own
// below /tmp by a process of their own, so that the racing process holds
// only the game's memory, and removed afterwards. `offscreen` races on the headless video
// driver; else on the one the environment names. Call before anything opens
// a window.
RaceReplayResult RunRaceReplay(int sizeIndex, int frames, bool offscreen);
