/*
 * Resets, clears and queries a caller-supplied array of kActions input records through a pointer;
 * nothing is copied, so each change shows at once to other holders of that array.
 */
#include "main/app/action_state.hpp"

void ActionState::Reset()
{
  for (int i = 0; i < GameInput::kActions; i++)
    actions_[i] = InputFlags();
}

void ActionState::Consume(int action)
{
  if (action < 0 || action >= GameInput::kActions)
    return;
  actions_[action].pressed = 0;
  actions_[action].repeat = 0;
}

void ActionState::ClearFlags()
{
  for (int i = 0; i < GameInput::kActions; i++) {
    actions_[i].pressed = 0;
    actions_[i].repeat = 0;
    actions_[i].held = 0;
  }
}

bool ActionState::AnyPressed() const
{
  for (int i = 0; i < GameInput::kActions; i++)
    if (actions_[i].pressed)
      return true;
  return false;
}
