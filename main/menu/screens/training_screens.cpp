#include "main/menu/screens/training_screens.hpp"

TrainingScreen::TrainingScreen() = default;
TrainingTrackScreen::TrainingTrackScreen() = default;
TrainingSkierScreen::TrainingSkierScreen() = default;
TrainingWeatherScreen::TrainingWeatherScreen() = default;
TrainingWaxScreen::TrainingWaxScreen() = default;
TrainingPage6Screen::TrainingPage6Screen() = default;
TrainingTalentsScreen::TrainingTalentsScreen() = default;
TrainingEquipmentScreen::TrainingEquipmentScreen() = default;
