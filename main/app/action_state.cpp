#include "main/app/action_state.hpp"

#include <cstring>

void ActionState::Reset()
{
  std::memset(this, 0, sizeof *this);
}

void ActionState::Consume(int action)
{
  if (action < 0 || action >= kActions)
    return;
  pressed[action] = 0;
  repeat[action] = 0;
}

void ActionState::ClearFlags()
{
  std::memset(pressed, 0, sizeof pressed);
  std::memset(repeat, 0, sizeof repeat);
  std::memset(third, 0, sizeof third);
}

bool ActionState::AnyPressed() const
{
  for (uint8_t p : pressed)
    if (p)
      return true;
  return false;
}
