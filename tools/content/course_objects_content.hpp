#pragma once
// The course objects of a generated level ("<level>.obs", read by
// main/show/course_objects.hpp): at every gate of the course one object
// on each border, the first FX mesh on the left and the second on the
// right, standing upright on its border point; the other slots empty.

#include <cstdint>
#include <vector>

struct Course;

std::vector<uint8_t> MakeCourseObjects(const Course& course, bool slalom);
