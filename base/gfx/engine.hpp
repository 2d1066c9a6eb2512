#pragma once
// sEngine: the renderer; owns the graphics device of the main window.

#include <cstdint>

struct sViewport;

class sEngine {
public:
  // With `first` set the first creation; else a reset at (width, height).
  // Ends with sApplication::OnDeviceRestored.
  void OpenDevice(bool first, int width, int height);
  // Releases the device; nothing when none exists.
  void CloseDevice();
  bool HasDevice() const;

  // Least forms of the frame services until the frame jobs land: a view
  // clears to its colour and a frame is presented; nothing else is drawn.
  // The pixel-shader level: 0 none, 1 below version 2.0, 2 otherwise.
  int GetShaderLevel() const;
  void SetMaxAnisotropy(int value);
  void SetShaderFlags(int flags);
  // Opens a view; true when it opened. A view already open is an assertion.
  bool BeginView(const sViewport& view);
  void EndView();
  // Paints and presents the frame; a view still open is an assertion.
  void EndFrame();
  // The full-screen background picture; the byte size picks the picture
  // (0xA0000 640x512 ARGB1555, 1920000 800x600 ARGB8888, 0x500000 1280x1024
  // ARGB8888), any other size is an assertion.
  void SetBackgroundPixels(const void* pixels, int bytes);
  void ClearBackground();
  bool HasBackground() const { return background_; }

private:
  bool viewOpen_ = false;
  bool cleared_ = false;
  uint32_t clearColour_ = 0xFF000000;
  bool background_ = false;
};

extern sEngine* sEng;
