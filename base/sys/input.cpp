// Least form until the input devices land: no keys.
#include "base/sys/input.hpp"

void OpenInput() {}
void PollKeyboard() {}
void CloseInput() {}
