#pragma once
// The course objects of a generated level ("<level>.obs", read by
// main/show/course_objects.hpp): at every gate of the course a safety net
// on the left border and a marker board on the right, both running along
// the course, and at every fifth gate a camera stand beyond the left net;
// the other slots empty. Object k is drawn with entry k of the level's
// ".dat" list: the three materials, lit with the vertex colours and fogged.

#include <cstddef>
#include <cstdint>
#include <vector>

struct Course;
class sList;

std::vector<uint8_t> MakeCourseObjects(const Course& course, bool slalom);
// The ".dat" list (one reference).
sList* MakeCourseObjectMaterials();
// True when the data reads back as a list of the three materials.
bool CheckCourseObjectMaterials(const uint8_t* data, size_t size);
