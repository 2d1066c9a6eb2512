#pragma once
// CockpitDialog: the HUD's small choice box, a table of two or three rows
// under a header with arrow marks at the selected row, answered with the
// mouse, the keyboard or the game pad. The HUD owns two: the training-run
// question and the pause box. The race opens a box, waits for it to be
// answered and reads the selection.

#include <cstdint>

class Cockpit;
class mFont;
class TableWidget;
struct KeyBindings;

class CockpitDialog {
public:
  enum Kind { kTrainingQuestion = 0, kPauseBox = 1 };
  static constexpr float kLeft = 160, kTop = 240, kRight = 640;
  static constexpr float kHeader = 32, kRowBand = 28;

  CockpitDialog() = default;
  ~CockpitDialog();
  CockpitDialog(const CockpitDialog&) = delete;
  CockpitDialog& operator=(const CockpitDialog&) = delete;

  // Binds the owner; closed and unanswered.
  void Init(Cockpit* owner, int kind);
  // The box's own table, with the owner's table font.
  void CreateTable(mFont* baseFont);
  void ReleaseTable();
  // The pause box starts on row 1; the training question on row 0 when
  // `trainingDefault` is set, else on row 1. Opens the box and clears the
  // answered and confirm flags. The pause box offers the third row while
  // at least two more races of a cup follow.
  void Open();
  // Clears the open, answered and confirm flags.
  void Close();
  // The box's rows: 2, or 3 with the three-option flag.
  int Rows() const { return threeOptions ? 3 : 2; }
  float Bottom() const { return threeOptions ? 353.0f : 325.0f; }
  // The up and down bindings move the selection (no wrap), the confirm
  // binding sets the confirm flag; 0 while closed.
  int Key(uint32_t key);
  // While open: the actions of the pad, the table and the marks, the
  // mouse's row; a click or a confirm answers (the box closes and the
  // selection is the answer).
  void Paint();
  // The row of a mouse position strictly inside the box's bands; -1 none.
  int RowAt(float x, float y) const;

  Cockpit* owner = nullptr;
  int kind = kTrainingQuestion;
  uint8_t threeOptions = 0;
  // The race's training-run option (the default answer of the question).
  uint8_t trainingDefault = 0;
  TableWidget* table = nullptr;
  // The bindings of up (key 8), down (key 9) and confirm (key 3); none
  // reads no keys.
  const KeyBindings* keys = nullptr;
  uint8_t confirm = 0;
  uint8_t open = 0;
  uint8_t answered = 0;
  // The row under the marks, 0 to 2; once answered it is the answer.
  int selection = 0;

private:
  void Move(int step);
  void Answer();
};
