// The track panel's course figures against the courses of the content
// tool's levels: every venue's course of each discipline has the gates,
// drop and length the table prints, and a venue without a course none.
#include "base/core/memory.hpp"
#include "base/core/pack_archive.hpp"
#include "base/core/word_cursor.hpp"
#include "main/menu/venue_figures.hpp"
#include "main/race/landscape.hpp"
#include "main/race/level_data.hpp"
#include "main/race/physics_setup.hpp"
#include "main/race/race_levels.hpp"
#include "tests/support/harness.hpp"
#include "tools/content/level_content.hpp"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

// The figures as the table holds them: the counting gates, the drop from
// the start to the last gate and the length from the start through every
// gate.
VenueFigures Measure(const Course& course)
{
  VenueFigures figures{0, 0.0f, 0.0f};
  sFVector previous = course.start;
  for (int i = 0; i < course.nodeCount; i++) {
    const CourseNode& node = course.nodes[i];
    figures.gates += node.gateKind != CourseNode::kNoGate;
    sFVector step;
    step.SetSub(node.position, previous);
    figures.length += step.Length();
    previous = node.position;
  }
  figures.drop = course.start.y - previous.y;
  return figures;
}

TEST(VenueFigures, AreThoseOfTheGeneratedCourses)
{
  const char* folder = std::getenv("VARNO2006_PFAD");
  ASSERT_NE(folder, nullptr) << "the content folder";
  OpenPackFile((std::string(folder) + "/levels.pak").c_str());
  LevelBroker broker;
  std::string table;  // the table's rows as they should read, for a failure
  for (int venue = 0; venue < kRaceVenues; venue++) {
    table += "    {";
    for (int discipline = 0; discipline < kDisciplineCount; discipline++) {
      VenueFigures expected{0, 0.0f, 0.0f};
      if (const char* name = RaceLevelName(RaceLevelNumber(venue, discipline))) {
        std::string file = std::string(name) + ".mnt";
        int size = 0;
        void* data = LoadPackFile(file.c_str(), &size);
        ASSERT_NE(data, nullptr) << file;
        auto landscape = std::make_unique<Landscape>();
        landscape->Create(2048, 1024, 2.0f);
        auto level = std::make_unique<LevelData>();
        level->SetDefaults();
        level->landscape = landscape.get();
        sWordReader in(data, size_t(size));
        ASSERT_TRUE(level->ReadFile(in, file.c_str())) << file;
        sFreeMem(data);
        expected = Measure(level->courses[discipline]);
      }
      VenueFigures figures = GetVenueFigures(venue, discipline);
      EXPECT_EQ(figures.gates, expected.gates) << "venue " << venue << ", discipline " << discipline;
      EXPECT_NEAR(figures.drop, expected.drop, 0.005) << "venue " << venue << ", discipline " << discipline;
      EXPECT_NEAR(figures.length, expected.length, 0.005) << "venue " << venue << ", discipline " << discipline;
      char row[64];
      std::snprintf(row, sizeof row, "{%d, %.2ff, %.2ff}%s", expected.gates, double(expected.drop),
                    double(expected.length), discipline < 3 ? ", " : "");
      table += row;
    }
    table += "},\n";
  }
  ClosePackFiles();
  EXPECT_FALSE(HasFailure()) << "the table as the levels have it:\n" << table;
}

TEST(VenueFigures, OutsideTheTableAreZero)
{
  for (auto [venue, discipline] : {std::pair{-1, 0}, {18, 0}, {0, -1}, {0, 4}, {2, 0}}) {
    VenueFigures figures = GetVenueFigures(venue, discipline);
    EXPECT_EQ(figures.gates, 0) << venue << " " << discipline;
    EXPECT_EQ(figures.length, 0.0f) << venue << " " << discipline;
  }
}

}  // namespace
