#pragma once
// The pieces of the driver cards the menu screens show.

// The menu sprite of a nation's waving flag at a step of the menu's
// sixteen-step phase; -1 for a nation outside the table, which draws no
// flag.
int NationFlagSprite(int nation, int phase16);
