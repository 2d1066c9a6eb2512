/*
 * Blends athlete values, talent, rating, skis and equipment score into five numbers for
 * sPhysicsSetup, which must already hold the discipline. SkierPhysics reads all five as handicaps,
 * so lower is better: they scale speed losses, slow the run-up or weaken the steering response.
 */
#include "main/race/race_skier_tuning.hpp"

#include "base/core/debug.hpp"
#include "main/app/driver_record.hpp"
#include "main/race/physics_setup.hpp"

#include <algorithm>

namespace {

constexpr int kSkiChoices = 30;
// The equipment slot that holds the skis: speed skis for downhill and
// super-G, technical skis for the slaloms.
constexpr int kSpeedSkiSlot = 1;
constexpr int kTechnicalSkiSlot = 2;

// Better skis further along the shop's list: speed skis rise in speed,
// technical skis in steering and carving.
SkiValues SkiEntry(bool speed, int choice)
{
  // Choice 0 gives step 0 and choice 29 gives 1, so the speed skis' e0 runs from 40 to 95.
  float step = float(choice) / float(kSkiChoices - 1);
  if (speed)
    return {40.0f + 55.0f * step, 30.0f + 30.0f * step, 30.0f + 35.0f * step};
  return {30.0f + 30.0f * step, 40.0f + 55.0f * step, 40.0f + 55.0f * step};
}

float Checked(float value, const char* line)
{
  // Tests the raw value, because after the clamp nothing would be left to report.
  if (value < 0.0f || value > 1.0f)
    sDPrintF(line, value);
  return std::clamp(value, 0.0f, 1.0f);
}

}  // namespace

SkiValues RaceSkiValues(int discipline, int choice)
{
  if (choice < 0 || choice >= kSkiChoices)
    choice = 0;
  return SkiEntry(discipline == Downhill || discipline == SuperG, choice);
}

void ComputeSkierTuning(const DriverRecord& driver, const ShopCatalog* shop)
{
  int discipline = sPhysicsSetup.discipline;
  // Has to come before the discipline indexes the talents.
  if (discipline < 0 || discipline >= kDisciplineCount)
    sFatal("unknown talent!\n");
  float a1 = driver.athlete.values[0], a2 = driver.athlete.values[1];
  float a3 = driver.athlete.values[2], a4 = driver.athlete.values[3];
  float t = float(driver.talents.values[discipline]);
  float r = driver.rating;
  // Relies on Downhill and SuperG being the two lowest disciplines.
  int slot = discipline <= SuperG ? kSpeedSkiSlot : kTechnicalSkiSlot;
  SkiValues e = RaceSkiValues(discipline, driver.equipment[slot].item);
  float q = shop ? float(driver.EquipmentScore(*shop)) : 0.0f;
  // The weights add up to 1, so athlete values of 100 give m = 1.
  float m = ((a4 + a3) * 0.2f + a1 * 0.6f) * 0.01f;
  // With t 100, r 1, m 1, e.e0 95 and q 100 the sum is 0.1 + 0.1 + 0.25 + 0.095 + 0.3 = 0.845,
  // which leaves a friction of 0.155.
  float friction = 1.0f - (t * 0.004f * 0.25f + r * 0.1f + m * 0.25f + e.e0 * 0.01f * 0.1f + q * 0.01f * 0.3f);
  float runFriction = 1.0f - (a1 * 0.8f + a4 * 0.2f) * 0.01f;
  float runUpSpeed = 1.0f - ((a4 + a2) * 0.2f + a1 * 0.1f + a3 * 0.5f) * 0.01f;
  float steerFriction = (1.0f - ((a4 + a3) * 0.2f + a2 * 0.6f) * 0.01f) * 0.35f + e.e2 * 0.01f * 0.65f;
  float steerSpeed = 1.0f - ((a4 * 0.2f + a2 * 0.8f) * 0.01f * 0.65f + e.e1 * 0.01f * 0.35f);
  sPhysicsSetup.friction = Checked(friction, "**** OUT OF BOUNDS: Friction      %f\n");
  sPhysicsSetup.runFriction = Checked(runFriction, "**** OUT OF BOUNDS: RunFriction   %f\n");
  sPhysicsSetup.runUpSpeed = Checked(runUpSpeed, "**** OUT OF BOUNDS: RunUpSpeed    %f\n");
  sPhysicsSetup.steerFriction = Checked(steerFriction, "**** OUT OF BOUNDS: SteerFriction %f\n");
  sPhysicsSetup.steerSpeed = Checked(steerSpeed, "**** OUT OF BOUNDS: SteerSpeed    %f\n");
}
