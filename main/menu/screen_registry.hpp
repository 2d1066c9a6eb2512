#pragma once
// The registry of the menu's 94 screens: registry index (what navigation
// names), layout id (the screen's slot in the layout table, given in
// construction order), class and title text.

class MenuScreen;

constexpr int kScreenCount = 94;

struct ScreenRow {
  int index;
  int layoutId;
  const char* className;
  int title;  // text id; -1 for none
  MenuScreen* (*make)();
};

// The rows in registry-index order.
extern const ScreenRow kScreenRows[kScreenCount];

// The row of a layout id 0..93 (fatal outside).
const ScreenRow& ScreenRowOfLayout(int layoutId);

// Builds every screen in layout-id order (the eight panels first) into
// `screens` at its registry index. A failed allocation or a screen whose id
// is not its row's layout id is fatal.
void CreateScreens(MenuScreen* screens[kScreenCount]);
