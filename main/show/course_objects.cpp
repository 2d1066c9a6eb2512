/*
 * Turns the raw bytes of a course object file into a compact list with one index range per gate,
 * checking each record so that users can index meshes and materials directly.
 */
#include "main/show/course_objects.hpp"

#include <cmath>
#include <cstring>

namespace {

bool Finite(const sFMatrix& m)
{
  for (const auto& row : m.m)
    for (float value : row)
      if (!std::isfinite(value))
        return false;
  return true;
}

}  // namespace

const char* CourseObjects::Read(const uint8_t* data, size_t size, int gates, bool slalom)
{
  objects.clear();
  first.clear();
  dropped = 0;
  // The gate count is tested first, as a negative one would wrap in FileSize's size_t.
  if (gates <= 0 || size != FileSize(gates, slalom))
    return "the course objects do not fit the course";
  const int slots = SlotsPerGate(slalom);
  for (int gate = 0; gate < gates; gate++) {
    first.push_back(int(objects.size()));
    for (int slot = 0; slot < slots; slot++) {
      CourseObject object;
      std::memcpy(&object, data + (size_t(gate) * size_t(slots) + size_t(slot)) * sizeof object, sizeof object);
      // Tested before the ranges, or empty slots would count as dropped.
      if (object.mesh == kEmptySlot)
        continue;
      if (object.mesh >= uint32_t(kMeshes) || object.material >= uint32_t(kMeshes) || object.gate != gate ||
          !Finite(object.placing)) {
        dropped++;
        continue;
      }
      objects.push_back(object);
    }
  }
  // Closes the last range; a gate without objects has two equal entries.
  first.push_back(int(objects.size()));
  return nullptr;
}
