#include "main/show/course_dressing.hpp"

CourseDressing::~CourseDressing()
{
  Exit();
}

void CourseDressing::Init(Game* game_, Course* course_)
{
  game = game_;
  course = course_;
  lightmapDirty = 0;
}

void CourseDressing::Reset() {}

void CourseDressing::Paint(const sViewport*) {}

void CourseDressing::Key(uint32_t) {}

void CourseDressing::Exit()
{
  game = nullptr;
  course = nullptr;
}

void CourseDressing::PaintLandscape(const sViewport*) {}

void CourseDressing::OnDeviceRestored()
{
  lightmapDirty = 1;
}
