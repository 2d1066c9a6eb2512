#pragma once
// Inside the platform layer: the keyboard layout that LayoutCharacter reads,
// loaded when the keyboard opens.

namespace platform::sdl {

// Loads the layout of the environment (XKB_DEFAULT_LAYOUT and its
// companions; "us" when none is set). False when no layout can be built.
bool LoadKeyboardLayout();
void FreeKeyboardLayout();

}  // namespace platform::sdl
