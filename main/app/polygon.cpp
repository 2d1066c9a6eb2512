/*
 * Builds a screen quad and hands it to the engine as a render job. Two sets of corners carry the
 * state: Build fills the stored ones, and turning works out the current ones from them, which
 * Paint draws. Because each turn starts from the stored corners, rounding errors do not add up
 * over the ticks. InitScaled has to come before InitMorph, which takes its pivot from the
 * rectangle, and before Paint, which draws nothing without a geometry and a material.
 */
#include "main/app/polygon.hpp"

#include "base/core/debug.hpp"
#include "base/core/memory.hpp"
#include "base/draw/text_3d.hpp"
#include "base/gfx/engine.hpp"
#include "base/gfx/geometry.hpp"
#include "base/gfx/render_job.hpp"
#include "base/sys/platform_state.hpp"

namespace {
constexpr float kDegrees = 0.017453292f;

// The layout handed to AddQuads24: 12 bytes of position, 4 of colour and 8 of texture coordinates
// make 24. Reordering or adding fields breaks the vertex data.
struct Vertex24 {
  float x, y, z;
  uint32_t colour;
  float u, v;
};
}  // namespace

void sPolygon::InitScaled(float x, float y, float depth, float width, float height, sMaterial* material,
                          float referenceWidth, float referenceHeight)
{
  // A client 1600 wide with a reference width of 800 gives 2. The corners are not multiplied by
  // it; the scale is only kept for its readers.
  scaleX_ = float(sPlatform.clientWidth) / referenceWidth;
  scaleY_ = float(sPlatform.clientHeight) / referenceHeight;
  x_ = x;
  y_ = y;
  width_ = width;
  height_ = height;
  right_ = x + width;
  bottom_ = y + height;
  for (uint32_t& colour : colours_)
    colour = 0xFFFFFFFF;
  material_ = material;
  // Comes last, since it reads the rectangle and the colours set above.
  Build(depth);
}

void sPolygon::Init(const sFVector&, const float*, const uint32_t*, sMaterial*)
{
  sFatal("sPolygon::Init(sFVector pos, sFRect dim, sU32ColorRect color, sMaterial *material) not yet implemented!");
}

void sPolygon::Build(float depth)
{
  const float places[4][2] = {{x_, y_}, {right_, y_}, {x_, bottom_}, {right_, bottom_}};
  for (int i = 0; i < 4; i++) {
    corners_[i] = sPolygonCorner{places[i][0], places[i][1], depth, colours_[i]};
    stored_[i] = corners_[i];
  }
  transform_.Identity();
  texRect_[0] = texRect_[1] = 0.0f;
  texRect_[2] = texRect_[3] = 1.0f;
  viewPoint_ = sFVector{-400.0f, 300.0f, -800.0f};
  // A geometry from an earlier Build is kept, so initialising again does not leak it.
  if (!geometry_)
    geometry_ = sNEW(sGeometry);
}

void sPolygon::SetColors(uint32_t topLeft, uint32_t topRight, uint32_t bottomLeft, uint32_t bottomRight)
{
  const uint32_t colours[4] = {topLeft, topRight, bottomLeft, bottomRight};
  for (int i = 0; i < 4; i++) {
    // Kept here as well so that a later Build uses the same colours; InitScaled puts them back to
    // white.
    colours_[i] = colours[i];
    corners_[i].colour = stored_[i].colour = colours[i];
  }
}

void sPolygon::Move(float dx, float dy, float dz)
{
  offset_.x += dx;
  offset_.y += dy;
  offset_.z += dz;
}

sPolygon::~sPolygon()
{
  sDPrintF("... deleting sPolygon\n");
  sRelease(geometry_);
}

void sPolygon::Paint(int layer)
{
  if (!geometry_ || !material_ || !sEng)
    return;
  const float u[4] = {texRect_[0], texRect_[2], texRect_[0], texRect_[2]};
  const float v[4] = {texRect_[1], texRect_[1], texRect_[3], texRect_[3]};
  Vertex24 quad[4];
  for (int i = 0; i < 4; i++)
    quad[i] = Vertex24{corners_[i].x, corners_[i].y, corners_[i].z, corners_[i].colour, u[i], v[i]};
  geometry_->Begin();
  geometry_->AddQuads24(quad, 1);
  geometry_->End();
  // The transform, then the plane: y up, the virtual screen's middle on
  // the view axis at the view point's depth.
  sFMatrix plane;
  sTextPlaneMatrix(plane);
  // Replaces only the depth in the plane's translation row, with -800 as Build sets it.
  plane.m[3][2] = viewPoint_.z;
  sFMatrix matrix;
  matrix.Mul(transform_, plane);
  sRenderJob* job = sEng->AddJob(geometry_, material_, &matrix);
  if (layer >= 0)
    job->layer = int8_t(layer);
}

void sPolygon::RestoreCorners()
{
  for (int i = 0; i < 4; i++) {
    corners_[i].x = stored_[i].x;
    corners_[i].y = stored_[i].y;
    corners_[i].z = stored_[i].z;
  }
}

// ---------------------------------------------------------------- morphing

void sMorphingPolygon::UpdateMorph()
{
  // A hold leaves the angle and the state alone, so an interrupted turn goes on from where it
  // stopped.
  if (hold[0] || hold[1]) {
    RotateDegrees(0, holdAngle, 0);
    return;
  }
  if (state_ == kIdle)
    return;
  angle_ += speed_ * direction_;
  // The last step may overshoot, so the angle is set to the bound. With a lower bound of 3,
  // MorphOut from 10 steps to 6, then to 2, which becomes 3 and ends the turn.
  if ((state_ == kTurningDown && angle_ <= lower_) || (state_ == kTurningUp && angle_ >= upper_)) {
    angle_ = state_ == kTurningDown ? lower_ : upper_;
    state_ = kIdle;
  }
  RotateDegrees(0, angle_, 0);
}

void sMorphingPolygon::MorphOut()
{
  // A call during a turn down changes nothing, while a turn up is reversed from its present angle.
  if (state_ == kIdle || state_ == kTurningUp) {
    direction_ = -1.0f;
    speed_ = 4.0f;
    state_ = kTurningDown;
  }
}

void sMorphingPolygon::MorphIn()
{
  if (state_ == kIdle || state_ == kTurningDown) {
    direction_ = 1.0f;
    speed_ = 1.0f;
    state_ = kTurningUp;
  }
}

void sMorphingPolygon::RotateDegrees(float x, float y, float z, const sFVector* centre)
{
  rotation_.SetEuler(x * kDegrees, y * kDegrees, z * kDegrees);
  // The default pivot is the accumulated offset, so Move shifts the axis but not the stored
  // corners.
  const sFVector& c = centre ? *centre : offset_;
  for (int i = 0; i < 4; i++) {
    sFVector p{stored_[i].x - c.x, stored_[i].y - c.y, stored_[i].z - c.z};
    p.Rotate(rotation_);
    corners_[i].x = p.x + c.x;
    corners_[i].y = p.y + c.y;
    corners_[i].z = p.z + c.z;
  }
}

void sMorphingPolygon::Rotate(const sFMatrix&)
{
  sFatal("sMorphingPolygon::Rotate(sFMatrix rotation) not yet implemented!");
}

void sMorphingPolygon::SetPosition(float x, float y, float depth)
{
  // The stored corners and the pivot stay behind, so the next RotateDegrees or RestoreCorners
  // replaces this position.
  const float places[4][2] = {{x, y}, {x + width_, y}, {x, y + height_}, {x + width_, y + height_}};
  for (int i = 0; i < 4; i++) {
    corners_[i].x = places[i][0];
    corners_[i].y = places[i][1];
    if (depth != -1.0f)
      corners_[i].z = depth;
  }
}

void sMorphingPolygon::InitMorph(float start, float lower, float upper, bool apply)
{
  lower_ = lower;
  upper_ = upper;
  angle_ = start;
  speed_ = 5.0f;
  direction_ = -1.0f;
  // Zeroed first because Move adds; otherwise a second InitMorph would double the pivot.
  offset_ = sFVector{0, 0, 0};
  Move(x_, y_, 0);
  if (apply)
    RotateDegrees(0, start, 0);
  state_ = kIdle;
}
