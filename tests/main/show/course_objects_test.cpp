// The course objects' reader: only a file of exactly the course's records
// is taken, and faulty records are left out of it; the kept ones are
// found by their gate.
#include "main/show/course_objects.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// A file of empty slots for `gates` gates.
std::vector<CourseObject> EmptyFile(int gates, bool slalom)
{
  CourseObject empty = {};
  empty.placing.Identity();
  empty.mesh = CourseObjects::kEmptySlot;
  return std::vector<CourseObject>(size_t(gates) * size_t(CourseObjects::SlotsPerGate(slalom)), empty);
}

const uint8_t* Bytes(const std::vector<CourseObject>& file)
{
  return reinterpret_cast<const uint8_t*>(file.data());
}

TEST(CourseObjects, OnlyTheCoursesSizeIsTaken)
{
  const struct {
    int gates;
    bool slalom;
    long extra;  // bytes beyond (or short of) the file of `gates` gates
    int readGates;
    bool taken;
  } cases[] = {
      {10, false, 0, 10, true},   {10, true, 0, 10, true},    {10, false, 80, 10, false},
      {10, false, -80, 10, false}, {10, false, -1, 10, false}, {10, true, 0, 11, false},
      {64, true, 0, 64, true},    {1, false, 0, 0, false},
  };
  for (const auto& c : cases) {
    std::vector<CourseObject> file = EmptyFile(c.gates + 1, c.slalom);
    size_t size = CourseObjects::FileSize(c.gates, c.slalom) + size_t(c.extra);
    CourseObjects objects;
    const char* fault = objects.Read(Bytes(file), size, c.readGates, c.slalom);
    EXPECT_EQ(fault == nullptr, c.taken) << c.gates << " " << c.extra;
    EXPECT_TRUE(objects.objects.empty());
  }
  EXPECT_EQ(CourseObjects::FileSize(40, false), size_t(40 * 64 * 80));
  EXPECT_EQ(CourseObjects::FileSize(40, true), size_t(40 * 48 * 80));
}

TEST(CourseObjects, FaultyRecordsAreLeftOut)
{
  const int gates = 3;
  std::vector<CourseObject> file = EmptyFile(gates, false);
  auto at = [&](int gate, int slot) -> CourseObject& { return file[size_t(gate * 64 + slot)]; };
  at(0, 0).mesh = 0;
  at(0, 0).gate = 0;
  at(1, 5).mesh = 2;
  at(1, 5).gate = 1;
  at(2, 0).mesh = 3;  // no such mesh
  at(2, 0).gate = 2;
  at(2, 1).mesh = 1;  // in the block of another gate
  at(2, 1).gate = 1;
  at(2, 2).mesh = 1;
  at(2, 2).gate = 2;
  at(2, 2).placing.m[3][0] = std::numeric_limits<float>::quiet_NaN();
  at(1, 6).mesh = 0;
  at(1, 6).gate = 1;
  at(1, 6).material = 3;  // no such entry of the list
  CourseObjects objects;
  ASSERT_EQ(objects.Read(Bytes(file), CourseObjects::FileSize(gates, false), gates, false), nullptr);
  ASSERT_EQ(objects.objects.size(), 2u);
  EXPECT_EQ(objects.objects[0].mesh, 0u);
  EXPECT_EQ(objects.objects[1].gate, 1);
  EXPECT_EQ(objects.dropped, 4);
  EXPECT_EQ(objects.first, (std::vector<int>{0, 1, 2, 2})) << "the objects of each gate";
}

}  // namespace
