#include "tools/content/course_objects_content.hpp"

#include "main/race/level_data.hpp"
#include "main/show/course_objects.hpp"

#include <cstring>

std::vector<uint8_t> MakeCourseObjects(const Course& course, bool slalom)
{
  const int slots = CourseObjects::SlotsPerGate(slalom);
  std::vector<CourseObject> records(size_t(course.nodeCount) * size_t(slots));
  for (int gate = 0; gate < course.nodeCount; gate++) {
    const CourseNode& node = course.nodes[gate];
    const BorderStrip* sides[2] = {&node.left, &node.right};
    for (int slot = 0; slot < slots; slot++) {
      CourseObject& object = records[size_t(gate) * size_t(slots) + size_t(slot)];
      object.placing.Identity();
      object.mesh = slot < 2 ? uint32_t(slot) : CourseObjects::kEmptySlot;
      object.gate = gate;
      object.colour = 0xFFFFFFFFu;
      if (slot < 2) {
        const sFVector& at = sides[slot]->start;
        object.placing.m[3][0] = at.x;
        object.placing.m[3][1] = at.y;
        object.placing.m[3][2] = at.z;
      }
    }
  }
  std::vector<uint8_t> bytes(records.size() * sizeof(CourseObject));
  std::memcpy(bytes.data(), records.data(), bytes.size());
  return bytes;
}
