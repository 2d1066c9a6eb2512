/*
 * Runs the shop from a hub of category buttons and one page class that serves the ten categories.
 * A page's OnFrame leaves the browsing to the shared StatePanel, which is given the profile and
 * the item now in its slot. The outcome is settled on leaving: OnEnter stores the choice in held
 * and sets the panel's cancelled flag, and OnLeave puts held back if the flag is still set, or
 * else takes the price from the profile's money.
 */
#include "main/menu/screens/shop_screens.hpp"

#include "main/app/shop_catalog.hpp"
#include "main/app/text_table.hpp"
#include "main/menu/gui/menu_gui.hpp"
#include "main/menu/menu.hpp"
#include "main/menu/menu_panels.hpp"
#include "main/menu/screen_registry.hpp"
#include "main/menu/screens/screen_text.hpp"

#include <algorithm>
#include <iterator>

namespace {

constexpr int kShopHub = 34, kCareerHub = 26, kShopPanel = 89;
constexpr int kLeaveKind = 8, kLeaveText = 3;
constexpr int kMoneyLabel = 74;

// The hub's main buttons, top to bottom: the label and the page it opens.
struct HubButton {
  int label, page;
};
constexpr HubButton kHubButtons[] = {
    {293, 36},  // downhill skis
    {294, 37},  // slalom skis
    {286, 35},  // race suits
    {287, 38},  // bindings
    {288, 39},  // binding plates
    {295, 44},  // poles
    {291, 40},  // helmets
    {289, 41},  // goggles
    {290, 42},  // gloves
    {292, 43},  // boots
};

// The cast is unchecked: screen 89 has to be a StatePanel.
StatePanel& ShopPanel()
{
  return static_cast<StatePanel&>(*sMenu->Screen(kShopPanel));
}

}  // namespace

ShopHubScreen::ShopHubScreen() = default;

void ShopHubScreen::OnFrame()
{
  Menu& menu = *sMenu;
  MenuGui& gui = *menu.gui;
  gui.PlayerHeader();
  gui.SetScreen(id);
  gui.Title(GetText(ScreenRowOfLayout(id).title));
  const DriverProfile* profile = menu.data.GetCurrentProfile();
  if (profile)
    menu.DrawPlayerCard(*profile);
  for (const HubButton& button : kHubButtons)
    if (gui.MainButton(GetText(button.label), 0, false) & MenuGui::kClicked)
      menu.GotoScreen(button.page, false, true);
  gui.Panel(4, 0, 406, 422, 49);
  if (profile)
    DrawMoneyLines(gui, 13, kMoneyLabel, 441, 514, 538, profile->money);
  // The leave button moves up by what ReservedButton returns.
  float raised = float(gui.ReservedButton());
  if (gui.FixedButton(kLeaveKind, GetText(kLeaveText), 40, 545 - raised, 32, 32, false) & MenuGui::kClicked)
    menu.GotoScreen(kCareerHub, false, true);
}

// category picks the block of the catalogue, slot the entry in the profile's equipment; the two
// numberings are independent, so a new page needs both right.
ShopItemScreen::ShopItemScreen(int category, int slot, bool offersLast)
    : category(category), slot(slot), offersLast(offersLast)
{
}

// Six items with the last held back give 5; an empty category would give -1 and is raised to 0.
int ShopItemScreen::Offered() const
{
  return std::max(0, sMenu->shop.Count(category) - (offersLast ? 0 : 1));
}

void ShopItemScreen::OnEnter()
{
  MenuScreen::OnEnter();
  StatePanel& panel = ShopPanel();
  // Leaving counts as cancelled unless the flag is cleared while the page is open.
  panel.cancelled = 1;
  panel.page = StatePanel::kBrowsing;
  if (const DriverProfile* profile = sMenu->data.GetCurrentProfile())
    held = profile->equipment[slot];
}

void ShopItemScreen::OnLeave()
{
  DriverProfile* profile = sMenu->data.GetCurrentProfile();
  if (!profile)
    return;
  EquipmentChoice& choice = profile->equipment[slot];
  if (ShopPanel().cancelled) {
    choice = held;
    return;
  }
  // choice.item counts from the start of its category, so BlockStart turns it into an index for
  // the whole catalogue. An item that is not found costs nothing.
  const ShopItem* item = sMenu->shop.GetItem(ShopCatalog::BlockStart(category) + choice.item);
  profile->money -= item ? item->values[SV_PRICE] : 0;
}

void ShopItemScreen::OnFrame()
{
  MenuGui& gui = *sMenu->gui;
  gui.PlayerHeader();
  gui.SetScreen(id);
  gui.Title(GetText(ScreenRowOfLayout(id).title));
  DriverProfile* profile = sMenu->data.GetCurrentProfile();
  // Without a profile there is nothing to equip, and just a way back to the hub is offered.
  if (profile)
    ShopPanel().ShopItemPage(*profile, category, Offered(), profile->equipment[slot].item, held.item);
  else if (gui.FixedButton(4, GetText(2), 40, 505, 32, 32, false) & MenuGui::kClicked)
    sMenu->GotoScreen(kShopHub, false, true);
}

// The equipment slot of each category is the one the skier's texture and
// the equipment score read.
ShopSuitsScreen::ShopSuitsScreen() : ShopItemScreen(SC_SUITS, 0, true) {}
ShopDownhillSkisScreen::ShopDownhillSkisScreen() : ShopItemScreen(SC_DOWNHILL_SKIS, 1, false) {}
ShopSlalomSkisScreen::ShopSlalomSkisScreen() : ShopItemScreen(SC_SLALOM_SKIS, 2, false) {}
ShopBindingsScreen::ShopBindingsScreen() : ShopItemScreen(SC_BINDINGS, 3, false) {}
ShopBindingPlatesScreen::ShopBindingPlatesScreen() : ShopItemScreen(SC_BINDING_PLATES, 9, false) {}
ShopHelmetsScreen::ShopHelmetsScreen() : ShopItemScreen(SC_HELMETS, 4, true) {}
ShopGogglesScreen::ShopGogglesScreen() : ShopItemScreen(SC_GOGGLES, 5, true) {}
ShopGlovesScreen::ShopGlovesScreen() : ShopItemScreen(SC_GLOVES, 6, false) {}
ShopBootsScreen::ShopBootsScreen() : ShopItemScreen(SC_BOOTS, 7, false) {}
ShopPolesScreen::ShopPolesScreen() : ShopItemScreen(SC_POLES, 8, false) {}
