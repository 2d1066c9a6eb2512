#include "main/show/cockpit.hpp"

#include "base/core/broker.hpp"
#include "base/core/memory.hpp"
#include "base/core/types.hpp"
#include "base/draw/sprite_handler.hpp"
#include "main/race/skier_physics.hpp"

void CockpitDialog::Init(Cockpit* owner_, int kind_)
{
  owner = owner_;
  kind = kind_;
  threeOptions = 0;
  confirm = open = answered = 0;
  selection = 0;
}

void CockpitDialog::Open()
{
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

void Cockpit::Init(Game* game_, SkierPhysics* physics_)
{
  Exit();
  game = game_;
  physics = physics_;
  lastPhase = -1;
  startPanel = 0;
  buttonState[0] = buttonState[1] = 0;
  confirm = 0;
  sSimpleObject* bank = sBrokerInstance->LoadFile("gfx/game/cockpitsprite_pch.fin");
  if (bank && bank->GetClass() == sClassCode::SpriteHandler)
    sprites = static_cast<sSpriteHandler*>(bank);
  else
    sRelease(bank);
  question = sNEW(CockpitDialog);
  pauseBox = sNEW(CockpitDialog);
  question->Init(this, CockpitDialog::kTrainingQuestion);
  pauseBox->Init(this, CockpitDialog::kPauseBox);
  PlaceSplitMarkers();
}

void Cockpit::Calc(int, int) {}

void Cockpit::Key(uint32_t key)
{
  if (key == 10)
    confirm = 1;
}

void Cockpit::SetPhase(int phase)
{
  lastPhase = phase;
}

void Cockpit::Paint() {}

void Cockpit::Exit()
{
  sRelease(sprites);
  sDelete(question);
  sDelete(pauseBox);
}

void Cockpit::PlaceSplitMarkers()
{
  for (float& mark : splitMarks)
    mark = 0.0f;
  if (!physics || !physics->gates)
    return;
  int next = 0;
  float step = kBarLength / float(physics->gateCount + 1);
  for (int i = 1; i < physics->gateCount && next < kSplitMarks; i++)
    if (physics->gates[i].checkpoint)
      splitMarks[next++] = step * float(i) + kBarLength;
}

bool Cockpit::Button(float, float, int, int)
{
  return false;
}

void Cockpit::PrintCentered(float, float, const char16_t*, uint32_t) {}
