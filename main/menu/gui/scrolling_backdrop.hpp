#pragma once
// ScrollingBackdrop: a textured quad far behind the menu's screen whose
// texture slides sideways, for the menu's sky and its drifting band.

#include "main/app/polygon.hpp"

class sMaterial;

class ScrollingBackdrop : public sPolygon {
public:
  // A quad that covers `width` x `height` of the 800x600 screen around
  // (centreX, centreY), placed `depth` (negative: away from the viewer)
  // behind the screen's plane; white at the top, black at the bottom.
  void Place(float width, float height, float depth, float centreX, float centreY);
  // The texture's sideways scroll, in ms.
  void Advance(float ms);
  // Queues the quad in the material.
  void PaintWith(sMaterial* material);

  float Scroll() const { return scroll_; }

private:
  float scroll_ = 0;      // -1024..1024
  float direction_ = -1;
};
