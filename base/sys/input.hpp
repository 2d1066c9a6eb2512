#pragma once
// Input devices: the keyboard's engine key codes, the mouse and the game
// controllers. Opened when the main window is created, closed when it is
// destroyed; everything runs on the main thread.

// Opens the keyboard, the mouse and the controllers.
void OpenInput();
// Appends the key events since the last poll to the platform key queue.
void PollKeyboard();
void CloseInput();
