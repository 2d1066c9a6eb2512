#pragma once
// Cockpit: the race's head-up display, one of the race parts that Game
// calls by name. It owns the two yes/no boxes (the training-run question
// and the pause box) and the HUD sprites, and places the checkpoint marks
// of the course-progress bar. The panels are not drawn yet.

#include <cstdint>

class Cockpit;
class Game;
class SkierPhysics;
class sSpriteHandler;

// The small choice box of the HUD.
class CockpitDialog {
public:
  enum Kind { kTrainingQuestion = 0, kPauseBox = 1 };

  void Init(Cockpit* owner, int kind);
  // The pause box starts on row 1; the training question on row 0 when
  // `trainingDefault` is set, else on row 1. Opens the box and clears the
  // answered and confirm flags.
  void Open();
  // Clears the open, answered and confirm flags.
  void Close();

  Cockpit* owner = nullptr;
  int kind = kTrainingQuestion;
  uint8_t threeOptions = 0;
  // The race's training-run option (the default answer of the question).
  uint8_t trainingDefault = 0;
  uint8_t confirm = 0;
  uint8_t open = 0;
  uint8_t answered = 0;
  // The row under the marks, 0 to 2; once answered it is the answer.
  int selection = 0;
};

class Cockpit {
public:
  static constexpr int kSplitMarks = 3;
  // The course-progress bar is this long on the virtual screen.
  static constexpr float kBarLength = 403.125f;

  Cockpit() = default;
  ~Cockpit() = default;
  Cockpit(const Cockpit&) = delete;
  Cockpit& operator=(const Cockpit&) = delete;

  // Binds the race and the physics, creates the two dialogs, loads the HUD
  // sprites ("gfx/game/cockpitsprite_pch.fin", when present) and places the
  // split marks; what an earlier Init left is released first.
  void Init(Game* game, SkierPhysics* physics);
  void Calc(int elapsed, int tick);
  void Key(uint32_t key);
  void SetPhase(int phase);
  void Paint();
  // Releases the sprites and deletes the dialogs.
  void Exit();

  // Clears the marks, then for each gate record i = 1 .. count - 1 of the
  // physics' course with its timing flag set stores
  // kBarLength / (gate count + 1) x i + kBarLength in the next mark (a value
  // above kBarLength: the gate is not passed yet).
  void PlaceSplitMarkers();

  // A 32 x 32 HUD button; true when clicked. Nothing while the pause box is
  // open.
  bool Button(float x, float y, int kind, int state);
  // Centred text with a black shadow.
  void PrintCentered(float x, float y, const char16_t* text, uint32_t colour);

  Game* game = nullptr;
  SkierPhysics* physics = nullptr;
  CockpitDialog* question = nullptr;  // the training-run question
  CockpitDialog* pauseBox = nullptr;
  sSpriteHandler* sprites = nullptr;  // null when the bank is not there
  int lastPhase = -1;
  uint8_t visible = 1;
  uint8_t startPanel = 0;       // the start panel shows
  uint8_t buttonState[2] = {};  // the two HUD buttons' state bytes
  uint8_t confirm = 0;          // key 10 sets it; the race reads it
  uint8_t splitMarksShown = 0;
  float splitMarks[kSplitMarks] = {};
};
