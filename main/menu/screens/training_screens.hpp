#pragma once
// Training: one driver alone on a venue and discipline of the player's
// choice, under weather of his choice and with his wax rated against it.
// The hub (screen 1) shows the choice and leads to the sub-pages, which
// copy the hub's values on enter and write them back on a confirmed leave
// only; the run starts in training mode and comes back to the hub.

#include "main/app/race_setup.hpp"
#include "main/menu/menu_screen.hpp"

#include <cstdint>

class Panel92;

class TrainingScreen : public MenuScreen {
public:
  static constexpr int kDefaultWaxRating = 800;
  static constexpr int kDefaultVenue = 15;

  // New weather, then 20 per cent humidity and 0 degrees.
  TrainingScreen();
  void OnLeave() override;
  void OnFrame() override;
  // The training run of the hub's choice, with the chosen driver's own
  // record as the one starter and the wax rating as his form.
  void StartRace();

  int venue = kDefaultVenue;
  int driverIndex = 0;  // a selectable driver
  int discipline = 0;
  int waxRating = kDefaultWaxRating;  // 0 to 1000
  RaceConditions conditions;

private:
  void DrawChoice();
  void DrawConditions();
};

// A sub-page's back button cancels, its start button confirms.
class TrainingPage : public MenuScreen {
public:
  void OnEnter() override;

protected:
  // Back (-> hub, cancelled) and start (-> hub, confirmed).
  void BackAndStart();

  uint8_t cancelled = 0;
};

class TrainingTrackScreen : public TrainingPage {
public:
  void OnEnter() override;
  void OnLeave() override;
  void OnFrame() override;

  int venue = 0;
  int discipline = 0;
};

class TrainingSkierScreen : public TrainingPage {
public:
  void OnEnter() override;
  void OnLeave() override;
  void OnFrame() override;

  int driverIndex = 0;
};

// The weather values in the order of RaceConditions: humidity (per cent),
// temperature (-15 to +5 degrees), the share of fresh snow (0 to 1), the
// wind direction (radians), the wind strength (0 to 6), the gusts (0 to 2).
class TrainingWeatherScreen : public TrainingPage {
public:
  void OnEnter() override;
  void OnLeave() override;
  void OnFrame() override;

  RaceConditions conditions;

private:
  void DrawWind();
  void DrawSnowAndAir();
};

// The temperature slider's share (0 to 1) as degrees: -15 to +5, with the
// slider's rounding just below 0 taken as 0.
float TemperatureOfSlider(float share);
// The snow mix at whole hundredths.
float RoundSnowMix(float mix);

class TrainingWaxScreen : public TrainingPage {
public:
  void OnEnter() override;
  void OnLeave() override;
  void OnFrame() override;
  // The wax of the driving profile into the panel, rated against the
  // panel's weather; the rating times 1000 into the page and the hub.
  void StoreWaxRating();

  int rating = TrainingScreen::kDefaultWaxRating;
  uint8_t ratingStored = 0;  // the hub shows the rating without its mark

private:
  // The wax stock of the current career player, else of the hub's driver
  // when he is a profile, else a new profile's, as the panel's mix.
  void LoadWax();
  Panel92& WaxPanel() const;
};

class TrainingPage6Screen : public MenuScreen {
public:
  void OnFrame() override;
};

// The chosen driver's talents and athlete stats, edited in his record.
class TrainingTalentsScreen : public MenuScreen {
public:
  void OnFrame() override;
};

// The quality values of the articles the chosen driver wears, edited in
// the shop catalogue for the rest of this run of the game, in two groups.
class TrainingEquipmentScreen : public MenuScreen {
public:
  void OnEnter() override;
  void OnFrame() override;

  int group = 0;  // 0 the skis, 1 the rest
};

// The article of the catalogue that a driver's equipment slot names in a
// category; -1 when the slot's item lies outside the articles the category
// holds.
int EquipmentArticle(const DriverRecord& driver, int slot, int category);
