/*
 * Lays out a level's course objects as one flat array with a fixed block of slots for each gate,
 * and makes and checks the material list they are drawn with. A mesh number doubles as the index
 * of its material, which ties the records to the order of that list.
 */
#include "tools/content/course_objects_content.hpp"

#include "base/core/memory.hpp"
#include "base/core/object_list.hpp"
#include "base/gfx/material.hpp"
#include "base/gfx/material_states.hpp"
#include "main/race/level_data.hpp"
#include "main/show/course_objects.hpp"
#include "tools/content/fx_content.hpp"
#include "tools/content/level_content.hpp"

#include <algorithm>
#include <cstring>

namespace {

enum : uint32_t { kNet = 0, kBoard = 1, kCameraStand = 2 };
// Gates count from 0, so the stands are at gates 4, 9, 14 and so on.
constexpr int kCameraEvery = 5;
constexpr float kCameraOutside = 8.0f;  // m beyond the left border

// Returns a unit vector along the ground, which Placed needs because it copies x and z straight
// into its rotation. Points less than 0.1 mm apart on the ground give +z, since so short a vector
// has no usable direction.
sFVector Horizontal(const sFVector& from, const sFVector& to)
{
  sFVector d;
  d.SetSub(to, from);
  d.y = 0.0f;
  if (d.Length() < 1e-4f)
    return {0.0f, 0.0f, 1.0f};
  d.Normalize();
  return d;
}

}  // namespace

std::vector<uint8_t> MakeCourseObjects(const Course& course, bool slalom)
{
  const int slots = CourseObjects::SlotsPerGate(slalom);
  CourseObject empty = {};
  empty.placing.Identity();
  // Every slot starts out empty, so those that no put call reaches stay marked as such.
  empty.mesh = CourseObjects::kEmptySlot;
  std::vector<CourseObject> records(size_t(course.nodeCount) * size_t(slots), empty);
  for (int gate = 0; gate < course.nodeCount; gate++) {
    const CourseNode& node = course.nodes[gate];
    // Clamping lets the first and last gates use themselves as the absent neighbour. On a course
    // of one node both neighbours are the node itself, and Horizontal falls back to +z.
    const CourseNode& next = course.nodes[std::min(gate + 1, course.nodeCount - 1)];
    const CourseNode& before = course.nodes[std::max(gate - 1, 0)];
    const sFVector along = Horizontal(before.left.start, next.left.start);
    // Runs from the right border to the left one, so adding it to a left border point leads away
    // from the course.
    const sFVector outward = Horizontal(node.right.start, node.left.start);
    CourseObject* block = &records[size_t(gate) * size_t(slots)];
    auto put = [&](int slot, uint32_t mesh, const sFVector& at) {
      block[slot].placing = Placed(at, along);
      block[slot].mesh = block[slot].material = mesh;
      block[slot].gate = gate;
    };
    put(0, kNet, node.left.start);
    put(1, kBoard, node.right.start);
    if (gate % kCameraEvery == kCameraEvery - 1) {
      sFVector stand = node.left.start;
      stand.AddScaled(outward, kCameraOutside);
      put(2, kCameraStand, stand);
    }
  }
  std::vector<uint8_t> bytes(records.size() * sizeof(CourseObject));
  std::memcpy(bytes.data(), records.data(), bytes.size());
  return bytes;
}

sList* MakeCourseObjectMaterials()
{
  sList* list = sNEW(sList);
  for (int i = 0; i < CourseObjects::kMeshes; i++) {
    sMaterial* material = sNEW(sMaterial);
    material->shadingMode = 1;  // the vertex colour
    material->flags = MF_CULLNONE | MF_LIGHTMATERIAL | MF_LIGHTVERTEX | MF_FOG;
    list->Add(material);
    material->Release();
  }
  return list;
}

bool CheckCourseObjectMaterials(const uint8_t* data, size_t size)
{
  return CheckStreamRoot(data, size, [](const sSimpleObject& root) {
    const auto* list = dynamic_cast<const sList*>(&root);
    if (!list || list->GetCount() != CourseObjects::kMeshes)
      return false;
    for (int i = 0; i < list->GetCount(); i++) {
      sSimpleObject* item = list->Get(i);
      const bool material = dynamic_cast<sMaterial*>(item) != nullptr;
      // The answer is kept as a bool before the release, because the item may not be used after
      // it.
      sRelease(item);
      if (!material)
        return false;
    }
    return true;
  });
}
