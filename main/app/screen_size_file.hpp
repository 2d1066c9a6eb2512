#pragma once
// "res.sav" in the user's data folder: the chosen screen size, kept as one
// 32-bit word holding its index in the screen-size table.

constexpr int kScreenSizeCount = 4;

// The kept index; false when the file is missing or holds anything but one
// word of 0 to kScreenSizeCount - 1.
bool LoadScreenSizeIndex(int& index);
// Writes the index as the whole file, replacing the old one only when every
// byte reached the disk; false when it could not be saved.
bool SaveScreenSizeIndex(int index);
