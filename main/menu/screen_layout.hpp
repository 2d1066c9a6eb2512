#pragma once
// ScreenLayout: up to 60 element rectangles for each of the 94 screens, by
// layout id. A widget given an element number stores its own rectangle on
// first use and draws from the stored one after, so the table overrides the
// code's defaults. The table goes to "layout.scl" at every menu exit; a
// small editor (keys and an overlay) moves and resizes elements.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class MenuGui;
class MenuScreen;

struct LayoutElement {
  uint8_t active;
  float x, y, width, height;
  int32_t sprite;
};

class ScreenLayout {
public:
  static constexpr int kScreens = 94;
  static constexpr int kElements = 60;
  static constexpr int kVersion = 1;
  // 2 header words, 94 x (60 x 7 + 1) words, the end marker and a zero.
  static constexpr size_t kFileBytes = (2 + size_t(kScreens) * (kElements * 7 + 1) + 2) * 4;
  static constexpr uint32_t kScreenMarker = 0x11223344, kEndMarker = 0xAABBCCDD;
  static constexpr const char* kFileName = "layout.scl";

  ScreenLayout() { Clear(); }

  void Clear();
  // Fatal "Too much Elements on screen!" for an element outside 0..59 (or
  // a layout id outside 0..93).
  LayoutElement& Element(int layoutId, int element);
  // Stores the rectangle unless the element is active; the flag stays.
  void SetDefault(int layoutId, int element, float x, float y, float width, float height);
  // The slot protocol: an inactive element takes the rectangle and becomes
  // active; the stored rectangle is given back.
  LayoutElement& Use(int layoutId, int element, float x, float y, float width, float height);

  // The file's bytes: every element, active or not, with tag 1.
  std::vector<uint8_t> Write() const;
  // Reads a file's bytes over a bounded cursor. A short file, a version
  // above 1, a screen count outside 1..94, a missing end marker or a sprite
  // outside the menu's bank refuses the whole file: the table stays zeroed
  // and `error` says why.
  bool Read(const uint8_t* data, size_t size, std::string& error);

  // One key for the editor on `screen`'s slots.
  void Edit(MenuScreen& screen, uint32_t key, uint8_t& textDebug);
  // The editor's overlay: the fields of the selected element and its
  // corners.
  void DrawOverlay(MenuGui& gui, const MenuScreen& screen, int registryIndex, bool textDebug);

private:
  LayoutElement elements_[kScreens][kElements];
};
