#pragma once
// What a view sees. sViewport is what a painter hands to sEngine::BeginView:
// camera, planes, zoom, screen rectangle, clear and fog settings.
// sTransformSet is the painters' own copy of the camera and object
// transforms for work on the processor: projecting points to the screen,
// unprojecting, culling boxes. Camera space looks down -z.

#include "base/core/matrix.hpp"

#include <cstdint>

struct sViewport {
  sMatrix33 rotation;
  sFVector position;
  float farPlane;
  float nearPlane;
  float zoomX, zoomY;
  float centreX, centreY;
  float x0, y0, x1, y1;  // fractions of the target
  uint32_t clearColour;
  int clearFlags;        // 1 target, 2 depth
  uint8_t orthographic;
  uint8_t fog;
  uint32_t fogColour;
  float fogEnd;
  float fogStart;

  // The defaults; the near plane follows the depth bits of the device.
  void Init();
  void Copy(const sViewport& other) { *this = other; }
};

struct sTransformSet {
  sFMatrix camera;
  sFMatrix object;
  sFMatrix modelView;
  float focalX, focalY;
  float centreX, centreY;
  float halfX, halfY;
  float nearPlane, farPlane;

  void Init();
  // Camera from a rotation and position; with a rectangle (fractions) the
  // screen centre and half size follow it and focal y keeps the aspect.
  void SetCamera(const sMatrix33& rotation, const sFVector& position, float focal, const float* rect);
  void SetCameraMatrix(const sFMatrix& camera, float focal, const float* rect);
  void SetFromViewport(const sViewport& view, const float* rect);
  void SetObject(const sMatrix33& rotation, const sFVector& position);
  // A record of a rotation followed by a position.
  void SetObjectPose(const float* pose);
  void SetObjectMatrix(const sFMatrix& matrix);
  void SetObjectPosition(float x, float y, float z);
  void GetObjectMatrix(sFMatrix& out) const { out = object; }
  void GetCameraMatrix(sFMatrix& out) const { out = camera; }
  // model-view := object * rigid inverse of the camera. Call after changing
  // the camera or the object.
  void UpdateModelView();
  // To fractions of the target (y downward) and camera-space z; false (and
  // the camera-space point) for a point behind or at the eye.
  bool Project(const sFVector& point, sFVector& out) const;
  // As Project, with the depth-buffer value as z.
  bool ProjectDepth(const sFVector& point, sFVector& out) const;
  // A screen point with its camera-space z back to the object's space.
  bool Unproject(float x, float y, float z, sFVector& out) const;
  // 0 outside, 1 partly inside, 2 inside the view volume.
  int ClassifyBox(const sFVector& min, const sFVector& max) const;
  int CheckBox(const sFVector& min, const sFVector& max) const { return ClassifyBox(min, max); }

private:
  bool ToScreen(const sFVector& point, sFVector& p, float& sx, float& sy) const;
};
