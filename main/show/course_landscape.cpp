#include "main/show/course_landscape.hpp"

// The course-border sprites are not placed yet.
void CourseLandscape::OnPaintTile(const sFVector&, float, int) {}
