// The course objects' painter: the gates it draws (ahead of the camera,
// within reach along the ground) and the level's list of their materials,
// taken only when it holds the three materials.
#include "base/core/memory.hpp"
#include "base/core/object_list.hpp"
#include "base/core/pack_archive.hpp"
#include "base/core/pack_writer.hpp"
#include "base/gfx/material.hpp"
#include "main/show/course_object_painter.hpp"
#include "tests/base/core/broker_fixture.hpp"
#include "tools/content/course_objects_content.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

TEST(CourseObjectPainter, DrawsTheGatesAheadWithinReach)
{
  const sFVector camera = {100, 50, 100}, forward = {0, 0, 1};
  // The camera looks along +z from x 100, z 100. The gate at x 250, z 110 is 150 aside and only 10
  // ahead, about 150.3 along the ground, so it counts; at z 250 it is about 212 away and does not.
  // The last gate is 450 above the camera but 150 along the ground.
  const struct {
    sFVector gate;
    bool drawn;
  } cases[] = {
      {{100, 0, 150}, true},   {{100, 0, 299}, true},   {{100, 0, 301}, false},  // 200 along the ground
      {{100, 0, 90}, false},   {{250, 0, 110}, true},   {{250, 0, 250}, false},
      {{100, 500, 250}, true},  // height does not count
  };
  for (const auto& c : cases)
    EXPECT_EQ(GateAhead(camera, forward, c.gate, CourseObjectPainter::kReach), c.drawn) << c.gate.x << " " << c.gate.z;
}

// Runs each list through a real archive, so that LoadMaterials reads it by name as it would any
// packed file.
class CourseObjectMaterials : public BrokerTest {
protected:
  void TearDown() override
  {
    ClosePackFiles();
    BrokerTest::TearDown();
  }
  // The list saved as "level.dat" in an archive of its own, opened.
  void Open(sSimpleObject* list)
  {
    // Stays empty for a null list, which gives an entry of zero length.
    std::vector<uint8_t> bytes;
    if (list) {
      std::vector<uint32_t> words = WriteWords(list);
      bytes.assign(reinterpret_cast<const uint8_t*>(words.data()),
                   reinterpret_cast<const uint8_t*>(words.data() + words.size()));
      // Open uses up the caller's reference; the words are already copied into bytes by now.
      list->Release();
    }
    sPackWriter writer;
    writer.Add("level.dat", bytes.data(), bytes.size(), sPackStorage::Stored);
    const std::string archive = TestTempDir("course_object_materials") + "/" + std::to_string(archives_++) + ".pak";
    ASSERT_TRUE(writer.Save(archive.c_str()));
    // Each archive has an entry of the same name, so the one from the case before is closed first.
    ClosePackFiles();
    OpenPackFile(archive.c_str());
  }
  int archives_ = 0;
};

TEST_F(CourseObjectMaterials, OnlyAListOfTheThreeMaterialsIsTaken)
{
  auto shortList = [] {
    sList* list = MakeCourseObjectMaterials();
    sSimpleObject* last = list->Get(2);
    list->Remove(last);
    last->Release();
    return list;
  };
  // The count stays at three, so only a check of the items' types can refuse this list.
  auto wrongItem = [] {
    sList* list = MakeCourseObjectMaterials();
    sList* inner = sNEW(sList);
    list->Set(inner, 1);
    inner->Release();
    return list;
  };
  const struct {
    const char* name;
    std::function<sSimpleObject*()> make;
    bool taken;
  } cases[] = {
      {"the content's list", [] { return MakeCourseObjectMaterials(); }, true},
      {"two materials", shortList, false},
      {"a list in a material's place", wrongItem, false},
      {"a material, no list", [] { return static_cast<sSimpleObject*>(sNEW(sMaterial)); }, false},
      {"an empty file", [] { return static_cast<sSimpleObject*>(nullptr); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Open(c.make());
    // A new painter for each case, so that Loaded cannot carry over from an earlier list.
    CourseObjectPainter painter;
    const char* fault = painter.LoadMaterials("level.dat");
    EXPECT_EQ(fault == nullptr, c.taken) << (fault ? fault : "");
    EXPECT_EQ(painter.Loaded(), c.taken);
  }
  // The last case's archive is still open here and holds only level.dat, so the name is not found.
  CourseObjectPainter painter;
  EXPECT_NE(painter.LoadMaterials("missing.dat"), nullptr);
  EXPECT_FALSE(painter.Loaded());
}

}  // namespace
