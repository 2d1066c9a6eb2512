// Least form until the race presentation lands.
#include "main/show/course_dressing.hpp"

void CourseDressing::Init(Game*, Course*) {}
void CourseDressing::Reset() {}
void CourseDressing::Paint() {}
void CourseDressing::Key(uint32_t) {}
void CourseDressing::Exit() {}
void CourseDressing::OnDeviceRestored() {}
