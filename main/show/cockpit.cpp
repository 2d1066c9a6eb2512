// Least form until the race presentation lands.
#include "main/show/cockpit.hpp"

void Cockpit::Init(Game*, SkierPhysics*) {}
void Cockpit::SetPhase(int) {}
void Cockpit::Calc(int, int) {}
void Cockpit::Paint() {}
void Cockpit::Key(uint32_t) {}
void Cockpit::Exit() {}
void Cockpit::PlaceSplitMarkers() {}
void Cockpit::PrintCentered(int, int, int) {}
bool Cockpit::Button(int, int) { return false; }
