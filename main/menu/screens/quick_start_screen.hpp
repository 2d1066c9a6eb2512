#pragma once
// Quick start: one of the presets (venue, discipline, opponent group and
// driver) chosen and raced as a single race against the computer drivers;
// the menu comes back on the results.

#include "main/menu/menu_screen.hpp"

struct DriverRecord;
struct QuickStartPreset;

class QuickStartScreen : public MenuScreen {
public:
  QuickStartScreen();
  void OnEnter() override;
  void OnLeave() override;
  void OnFrame() override;
  // The race of the chosen preset, with the preset's driver as starter 1.
  void StartRace();

  int presetIndex = 0;  // kept between visits
  uint8_t started = 0;  // the race is requested: nothing more is drawn

private:
  void DrawPreset(const QuickStartPreset& preset, const DriverRecord& driver);
};
