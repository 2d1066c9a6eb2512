/*
 * Turns key and mouse events into a camera pose. OnKey stores a letter in mode, which selects what
 * OnMouse changes. A press snapshots the pose in start_, and later drags recompute from that
 * snapshot rather than from the previous event, so a press has to come first.
 */
#include "base/draw/debug_camera.hpp"

#include "base/gfx/viewport.hpp"
#include "base/sys/input.hpp"
#include "base/sys/system.hpp"

#include <algorithm>

namespace {

uint32_t KeyModifiers()
{
  return sSys ? sSys->GetKeyModifiers() : 0;
}

sFVector Row(const sMatrix33& m, int row)
{
  sFVector v;
  v.Set(m.m[row][0], m.m[row][1], m.m[row][2]);
  return v;
}

float Distance(const sFVector& p, const sFVector& q)
{
  sFVector d;
  d.SetSub(p, q);
  return d.Length();
}

}  // namespace

void DebugCamera::Init()
{
  Reset();
  mode = 0;
  viewFlag = false;
  distanceScaled = false;
  sticky = true;
  speed = 1.0f;
  target.Set(0, 0, 0);
}

void DebugCamera::Reset()
{
  a = b = c = 0;
  position.Set(0, 0, 10.0f);
  rotation.Identity();
  zoom = 1.0f;
}

void DebugCamera::OnKey(uint32_t key)
{
  const uint32_t letter = key & sKey::Mask;
  if ((key & sKey::ShiftBits) && letter >= 'A' && letter <= 'Z')
    key = (key & ~sKey::Mask) | (letter + ('a' - 'A'));
  // Keeping the release bit puts a released letter outside the 'a' to 'z' test, so it ends the
  // mode unless sticky is set.
  key &= sKey::Release | sKey::Mask;
  if ((key >= 'a' && key <= 'z') || key == ' ')
    mode = key;
  else if ((key & sKey::Release) && !sticky)
    mode = 0;
}

void DebugCamera::OnMouse(int event, int button, int x, int y)
{
  // At 100 units from the target the scaled factor equals the fixed 0.1.
  const float pan = distanceScaled ? Distance(position, target) * 0.001f : 0.1f;
  float s = speed;
  if (KeyModifiers() & sKey::ShiftBits)
    s *= 0.0025f;
  s *= button == 1 ? 0.2f : button == 2 ? 5.0f : button == 4 ? 25.0f : 1.0f;
  if (event == kPress)
    start_ = {a, b, c, zoom, position, x, y};
  else if (event != kDrag)
    return;
  // A press gets here with both offsets zero, yet in mode 'o' button 4 already repositions the
  // camera through Orbit.
  const float dx = float(x - start_.x);
  const float dy = float(y - start_.y);
  sMatrix33 r;
  r.SetRotation(a, b, c);
  switch (mode) {
    case 'o':
      if (button == 1 || button == 2 || button == 4) {
        a = start_.a + dx * 0.01f;
        b = start_.b + dy * 0.01f;
      }
      if (button == 4)
        Orbit();
      break;
    case 'p':
      position = start_.position;
      position.AddScaled(Row(r, 2), -dy * s * 0.1f);
      break;
    case 'q':
      if (button == 1)
        c = start_.c + dx * 0.01f;
      break;
    case 'z':
      if (button == 1 || button == 2) {
        position = start_.position;
        position.AddScaled(Row(r, 0), -dx * s * 0.5f * pan);
        position.AddScaled(Row(r, 1), dy * s * 0.5f * pan);
      } else {
        // The floor keeps zoom positive: from 1.0, a drag of 200 down gives -1.0, stored as 0.1.
        zoom = std::max(start_.zoom - dy * 0.01f, 0.1f);
      }
      break;
    default:
      break;
  }
  UpdateMatrix();
}

void DebugCamera::UpdateMatrix()
{
  rotation.SetRotation(a, b, c);
}

void DebugCamera::Orbit()
{
  // Measured from the pose at the press, so the radius cannot drift over a long drag.
  const float distance = Distance(start_.position, target);
  sMatrix33 r;
  r.SetRotation(a, b, c);
  position = target;
  position.AddScaled(Row(r, 2), distance);
}

sFMatrix DebugCamera::GetMatrix()
{
  // Picks up angles changed since the last mouse event.
  UpdateMatrix();
  sFMatrix m;
  m.Set(rotation, position);
  return m;
}

void DebugCamera::GetViewport(sViewport& view)
{
  UpdateMatrix();
  view.rotation = rotation;
  view.position = position;
  view.zoomX = view.zoomY = zoom;
  view.orthographic = viewFlag;
}
