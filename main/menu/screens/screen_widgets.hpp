#pragma once
// Widgets the screens share that the GUI does not offer as one call.

class MenuGui;
struct PanelRect;

// A value between a left and a right arrow button (kinds 96 and 98, which
// also answer the left and right keys), with the value's number "n / count"
// between them. A click steps with wrap-around over `count` values; with no
// values the index stays 0. True when the index changed.
bool Selector(MenuGui& gui, int& index, int count, float x, float y);

// The body of a panel: a dark, half-clear fill under its text, so that
// white text reads over the snow of the mountain behind.
void DrawPanelBody(MenuGui& gui, const PanelRect& place);
