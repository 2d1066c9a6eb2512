#pragma once
// CourseLandscape: the race's landscape, whose per-tile paint hook places
// the course-border sprites of the drawn tile (not yet).

#include "main/race/landscape.hpp"

class CourseLandscape : public Landscape {
public:
  void OnPaintTile(const sFVector& centre, float size, int tile) override;
};
