// The menu's 3D skier preview: the menu skier model, dressed in a driver's
// equipment and posed by its idle animation, painted into the menu's view.
//
// Where it stands: the caller's placement is given as x right, y up and z
// away from the viewer, in metres; the model stands with its feet
// kBelow under that point and kBack further away, so that at the menu's
// zoom of 2 the whole skier (about 2 m) fits a driver card of some 250
// pixels. It faces the viewer, turned a little to show its side, and the
// preview ease swings it in after it restarts.
#include "base/core/broker.hpp"
#include "base/core/matrix.hpp"
#include "base/draw/bone_painter.hpp"
#include "base/gfx/engine.hpp"
#include "base/gfx/light.hpp"
#include "base/gfx/material.hpp"
#include "base/gfx/render_job.hpp"
#include "base/gfx/viewport.hpp"
#include "main/app/game_app.hpp"
#include "main/app/texture_puzzler.hpp"
#include "main/menu/gui/menu_gui.hpp"
#include "main/menu/menu.hpp"
#include "main/race/skier_posing.hpp"

namespace {

constexpr float kBelow = 1.35f;
constexpr float kBack = 5.4f;
constexpr float kFacing = 3.1415927f - 0.5f;  // towards the viewer, a little turned
constexpr float kSwing = 8.0f;                // radians of turn per unit of ease
constexpr int kPreviewLights = 1;             // the light set the model reads
constexpr int kPreviewKind7 = 7;              // the kind that shows downhill equipment

// An ambient, a key light from the front above and a cooler one from the
// left.
sLightSet PreviewLights()
{
  sLightSet lights{};
  lights.ambient = 0xff191919;
  lights.lightColours[0] = 0xff999999;
  lights.directions[0] = sFVector{0.3f, -0.6f, -0.75f};
  lights.lightColours[1] = 0xff798382;
  lights.directions[1] = sFVector{0.9f, -0.2f, 0.4f};
  lights.Prepare();
  return lights;
}

}  // namespace

void Menu::DrawSkierPreview(const DriverRecord* driver, const SkierPlacement& place, int kind)
{
  if (!driver || !menuSkier || menuSkier->GetClass() != sClassCode::BonePainter || !sEng || !sEng->HasDevice())
    return;
  auto* model = static_cast<sBonePainter*>(menuSkier);
  const int discipline = kind == kPreviewKind7 ? 0 : 3;
  if (TexturePuzzler* puzzler = sGameApp ? sGameApp->Puzzler() : nullptr) {
    // The race dresses its own skier model: take the menu's back first.
    sTexture* texture = model->SubMeshCount() && model->SubMesh(0).material ? model->SubMesh(0).material->textures[0]
                                                                            : nullptr;
    if (puzzler->Target() != texture) {
      puzzler->ReleaseTexture();
      puzzler->Update(texture);
    }
    puzzler->ApplyProfile(*driver, discipline);
  }
  sEng->SetLightSet(kPreviewLights, PreviewLights());
  model->lightSelector = kLightSetSelector + kPreviewLights;
  int32_t time = gui ? gui->skierIdle.AnimationTime() : 0;
  model->Animate(time, 0, time, nullptr);

  sTransformSet transform;
  transform.Init();
  transform.SetFromViewport(sEng->GetCurrentView(), nullptr);
  sMatrix33 turn;
  turn.SetEuler(place.rotation.x, kFacing + place.rotation.y + previewEase * kSwing, place.rotation.z);
  for (auto& row : turn.m)
    for (float& v : row)
      v *= previewScale;
  const sFVector at{place.position.x + previewOffset[0], place.position.y - kBelow + previewOffset[1],
                    -(place.position.z + kBack)};
  transform.SetObject(turn, at);
  transform.UpdateModelView();
  for (int slot = 0; slot < SkierParts::kSlots; slot++)
    for (bool second : {false, true})
      if (uint32_t key = SkierPartKey(discipline, slot, false, false, 0, driver, second))
        model->Paint(&transform, key, 1, nullptr, -1);
}
