#pragma once
// DebugCamera, a debug aid: a free-flying camera steered by a letter key
// that picks the mode and mouse drags that measure from the press. Modes:
// "o" turns (button 4 orbits the target at the press distance), "p" moves
// along the view, "q" rolls, "z" pans (buttons 1 and 2) or zooms (others).
// The pointer is in window pixels; buttons are 1 (left), 2 (right) and 4
// (middle); keys are engine key codes.

#include "base/core/matrix.hpp"

#include <cstdint>

struct sViewport;

class DebugCamera {
public:
  enum MouseEvent { kPress = 1, kDrag = 2 };

  // Angles 0, at (0, 0, 10), zoom 1, no mode, sticky modes, speed 1,
  // target at the origin.
  void Init();
  // Angles 0, at (0, 0, 10), zoom 1; flags, mode, speed and target stay.
  void Reset();
  // A press of a letter or the blank picks the mode (shifted letters count
  // as lower case); a release clears it unless modes are sticky.
  void OnKey(uint32_t key);
  void OnMouse(int event, int button, int x, int y);
  void UpdateMatrix();
  // Puts the camera on its view axis at the press distance from the target.
  void Orbit();
  // The rotation as the upper 3 x 3 part, the position as translation.
  sFMatrix GetMatrix();
  // Writes rotation, position, zoom and the view flag into the viewport.
  void GetViewport(sViewport& view);

  float a = 0, b = 0, c = 0;
  sFVector position{};
  sMatrix33 rotation{};
  float zoom = 1.0f;
  bool sticky = true;
  bool distanceScaled = false;
  bool viewFlag = false;
  uint32_t mode = 0;
  float speed = 1.0f;
  sFVector target{};

private:
  struct DragStart {
    float a, b, c, zoom;
    sFVector position;
    int x, y;
  };
  DragStart start_{};
};
