#include "main/menu/gui/menu_skier_idle.hpp"

#include "base/core/random.hpp"

void MenuSkierIdle::Init()
{
  script.Free();
  script.Load(kScriptFile);
  forcedNext_ = -1;
  Start(kBase + sRandom(4));
}

void MenuSkierIdle::Start(int32_t sequence)
{
  current_ = sequence;
  timeLeft_ = script.GetDuration(sequence);
  start_ = script.GetStartTime(sequence);
  if (start_ < 0)
    start_ = 0;
  end_ = start_ + timeLeft_;
}

void MenuSkierIdle::Tick(int ms)
{
  timeLeft_ -= ms;
  if (timeLeft_ >= 0)
    return;
  Start(forcedNext_ >= 0 ? forcedNext_ : kBase);
  // After a move the skier stands again; while standing, three times in
  // four it goes on standing, else a move follows.
  if (current_ > kBase)
    forcedNext_ = -1;
  else
    forcedNext_ = sRandom(4) != 0 ? kBase : kBase + sRandom(4);
}
