// Least form until the race presentation lands.
#include "main/show/course_dressing.hpp"

void CourseDressing::OnDeviceRestored() {}
