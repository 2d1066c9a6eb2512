#pragma once
// The pictures of the race's course-dressing sprite bank: the course
// border's bands (0), the slalom side strip (2), the groomed course snow
// of the lightmaps (3, 7, 8, 9), the fence traces and ground shadows (4),
// the soft ground marks (10 to 12) and the strips beside the course
// (13 to 17). The others are labelled tiles.

#include "main/show/course_landscape.hpp"

#include <vector>

class sBitmap;

constexpr int kDressingSprites = TileDressing::kSprites;

// The kDressingSprites pictures in bank order.
std::vector<sBitmap*> DressingPictures();
