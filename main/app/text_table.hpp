#pragma once
// Least form of the text tables until the application unit lands: no table
// is ever current, so every text is empty.

// Text `id` of the current table; an empty text for an id outside 0 to 872
// or when no table is current.
const char16_t* GetText(int id);
