#pragma once
// The skier's handling for the physics: five values 0 to 1 in the physics
// setup (friction, run friction, run-up speed, steer friction, steer
// speed), from the driver's athlete values, his talent for the race's
// discipline, his form, his skis and the quality of his equipment.

struct DriverRecord;
class ShopCatalog;

// The ski tables' values of an equipment choice: speed, steering and
// carving, 0 to 100. The table of downhill and super-G skis is taken for
// disciplines 0 and 1, the technical skis' for the others; a choice
// outside the table takes its first entry.
struct SkiValues {
  float e0, e1, e2;
};
SkiValues RaceSkiValues(int discipline, int choice);

// Writes the five values for the discipline of the physics setup (an
// unknown one is the fatal "unknown talent!\n"). A value outside 0 to 1 is
// printed and then clamped. Without a catalogue the equipment scores 0.
void ComputeSkierTuning(const DriverRecord& driver, const ShopCatalog* shop);
