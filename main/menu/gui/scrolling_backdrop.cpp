#include "main/menu/gui/scrolling_backdrop.hpp"

namespace {
// The screen's plane lies this far in front of the viewer.
constexpr float kPlaneDistance = 800;
constexpr float kScrollRange = 1024;
constexpr float kScrollPerMs = 0.005f;
}  // namespace

// The quad lies (plane distance - depth) from the viewer: grown by that
// over the plane's distance about the screen's middle, it covers the same
// part of the screen as a quad of the given size on the plane (a depth of
// -2300 grows it about four times).
void ScrollingBackdrop::Place(float width, float height, float depth, float centreX, float centreY)
{
  float grow = (kPlaneDistance - depth) / kPlaneDistance;
  float middleX = 400 + (centreX - 400) * grow, middleY = 300 + (centreY - 300) * grow;
  // Built from right to left: the quad's face turns to the viewer, so that
  // it draws with culling on; its texture runs from right to left too.
  right_ = middleX - width * grow / 2;
  x_ = right_ + width * grow;
  y_ = middleY - height * grow / 2;
  width_ = width * grow;
  height_ = height * grow;
  bottom_ = y_ + height_;
  Build(depth);
  SetColors(0xffffffff, 0xffffffff, 0xff000000, 0xff000000);
  scroll_ = 0;
  direction_ = -1;
  texRect_[0] = 1;
  texRect_[2] = 0;
  texRect_[1] = 0.99f;
  texRect_[3] = 0.01f;
}

void ScrollingBackdrop::Advance(float ms)
{
  scroll_ += ms * kScrollPerMs * direction_;
  if (scroll_ < -kScrollRange)
    scroll_ = kScrollRange;
  texRect_[2] = scroll_ / kScrollRange;
  texRect_[0] = texRect_[2] + 1;
}

void ScrollingBackdrop::PaintWith(sMaterial* material)
{
  material_ = material;
  Paint(-1);
}
