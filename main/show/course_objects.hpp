#pragma once
// The course objects of a race, "<level>.obs": for every gate of the
// race's course a block of slots (64, or 48 in slalom) of 80-byte records,
// each a placing matrix, three values of ours and an unread word:
//   mesh  0 to 2 for the FX meshes 0xF1500 to 0xF1502, kEmptySlot for a
//         slot without an object;
//   gate  the gate the object stands at (that of its block);
//   material 0 to 2, the entry of the level's ".dat" list it is drawn with.
// The file is read whole and must hold exactly the course's records; a
// record whose values are out of range or whose matrix is not finite is
// left out. The objects are kept in the order of their gates.

#include "base/core/matrix.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

struct CourseObject {
  sFMatrix placing;
  uint32_t mesh;
  int32_t gate;
  uint32_t material;
  uint32_t unused;  // the record's last word, unread
};
static_assert(sizeof(CourseObject) == 80);

struct CourseObjects {
  static constexpr uint32_t kEmptySlot = 0xFFFFFFFFu;
  static constexpr int kMeshes = 3;
  static constexpr uint32_t kFirstMesh = 0xF1500;
  static constexpr int kSlots = 64;
  static constexpr int kSlalomSlots = 48;

  // The slots of a gate by discipline.
  static int SlotsPerGate(bool slalom) { return slalom ? kSlalomSlots : kSlots; }
  // The size "<level>.obs" must have for a course of that many gates.
  static size_t FileSize(int gates, bool slalom) { return size_t(gates) * size_t(SlotsPerGate(slalom)) * 80; }

  // Reads a file's bytes for a course of `gates` gates: null when they
  // are of the right size (the objects kept in `objects`, the empty slots
  // and faulty records left out; `dropped` counts the faulty ones), else
  // the fault, and no object is kept.
  const char* Read(const uint8_t* data, size_t size, int gates, bool slalom);

  // The objects kept of gate g are objects[first[g]] to objects[first[g + 1] - 1].
  std::vector<CourseObject> objects;
  std::vector<int> first;
  int dropped = 0;
};
