// The course objects' reader over arbitrary bytes for courses of 1 to 64
// gates (from the first byte) in both disciplines' layouts: a file of any
// other size is refused, and every object kept names one of the meshes and
// the gate of its block.
#include "main/show/course_objects.hpp"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  if (size == 0)
    return 0;
  const int gates = 1 + data[0] % 64;
  for (bool slalom : {false, true}) {
    CourseObjects objects;
    const char* fault = objects.Read(data + 1, size - 1, gates, slalom);
    if ((fault == nullptr) != (size - 1 == CourseObjects::FileSize(gates, slalom)))
      std::abort();
    for (const CourseObject& object : objects.objects)
      if (object.mesh >= uint32_t(CourseObjects::kMeshes) || object.gate < 0 || object.gate >= gates)
        std::abort();
  }
  return 0;
}
