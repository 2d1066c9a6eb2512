/*
 * Loads the three object materials of a level and draws with them the objects of the gates ahead
 * of the camera. Paint draws nothing until LoadMaterials has succeeded. It walks the per-gate
 * ranges of CourseObjects, so a gate that GateAhead rejects skips its whole range.
 */
#include "main/show/course_object_painter.hpp"

#include "base/core/broker.hpp"
#include "base/core/object_list.hpp"
#include "base/draw/static_painter.hpp"
#include "base/fx/fx_man.hpp"
#include "base/gfx/material.hpp"
#include "base/gfx/viewport.hpp"
#include "main/race/level_data.hpp"
#include "main/show/course_objects.hpp"

bool GateAhead(const sFVector& camera, const sFVector& forward, const sFVector& gate, float reach)
{
  const float dx = gate.x - camera.x, dz = gate.z - camera.z;
  // Only the sign of the dot product counts, so forward needs no unit length. With forward (0, 0,
  // -1) a gate 50 along -z gives 50 and passes; one exactly beside the camera gives 0 and fails.
  return dx * forward.x + dz * forward.z > 0.0f && dx * dx + dz * dz <= reach * reach;
}

const char* CourseObjectPainter::LoadMaterials(const char* file)
{
  Exit();
  sSimpleObject* root = sBrokerInstance->LoadFile(file);
  auto* list = dynamic_cast<sList*>(root);
  const char* fault = nullptr;
  if (!root)
    fault = "missing or damaged";
  else if (!list || list->GetCount() != kMaterials)
    fault = "not a list of three materials";
  for (int i = 0; !fault && i < kMaterials; i++) {
    sSimpleObject* item = list->Get(i);
    materials_[i] = dynamic_cast<sMaterial*>(item);
    if (!materials_[i]) {
      // The failed cast left materials_[i] null, so Exit would miss this reference.
      sRelease(item);
      fault = "not a list of three materials";
    }
  }
  sRelease(root);
  if (fault)
    Exit();
  return fault;
}

void CourseObjectPainter::Exit()
{
  for (sMaterial*& material : materials_)
    sRelease(material);
}

void CourseObjectPainter::Paint(const CourseObjects& objects, const Course& course, FxMan& fx, const int* meshes,
                                const sViewport& view, uint32_t lights) const
{
  if (!Loaded() || objects.first.empty())
    return;
  // The view looks along its -z.
  const sFVector forward = {-view.rotation.m[2][0], 0.0f, -view.rotation.m[2][2]};
  sTransformSet transform;
  transform.Init();
  transform.SetFromViewport(view, nullptr);
  // The last entry of first only closes the last gate's range.
  const int gates = int(objects.first.size()) - 1;
  for (int gate = 0; gate < gates && gate < course.nodeCount; gate++) {
    if (!GateAhead(view.position, forward, course.nodes[gate].position, kReach))
      continue;
    for (int i = objects.first[size_t(gate)]; i < objects.first[size_t(gate) + 1]; i++) {
      const CourseObject& object = objects.objects[size_t(i)];
      const FxMeshEntry& mesh = fx.Mesh(meshes[object.mesh]);
      if (!mesh.staticPainter)
        continue;
      // A fresh copy per object keeps the view's transforms and lets no placing carry over.
      sTransformSet placed = transform;
      placed.SetObjectMatrix(object.placing);
      placed.UpdateModelView();
      mesh.staticPainter->PaintPartsWithMaterial(&placed, mesh.parts, lights, materials_[object.material], 0);
    }
  }
}
