// The venue in a generated level's mesh: the sky, the mountains and the
// clouds as parts with meshes, and at every course a start house, a
// finish area and three crew nodes standing on the snow at its start.
#include "base/core/types.hpp"
#include "base/draw/static_painter.hpp"
#include "main/race/landscape.hpp"
#include "main/race/level_data.hpp"
#include "main/race/physics_setup.hpp"
#include "tests/main/race/race_fixture.hpp"
#include "tools/content/level_generator.hpp"
#include "tools/content/venue_meshes.hpp"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

using VenueMeshes = RaceTest;

TEST_F(VenueMeshes, EveryCourseHasItsStartHouseCrewAndFinish)
{
  Landscape landscape;
  LevelData level;
  GenerateLevel(LevelGeneratorOptions(), landscape, level);
  ASSERT_EQ(level.mesh->GetClass(), sClassCode::StaticPainter);
  const sStaticPainter& mesh = *static_cast<const sStaticPainter*>(level.mesh);
  std::map<uint32_t, int> meshes, parts;
  for (int i = 0; i < mesh.PartCount(); i++) {
    const sStaticPart& part = mesh.Part(i);
    parts[part.key]++;
    meshes[part.key] += part.geometry != nullptr;
  }
  for (uint32_t key : {kSkyKey, kPanoramaKey, kCloudKey})
    EXPECT_EQ(meshes[key], 1) << std::hex << key;
  EXPECT_EQ(meshes[kStartHouseKey], kDisciplineCount);
  EXPECT_EQ(meshes[kFinishAreaKey], kDisciplineCount);
  for (uint32_t key : {kStartObjectKey, kDisciplinePartKeys[0], kDisciplinePartKeys[1]})
    EXPECT_EQ(parts[key], 1) << std::hex << key;
  // The crew: one of each role at every start, without a mesh, within a
  // few metres of the start and on the snow there.
  int crew = 0;
  for (int i = 0; i < mesh.PartCount(); i++) {
    const sStaticPart& part = mesh.Part(i);
    if ((part.key & 0xFF00) != kCrewNodeKey)
      continue;
    crew++;
    EXPECT_EQ(part.geometry, nullptr);
    EXPECT_GE(part.key, kCrewNodeKey + 1);
    EXPECT_LE(part.key, kCrewNodeKey + uint32_t(kCrewRoles));
    const sFMatrix& at = mesh.Matrix(part.matrix);
    sFVector place{at.m[3][0], at.m[3][1], at.m[3][2]};
    float nearest = 1e9f;
    for (const Course& course : level.courses)
      nearest = std::min(nearest, std::hypot(place.x - course.start.x, place.z - course.start.z));
    EXPECT_LT(nearest, 4.0f) << i;
    EXPECT_NEAR(place.y, level.HeightAt(place), 0.01f) << i;
  }
  EXPECT_EQ(crew, kDisciplineCount * kCrewRoles);
}

}  // namespace
