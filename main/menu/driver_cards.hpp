#pragma once
// The pieces of the driver cards the menu screens show. The cards
// themselves are Menu::DrawPlayerCard and Menu::DrawOpponentCard.

#include <string>

class mFont;

// The menu sprite of a nation's waving flag at a step of the menu's
// sixteen-step phase; -1 for a nation outside the table, which draws no
// flag.
int NationFlagSprite(int nation, int phase16);

// "first last", or "F. last" when that is wider than `width` in the font
// (a name without a first name stays whole).
std::u16string CardName(const mFont& font, const char16_t* firstName, const char16_t* lastName, float width);
