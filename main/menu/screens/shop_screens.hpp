#pragma once
// The shop: the hub (34) with a main button per equipment category, and
// one item page per category (35 to 44), on which the player tries the
// category's items on the skier and buys one. The pages share the shop's
// item page (StatePanel 89); each keeps the profile's choice of its
// category as it was on enter, which a leave without a purchase puts back.

#include "main/app/driver_record.hpp"
#include "main/menu/menu_screen.hpp"

class ShopHubScreen : public MenuScreen {
public:
  ShopHubScreen();
  void OnFrame() override;
};

// A category page: the shop category, the profile's equipment slot of it
// and whether its last item is offered (several categories keep their
// last item out of the shop).
class ShopItemScreen : public MenuScreen {
public:
  ShopItemScreen(int category, int slot, bool offersLast);
  void OnEnter() override;
  void OnLeave() override;
  void OnFrame() override;
  // The items offered: the category's items read, less the last one
  // unless it is offered; never below 0.
  int Offered() const;

  const int category;
  const int slot;
  const bool offersLast;
  EquipmentChoice held{};  // the profile's choice on enter
};

class ShopSuitsScreen : public ShopItemScreen {
public:
  ShopSuitsScreen();
};

class ShopDownhillSkisScreen : public ShopItemScreen {
public:
  ShopDownhillSkisScreen();
};

class ShopSlalomSkisScreen : public ShopItemScreen {
public:
  ShopSlalomSkisScreen();
};

class ShopBindingsScreen : public ShopItemScreen {
public:
  ShopBindingsScreen();
};

class ShopBindingPlatesScreen : public ShopItemScreen {
public:
  ShopBindingPlatesScreen();
};

class ShopHelmetsScreen : public ShopItemScreen {
public:
  ShopHelmetsScreen();
};

class ShopGogglesScreen : public ShopItemScreen {
public:
  ShopGogglesScreen();
};

class ShopGlovesScreen : public ShopItemScreen {
public:
  ShopGlovesScreen();
};

class ShopBootsScreen : public ShopItemScreen {
public:
  ShopBootsScreen();
};

class ShopPolesScreen : public ShopItemScreen {
public:
  ShopPolesScreen();
};
