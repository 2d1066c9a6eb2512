#pragma once
// Screenshots: the window's picture written as a 24-bit BMP into the user's
// data folder, numbered screenshots/sq00000.bmp, sq00001.bmp, ...

// The path of screenshot `number`, screenshots/sqNNNNN.bmp in the user's
// data folder (platform::UserDataPath); creates the folder. False when no
// data folder can be made or the path does not fit.
bool sScreenshotPath(int number, char* dest, int size);
// The first number from `from` on whose screenshot file is not there yet,
// so that a new run adds to the shots of earlier runs; -1 when no path can
// be made.
int sFreeScreenshotNumber(int from);
// Takes a screenshot of the window and saves it as number `number`.
bool sSaveScreenshot(int number);
