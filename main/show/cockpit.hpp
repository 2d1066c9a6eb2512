#pragma once
// Least form of the race display until the race presentation lands: the
// calls the race makes, and the two message boxes it opens (the pause box
// and the training-run question).

#include <cstdint>

class Game;
class SkierPhysics;

// A message box of the race display. Answer is -1 until the player chose.
class CockpitDialog {
public:
  void Open()
  {
    open = 1;
    answer = -1;
  }
  void Close() { open = 0; }
  bool IsOpen() const { return open != 0; }
  bool Answered() const { return open && answer >= 0; }

  uint8_t open = 0;
  int answer = -1;
  int defaultAnswer = 0;
};

class Cockpit {
public:
  void Init(Game* game, SkierPhysics* physics);
  void SetPhase(int phase);
  void Calc(int elapsed, int tick);
  void Paint();
  void Key(uint32_t key);
  void Exit();
  void PlaceSplitMarkers();
  void PrintCentered(int x, int y, int text);
  // True when the button at the point was clicked this frame.
  bool Button(int x, int y);

  CockpitDialog pauseBox;
  CockpitDialog question;
  uint8_t splitFlag = 0;
};
