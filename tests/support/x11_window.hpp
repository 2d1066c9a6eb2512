#pragma once
// What an X server shows: a window found by its title and its pixels read
// back from the server (XGetImage), for tests of a real program on a real
// display (run under Xvfb). The program's own picture of its frames plays
// no part.

#include <cstdint>
#include <string>
#include <vector>

struct _XDisplay;

// Pixels as 0xRRGGBB, row by row from the top.
struct WindowImage {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;

  // Writes the image as a binary PPM file; false when it cannot be written.
  bool SavePpm(const std::string& path) const;
};

class XWindowReader {
public:
  // Connects to the server of DISPLAY.
  XWindowReader();
  ~XWindowReader();
  XWindowReader(const XWindowReader&) = delete;
  XWindowReader& operator=(const XWindowReader&) = delete;

  bool Connected() const { return display_ != nullptr; }
  // A viewable window of the title among the root window's children and
  // their children; 0 when there is none.
  unsigned long Find(const char* title);
  // What the server shows of the window; false when the window cannot be
  // read (gone, not viewable).
  bool Read(unsigned long window, WindowImage& image);

private:
  _XDisplay* display_ = nullptr;
};
