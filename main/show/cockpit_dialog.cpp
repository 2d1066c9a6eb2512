/*
 * Runs a small choice box from opening to answer. Key takes keyboard input and moves the selection
 * at once, but only stores the confirm flag, which a later Paint turns into an answer; the pad and
 * the mouse are read inside Paint itself. Answering closes the box and leaves the selection
 * standing as the result. Init has to come before painting, because Paint uses the owner without
 * testing it.
 */
#include "main/show/cockpit_dialog.hpp"

#include "base/core/memory.hpp"
#include "base/draw/sprite_handler.hpp"
#include "base/sys/system.hpp"
#include "main/app/event_series.hpp"
#include "main/app/game_input.hpp"
#include "main/app/key_bindings.hpp"
#include "main/app/race_setup.hpp"
#include "main/app/table_widget.hpp"
#include "main/app/text_table.hpp"
#include "main/race/game.hpp"
#include "main/show/cockpit.hpp"

#include <algorithm>

namespace {

constexpr int kTableLayer = 121;
constexpr int kCellStyle = 4;
// Text ids: the header and the rows of each kind.
constexpr int kHeaders[2] = {28, 33};
// The question has no third row, so -1 only fills the array: Open raises the three-option flag for
// the pause box alone.
constexpr int kRowTexts[2][3] = {{30, 31, -1}, {34, 35, 32}};
// The bindings (key numbers from 1) and the actions of up, down, confirm.
constexpr int kUpKey = 8, kDownKey = 9, kConfirmKey = 3;
constexpr int kUpAction = 5, kDownAction = 6, kConfirmAction = 1;
constexpr int kRightMark = 8, kLeftMark = 9;

}  // namespace

CockpitDialog::~CockpitDialog()
{
  ReleaseTable();
}

void CockpitDialog::Init(Cockpit* owner_, int kind_)
{
  owner = owner_;
  kind = kind_;
  threeOptions = 0;
  confirm = open = answered = 0;
  selection = 0;
}

void CockpitDialog::CreateTable(mFont* baseFont)
{
  // A second call replaces the table instead of losing the first one.
  ReleaseTable();
  table = sNEW(TableWidget);
  table->Init(kTableLayer, 0, baseFont);
}

void CockpitDialog::ReleaseTable()
{
  sDelete(table);
}

void CockpitDialog::Open()
{
  threeOptions = 0;
  const RaceSetup* setup = owner && owner->game ? owner->game->setup : nullptr;
  // In a cup of 5 events the third row is offered at event indexes 0 to 2; at index 3 only one
  // race is left and it is gone.
  if (kind == kPauseBox && setup && setup->mode == RM_SINGLE && setup->cupKind != 0 && setup->cup)
    threeOptions = setup->cup->count > 2 && setup->eventIndex < setup->cup->count - 2;
  if (kind == kPauseBox)
    selection = 1;
  else
    selection = trainingDefault ? 0 : 1;
  open = 1;
  answered = 0;
  confirm = 0;
}

void CockpitDialog::Close()
{
  open = answered = confirm = 0;
}

void CockpitDialog::Move(int step)
{
  selection = std::clamp(selection + step, 0, Rows() - 1);
}

void CockpitDialog::Answer()
{
  answered = 1;
  open = 0;
}

int CockpitDialog::Key(uint32_t key)
{
  if (!open)
    return 0;
  if (!keys)
    return int(key);
  uint32_t code = StripKeyModifiers(key);
  if (GameInput::IsKeyPress(code, uint32_t(keys->keys[kUpKey - 1])))
    Move(-1);
  else if (GameInput::IsKeyPress(code, uint32_t(keys->keys[kDownKey - 1])))
    Move(1);
  else if (GameInput::IsKeyPress(code, uint32_t(keys->keys[kConfirmKey - 1])))
    confirm = 1;
  // The key goes back unchanged whether or not it matched a binding, so the result does not tell
  // that the box used it.
  return int(key);
}

int CockpitDialog::RowAt(float x, float y) const
{
  if (!(x > kLeft && x < kRight))
    return -1;
  int n = threeOptions ? 2 : 1;
  // The bands are counted up from the bottom edge: with two rows, row 0 lies between 269 and 297
  // and row 1 between 297 and 325.
  float bottom = Bottom();
  for (int row = 0; row < Rows(); row++)
    if (y > bottom - kRowBand * float(n + 1 - row) && y < bottom - kRowBand * float(n - row))
      return row;
  return -1;
}

void CockpitDialog::Paint()
{
  if (!open)
    return;
  GameInput* input = owner->game ? owner->game->input : nullptr;
  const RaceSetup* setup = owner->game ? owner->game->setup : nullptr;
  // The pad moves the box through the actions; keys come through Key, so
  // a keyboard press that also raised an action moves one row only.
  if (input && setup && setup->raceKeys.device == 0 && input->IsLastDevice(GameInput::PadDevice)) {
    if (input->actions[kUpAction].pressed)
      Move(-1);
    if (input->actions[kDownAction].pressed)
      Move(1);
    // While the pad is the last device this overwrites the flag each frame, including one that Key
    // has set.
    confirm = input->actions[kConfirmAction].pressed;
  }
  if (input)
    input->mouseCursor = 1;
  if (table) {
    table->Setup(1, Rows(), 1);
    table->SetRect(kLeft, kTop, kRight - kLeft, Bottom() - kTop);
    table->SetHeaderHeight(kHeader);
    table->SetSelectedRow(selection);
    mFont* font = owner->Font(Cockpit::kFontTable);
    table->PrintHeader(font, GetText(kHeaders[kind]), 0, 0);
    for (int row = 0; row < Rows(); row++)
      table->PrintCell(font, row, 0, GetText(kRowTexts[kind][row]), 0, 0, kCellStyle | TC_CENTRED);
    table->Draw(true);
  }
  // Row 1 puts the marks at 27 + 240 + 32 = 299.
  float e = 27.0f * float(selection) + kTop + kHeader;
  owner->sprites->DrawSprite(kLeftMark, kLeft + 11.5f - 13, e, kLeft + 11.5f + 13, e + 26, 0xFFFFFFFF, 0.95f);
  owner->sprites->DrawSprite(kRightMark, kRight - 13.5f - 13, e, kRight - 13.5f + 13, e + 26, 0xFFFFFFFF, 0.95f);
  if (input && input->IsLastDevice(GameInput::MouseDevice)) {
    int row = RowAt(float(input->mouseX), float(input->mouseY));
    // A click outside the rows neither moves the selection nor answers.
    if (row >= 0) {
      selection = row;
      if (input->leftClick)
        Answer();
    }
  } else if (confirm) {
    Answer();
  }
}
