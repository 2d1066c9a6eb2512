#pragma once
// MenuBar: one of the eleven main-button bars of the menu GUI, a quad that
// turns toward the viewer while hovered and slides out and back with the
// screen transition.

#include "main/app/polygon.hpp"

#include <cstdint>

class MenuGui;

class MenuBar : public sMorphingPolygon {
public:
  // The turn of a bar at rest, and how far a fade-out turns it.
  static constexpr float kRestTurn = 65.0f;
  static constexpr float kOutTurn = 150.0f;

  // The label box from (x, y); the quad is built by the GUI.
  void Setup(float labelX, float labelY, MenuGui* gui);
  // The slide-out of bar `index`: on a screen with main buttons each bar
  // starts 40 ms after the one above it and reaches kOutTurn with the
  // fade-out; on one without, nothing moves.
  void StartFadeOut(int index, bool screenHasMainButtons);
  // The return after a slide-out, from at least the rest turn.
  void StartFadeIn(int index);
  // Back at rest with its stored corners, not highlighted.
  void Reset();
  // One tick of the slide, in ms.
  void Advance(int ms);
  // The result bits of the pointer over the quad (less 18 pixels on the
  // right and 12 at the bottom).
  uint32_t HitTest() const;
  // The quad in the colours of its state and the label in its box.
  void DrawLabel(const char16_t* label, bool disabled, bool highlighted);

  float Turn() const { return slidingOut || returning ? current : rest; }
  bool Sliding() const { return slidingOut || returning; }

  uint8_t disabled = 0;
  uint8_t highlighted = 0;
  uint8_t slidingOut = 0;
  uint8_t returning = 0;
  float rest = kRestTurn;
  float current = kRestTurn;
  float speed = 0;  // turn per ms
  int delayMs = 0;
  int index = 0;

private:
  MenuGui* gui_ = nullptr;
  float labelX_ = 0, labelY_ = 0, labelRight_ = 0, labelBottom_ = 0;
};
