#pragma once
// sPolygon: a coloured, textured quad on the 800x600 virtual screen, drawn
// as a render job on the text plane (the screen centred on the world
// origin, 800 units in front of the camera, y up); sMorphingPolygon turns
// it about its vertical axis toward a bound and back ("morphing"). The
// menu's bars and backdrops derive from them.

#include "base/core/matrix.hpp"
#include "base/core/vector.hpp"

#include <cstdint>

class sGeometry;
class sMaterial;

struct sPolygonCorner {
  float x, y, z;
  uint32_t colour;
};

class sPolygon {
public:
  // The corners in their order: top left, top right, bottom left, bottom
  // right.
  enum Corner { kTopLeft, kTopRight, kBottomLeft, kBottomRight };

  sPolygon() = default;
  sPolygon(const sPolygon&) = delete;
  sPolygon& operator=(const sPolygon&) = delete;

  // The operations in their slot order. The scale is the real screen
  // size by the reference size; the corners are built at the depth in
  // opaque white.
  virtual void InitScaled(float x, float y, float depth, float width, float height, sMaterial* material,
                          float referenceWidth, float referenceHeight);
  // Not implemented: fatal.
  [[noreturn]] virtual void Init(const sFVector& position, const float rect[4], const uint32_t colours[4],
                                 sMaterial* material);
  // The corners of the rectangle at the depth, kept as the stored ones;
  // the transform the identity; the whole texture; the geometry.
  virtual void Build(float depth);
  virtual void SetColors(uint32_t topLeft, uint32_t topRight, uint32_t bottomLeft, uint32_t bottomRight);
  // Moves the centre of rotation.
  virtual void Move(float dx, float dy, float dz);
  // Releases the geometry.
  virtual ~sPolygon();
  virtual void Tick() {}
  // The quad of the current corners as a render job (on the layer when not
  // negative).
  virtual void Paint(int layer);

  // The current corners take the stored ones again.
  void RestoreCorners();
  const sPolygonCorner& CurrentCorner(int corner) const { return corners_[corner]; }
  const sFVector& Offset() const { return offset_; }
  float ScaleX() const { return scaleX_; }
  float ScaleY() const { return scaleY_; }

protected:
  float scaleX_ = 1.0f, scaleY_ = 1.0f;
  sGeometry* geometry_ = nullptr;
  sPolygonCorner corners_[4] = {};
  sPolygonCorner stored_[4] = {};
  float texRect_[4] = {0, 0, 1, 1};
  sFVector offset_ = {0, 0, 0};
  float width_ = 0, height_ = 0;
  float x_ = 0, y_ = 0;
  float right_ = 0, bottom_ = 0;
  uint32_t colours_[4] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
  sFMatrix transform_ = {};
  sFVector viewPoint_ = {-400.0f, 300.0f, -800.0f};
  sMaterial* material_ = nullptr;
};

class sMorphingPolygon : public sPolygon {
public:
  enum State { kIdle = 0, kTurningDown = 1, kTurningUp = 2 };

  // One step of the turn (a tick).
  virtual void UpdateMorph();
  // Turns toward the lower bound, four times as fast as MorphIn.
  virtual void MorphOut();
  // Turns toward the upper bound.
  virtual void MorphIn();
  // Each current corner = the rotation (degrees about x, y, z) of its
  // stored place about the centre (the offset when none is given).
  virtual void RotateDegrees(float x, float y, float z, const sFVector* centre = nullptr);
  // Not implemented: fatal.
  [[noreturn]] virtual void Rotate(const sFMatrix& rotation);
  // The corners at (x, y) with the polygon's size; depth -1 keeps theirs.
  virtual void SetPosition(float x, float y, float depth);
  // Bounds and start angle, speed 5, toward the lower bound, the centre
  // at the polygon's place; turned to the start with `apply`; idle.
  virtual void InitMorph(float start, float lower, float upper, bool apply);

  float Angle() const { return angle_; }
  float Speed() const { return speed_; }
  int MorphState() const { return state_; }
  // While either is set the polygon stays at the hold angle.
  bool hold[2] = {};
  float holdAngle = 0.0f;

private:
  float angle_ = 0.0f;
  float direction_ = -1.0f;
  float speed_ = 5.0f;
  float lower_ = 0.0f, upper_ = 0.0f;
  sMatrix33 rotation_ = {};
  int state_ = kIdle;
};
