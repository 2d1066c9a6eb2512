#include "main/menu/screens/shop_screens.hpp"

ShopHubScreen::ShopHubScreen() = default;
ShopSuitsScreen::ShopSuitsScreen() = default;
ShopDownhillSkisScreen::ShopDownhillSkisScreen() = default;
ShopSlalomSkisScreen::ShopSlalomSkisScreen() = default;
ShopBindingsScreen::ShopBindingsScreen() = default;
ShopBindingPlatesScreen::ShopBindingPlatesScreen() = default;
ShopHelmetsScreen::ShopHelmetsScreen() = default;
ShopGogglesScreen::ShopGogglesScreen() = default;
ShopGlovesScreen::ShopGlovesScreen() = default;
ShopBootsScreen::ShopBootsScreen() = default;
ShopPolesScreen::ShopPolesScreen() = default;
