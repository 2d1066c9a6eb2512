/*
 * Keeps the one shared race record; DisciplineFactor reads the discipline that Init stored there,
 * so before Init the zeroed record answers 1.0, as for downhill.
 */
#include "main/race/physics_setup.hpp"

#include "base/core/debug.hpp"

#include <cstring>

PhysicsSetup sPhysicsSetup;

void PhysicsSetup::Init(int32_t newDiscipline)
{
  std::memset(this, 0, sizeof *this);
  discipline = newDiscipline;
  slalom = newDiscipline == Slalom ? 1 : 0;
}

float DisciplineFactor()
{
  static constexpr float kFactor[kDisciplineCount] = {1.0f, 0.8f, 0.35f, 0.2f};
  int32_t discipline = sPhysicsSetup.discipline;
  if (discipline < 0 || discipline >= kDisciplineCount)
    sFatal("unknown discipline\n");
  return kFactor[discipline];
}
