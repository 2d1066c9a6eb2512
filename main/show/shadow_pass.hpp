#pragma once
// ShadowPass: the skier's shadow as the sun casts it. Before the race view
// the posed skier is drawn, flattened along the light onto the plane of
// his skis, as a black figure on white into a square render target (512
// texels, 1024 at the highest load quality), seen from straight above the
// skis (far 7000, zoom 210.8, so that the target spans kHalf either way);
// in the race view the target is laid on the snow under him, in the
// terrain's plane at the shadow's spot (skier_shadow.hpp), and multiplies
// the snow by grey: black darkens it by the shadow's alpha, white leaves
// it. Without a render target the pass is skipped.

#include "base/core/matrix.hpp"
#include "base/core/vector.hpp"
#include "base/gfx/viewport.hpp"

#include <cstdint>
#include <functional>

class sGeometry;
class sMaterial;
class sTexture;
struct ShadowSpot;

class ShadowPass {
public:
  static constexpr float kFar = 7000.0f;
  static constexpr float kZoom = 210.8f;
  static constexpr float kHalf = 3.0f;  // m from the target's middle to its edge
  static constexpr int kSmall = 512, kLarge = 1024;

  ~ShadowPass() { Exit(); }
  // Makes the target and the materials; false (the pass skipped) when the
  // device gives no target.
  bool Init(bool large);
  void Exit();
  bool Ready() const { return target_ != nullptr; }
  int Size() const;

  // The view from straight above a point, spanning kHalf either way at
  // its height.
  static sViewport ViewAbove(const sFVector& point);
  // Casts a point along the (downward) light onto the horizontal plane at
  // `height`, keeping its height.
  static sFMatrix CastMatrix(const sFVector& light, float height);

  // Draws a figure into the target, queued by `figure` in the view with
  // the cast matrix and the figure's material.
  using Figure = std::function<void(const sViewport& view, const sFMatrix& cast, sMaterial* material)>;
  // The figure cast onto the plane of `skis`, seen from above them.
  void Render(const sFVector& skis, const sFVector& light, const Figure& figure);
  // Lays the target on the snow at the spot, in the plane of the terrain's
  // upward `normal`, in the race view.
  void Paint(const ShadowSpot& spot, const sFVector& normal);

private:
  sTexture* target_ = nullptr;
  sMaterial* figure_ = nullptr;
  sMaterial* laid_ = nullptr;
  sGeometry* quad_ = nullptr;
};
