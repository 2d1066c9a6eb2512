#pragma once
// What the menu screens share: their text style, the help texts they show,
// their title and their corner buttons.

#include <cstdint>
#include <initializer_list>

// White with a black outline, so that it reads over the snow of the
// mountain behind the panels.
constexpr uint32_t kScreenTextStyle = 0x1f000000;

// Text on the menu's panels: the menu's own font (4) and the large font
// (2) are drawn over the panels, the small font of kScreenTextStyle under
// them.
constexpr uint32_t kPanelTextStyle = 0x1f000004;
constexpr uint32_t kPanelHeadingStyle = 0x1f000002;
// Help text `index` of the menu's language: its title at (x, y), its body
// wrapped into (x, bodyY, w, h). Nothing for an index the table lacks.
void DrawInfoText(int index, float x, float y, float bodyY, float w, float h);

// Frames around rows of the content area at the right (per-cent weights
// of its height), behind help texts, settings and the credits.
void DrawContentRows(std::initializer_list<int> weights);

// First in a screen's frame: the GUI draws for the layout id, under the
// screen's title (none for a screen without one).
void BeginScreenFrame(int layoutId);

// A corner button at the left edge, 32 units square: true when clicked.
bool CornerButton(int kind, int text, float y, bool disabled = false);

// A transition to the screen (registry index) with the bars and the sound.
void GoToScreen(int screen);
