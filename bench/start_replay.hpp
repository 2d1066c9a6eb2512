#pragma once
// The start of the real game binary as a player gets it: the game is
// started as a new program with the content tool's files and a fresh user
// folder, in a window on the display when there is one, and each picture it
// shows is timed from the exec on. The game stops once its intro's first
// backdrop has been shown.

struct StartReplayResult {
  bool ok = false;
  bool mapped = false;         // the game's window was on a display
  double firstPresentS = 0;    // exec to the first picture shown
  double introPictureS = 0;    // exec to the first picture after the intro set its first backdrop
};

// Starts the game `runs` times with the content in `contentFolder` and
// gives the medians; a run that shows no intro picture within 20 s fails
// the whole result.
StartReplayResult RunStartReplay(const char* contentFolder, int runs);
