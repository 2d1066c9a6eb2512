#pragma once
// sEngine: the renderer; owns the graphics device of the main window.

class sEngine {
public:
  // With `first` set the first creation; else a reset at (width, height).
  // Ends with sApplication::OnDeviceRestored.
  void OpenDevice(bool first, int width, int height);
  // Releases the device; nothing when none exists.
  void CloseDevice();
  bool HasDevice() const;
};

extern sEngine* sEng;
