#pragma once
// The small pictures of the menu's sprite bank that tell things apart on
// the single race and quick start pages: the venues, the disciplines, the
// opponent groups, the skill star, the nations' waving flags and the arrow
// buttons. Each painter takes the sprite number of its range.

class sBitmap;

// Venues 0 to 17 (sprites 110 to 127): a mountain range of its own under
// a sky of its own.
sBitmap* VenuePicture(int sprite);
// Disciplines 0 to 3 (455 to 458): a slope with the discipline's gates,
// wider apart for the faster ones.
sBitmap* DisciplinePicture(int sprite);
// Opponent groups 0 to 2 (452 to 454): bronze, silver and gold badges
// with one to three chevrons.
sBitmap* GroupPicture(int sprite);
// The skill star (109).
sBitmap* StarPicture(int sprite);
// A nation's flag at one of the sixteen steps of its wave; the sprite's
// nation and step come from the flag table of the driver cards.
sBitmap* FlagPicture(int sprite);
// The arrow buttons: 14 right, 16 left, 102 down, 104 up, each followed by
// its highlighted form; and the glyphs of the keys and pad (463 up, 464
// down, 465 left, 466 right).
sBitmap* ArrowPicture(int sprite);
// The round backdrop of the buttons (482): a light rim on a dark ring,
// clear inside.
sBitmap* ButtonBackdrop(int sprite);
