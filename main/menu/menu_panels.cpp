#include "main/menu/menu_panels.hpp"

ValuesPanel::ValuesPanel() = default;
TitledPanel::TitledPanel() = default;
EmptyPanel::EmptyPanel() = default;
StatePanel::StatePanel() = default;
Panel92::Panel92() = default;
DriverStatsPanel::DriverStatsPanel() = default;
