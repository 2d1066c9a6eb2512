/*
 * Combines camera and object placements into one matrix, used to project points, take screen
 * points back and cull boxes. The setters only store the camera and object matrices;
 * UpdateModelView joins them, so a query made before it still uses the old placement. Focal
 * lengths, centre, half sizes and planes take effect at once.
 */
#include "base/gfx/viewport.hpp"

#include "base/gfx/device_context.hpp"

namespace {
// Points at or behind this camera-space z do not project.
constexpr float kEyePlane = -0.001f;
}  // namespace

void sViewport::Init()
{
  rotation.Identity();
  position.Clear();
  farPlane = 2048.0f;
  // The depth buffer's precision sets how close the near plane may come.
  nearPlane = sGfx.depthBits == 16 ? 0.38f : sGfx.depthBits == 32 ? 0.15f : 0.21f;
  zoomX = zoomY = 1.0f;
  centreX = centreY = 0.5f;
  x0 = y0 = 0.0f;
  x1 = y1 = 1.0f;
  clearColour = 0xFF000000;
  clearFlags = 3;
  orthographic = 0;
  fog = 0;
  fogColour = 0xFF808080;
  fogEnd = 2048.0f;
  fogStart = 1024.0f;
}

void sTransformSet::Init()
{
  camera.Identity();
  object.Identity();
  modelView.Identity();
  focalX = focalY = 1.0f;
  centreX = centreY = 0.5f;
  halfX = halfY = 0.5f;
  nearPlane = 0.128f;
  farPlane = 2048.0f;
}

void sTransformSet::SetCameraMatrix(const sFMatrix& matrix, float focal, const float* rect)
{
  camera = matrix;
  focalX = focalY = focal;
  if (rect) {
    halfX = (rect[2] - rect[0]) * 0.5f;
    halfY = (rect[3] - rect[1]) * 0.5f;
    centreX = (rect[0] + rect[2]) * 0.5f;
    centreY = (rect[1] + rect[3]) * 0.5f;
    // A wide rectangle needs a longer focal y: 0, 0, 1, 0.5 has half sizes 0.5 and 0.25, so focal
    // y is twice `focal`. The rectangle must have a height.
    focalY = halfX / halfY * focal;
  } else {
    centreX = centreY = 0.5f;
    halfX = halfY = 0.5f;
  }
}

void sTransformSet::SetCamera(const sMatrix33& rotation, const sFVector& position, float focal, const float* rect)
{
  sFMatrix matrix;
  matrix.Set(rotation, position);
  SetCameraMatrix(matrix, focal, rect);
}

void sTransformSet::SetFromViewport(const sViewport& view, const float* rect)
{
  SetCamera(view.rotation, view.position, 1.0f, rect);
  nearPlane = view.nearPlane;
  farPlane = view.farPlane;
  // Zoom goes in last because SetCamera has just overwritten both focal lengths; repeated calls
  // therefore do not pile it up.
  focalX *= view.zoomX;
  focalY *= view.zoomY;
}

void sTransformSet::SetObject(const sMatrix33& rotation, const sFVector& position)
{
  object.Set(rotation, position);
}

void sTransformSet::SetObjectPose(const float* pose)
{
  sMatrix33 rotation;
  for (int r = 0; r < 3; r++)
    for (int c = 0; c < 3; c++)
      rotation.m[r][c] = pose[r * 3 + c];
  sFVector position{pose[9], pose[10], pose[11]};
  object.Set(rotation, position);
}

void sTransformSet::SetObjectMatrix(const sFMatrix& matrix)
{
  object = matrix;
}

void sTransformSet::SetObjectPosition(float x, float y, float z)
{
  object.m[3][0] = x;
  object.m[3][1] = y;
  object.m[3][2] = z;
  object.m[3][3] = 1.0f;
}

void sTransformSet::UpdateModelView()
{
  sFMatrix inverse;
  inverse.InvertOrtho(camera);
  modelView.Mul(object, inverse);
}

// The point in camera space and its perspective screen coordinates (-1..1
// across the focal plane); false, with only `p`, when it lies behind or at
// the eye.
bool sTransformSet::ToScreen(const sFVector& point, sFVector& p, float& sx, float& sy) const
{
  p = point;
  p.Transform(modelView);
  // Leaves before the division, with sx and sy unset.
  if (p.z >= kEyePlane)
    return false;
  // Points in front have a negative z, hence the minus: x 1 at z -2 with focal 1 gives 0.5.
  sx = -(focalX * p.x / p.z);
  sy = -(focalY * p.y / p.z);
  return true;
}

bool sTransformSet::Project(const sFVector& point, sFVector& out) const
{
  sFVector p;
  float sx, sy;
  if (!ToScreen(point, p, sx, sy)) {
    out = p;
    return false;
  }
  out.Set(halfX * sx + centreX, centreY - halfY * sy, p.z);
  return true;
}

bool sTransformSet::ProjectDepth(const sFVector& point, sFVector& out) const
{
  sFVector p;
  float sx, sy;
  if (!ToScreen(point, p, sx, sy)) {
    out = p;
    return false;
  }
  float d = -p.z;
  // Depth runs from 0 at the near plane to 1 at the far plane, but not evenly: with planes 1 and
  // 3, distance 1.5 already gives 3 / 2 * 0.5 / 1.5 = 0.5.
  out.Set((sx + 1.0f) * halfX, (1.0f - sy) * halfY, farPlane / (farPlane - nearPlane) * (d - nearPlane) / d);
  return true;
}

bool sTransformSet::Unproject(float x, float y, float z, sFVector& out) const
{
  // Undoes Project: x 0.75 with centre and half size 0.5 is 0.5 on the focal plane, which at z -2
  // with focal 1 becomes 0.5 * -1 * -2 = 1.
  float a = (x - centreX) / halfX * (-1.0f / focalX) * z;
  float b = z * (y - centreY) * (-1.0f / halfY) * (-1.0f / focalY);
  sFMatrix inverse;
  inverse.InvertOrtho(modelView);
  out.Set(a, b, z);
  out.Transform(inverse);
  return true;
}

// Marks for each corner the planes it lies outside of. A bit left in `all` is a plane with the
// whole box on its outer side. A box outside without such a common plane still gives 1, so 1 does
// not prove that anything is visible.
int sTransformSet::ClassifyBox(const sFVector& min, const sFVector& max) const
{
  const sFMatrix& m = modelView;
  int all = 0x3F, any = 0;
  for (int corner = 0; corner < 8; corner++) {
    float cx = (corner & 1) ? max.x : min.x;
    float cy = (corner & 2) ? max.y : min.y;
    float cz = (corner & 4) ? max.z : min.z;
    float x = cx * m.m[0][0] + cy * m.m[1][0] + cz * m.m[2][0] + m.m[3][0];
    float y = cx * m.m[0][1] + cy * m.m[1][1] + cz * m.m[2][1] + m.m[3][1];
    float z = cx * m.m[0][2] + cy * m.m[1][2] + cz * m.m[2][2] + m.m[3][2];
    float sx = -(x * focalX), sy = -(y * focalY);
    // Scaling the limits by z avoids a division; at or behind the eye both become 0.
    float low = z < 0.0f ? z : 0.0f, high = z < 0.0f ? -z : 0.0f;
    int flags = 0;
    if (sx < low)
      flags |= 1;
    if (sy < low)
      flags |= 2;
    if (sx > high)
      flags |= 4;
    if (sy > high)
      flags |= 8;
    if (z > -nearPlane)
      flags |= 0x10;
    if (z < -farPlane)
      flags |= 0x20;
    all &= flags;
    any |= flags;
  }
  if (!any)
    return 2;
  return all ? 0 : 1;
}
