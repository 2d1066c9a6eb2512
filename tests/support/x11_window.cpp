/*
 * Finds a window by title in the X server's window tree and copies its pixels into a WindowImage.
 * Failed requests do not return an error directly: Xlib reports them to a handler, which counts
 * them in gErrors, and Read compares that count before and after its requests. Both Find and Read
 * give up at once when the connection could not be opened.
 */
#include "tests/support/x11_window.hpp"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <memory>

namespace {

// Requests on a window that went away fail; the failure is the caller's
// answer, not the end of the test program.
int gErrors = 0;
int CountError(Display*, XErrorEvent*)
{
  gErrors++;
  return 0;
}

// The shift that brings the mask's lowest bit to bit 0, and its width.
struct Channel {
  int shift = 0;
  int bits = 0;
  explicit Channel(unsigned long mask)
  {
    // A zero mask would shift forever without the first test; it leaves bits at 0. Mask 0xF800
    // gives shift 11 and bits 5.
    while (mask && !(mask & 1)) {
      mask >>= 1;
      shift++;
    }
    while (mask & 1) {
      mask >>= 1;
      bits++;
    }
  }
  uint32_t Eight(unsigned long pixel) const
  {
    if (bits == 0)
      return 0;
    uint32_t value = uint32_t(pixel >> shift) & ((1u << bits) - 1);
    // Wide channels drop their low bits, narrow ones are stretched so that full stays full: with 5
    // bits, 31 becomes 255 and 16 becomes 16 * 255 / 31 = 131.
    return bits >= 8 ? value >> (bits - 8) : value * 255 / ((1u << bits) - 1);
  }
};

bool Viewable(Display* display, Window window)
{
  XWindowAttributes attributes;
  return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

// Checks all children of a parent before going deeper. Depth 0 still checks the direct children,
// so Find's depth of 2 reaches three levels below the root. A window with the right title that is
// not viewable is passed over and the search goes on.
Window FindBelow(Display* display, Window parent, const char* title, int depth)
{
  Window root = 0, up = 0, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, parent, &root, &up, &children, &count))
    return 0;
  // Frees the list on every return; a null list, from a window without children, is not passed to
  // XFree.
  std::unique_ptr<Window, int (*)(void*)> keep(children, XFree);
  for (unsigned i = 0; i < count; i++) {
    char* name = nullptr;
    bool match = XFetchName(display, children[i], &name) && name && std::string(name) == title;
    if (name)
      XFree(name);
    if (match && Viewable(display, children[i]))
      return children[i];
  }
  // A window manager puts its frame between the root and the window.
  for (unsigned i = 0; depth > 0 && i < count; i++)
    if (Window found = FindBelow(display, children[i], title, depth - 1))
      return found;
  return 0;
}

}  // namespace

bool WindowImage::SavePpm(const std::string& path) const
{
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
  if (!file)
    return false;
  std::fprintf(file.get(), "P6\n%d %d\n255\n", width, height);
  for (uint32_t pixel : pixels) {
    const unsigned char rgb[3] = {uint8_t(pixel >> 16), uint8_t(pixel >> 8), uint8_t(pixel)};
    if (std::fwrite(rgb, 3, 1, file.get()) != 1)
      return false;
  }
  return true;
}

XWindowReader::XWindowReader()
{
  display_ = XOpenDisplay(nullptr);
  // The handler holds for the whole process, not just this connection; Xlib's default one would
  // end the program on the first failed request.
  if (display_)
    XSetErrorHandler(CountError);
}

XWindowReader::~XWindowReader()
{
  if (display_)
    XCloseDisplay(display_);
}

unsigned long XWindowReader::Find(const char* title)
{
  if (!display_)
    return 0;
  Window found = FindBelow(display_, DefaultRootWindow(display_), title, 2);
  XSync(display_, False);
  return found;
}

bool XWindowReader::Read(unsigned long window, WindowImage& image)
{
  if (!display_)
    return false;
  XWindowAttributes attributes;
  int errors = gErrors;
  if (!XGetWindowAttributes(display_, window, &attributes) || attributes.map_state != IsViewable)
    return false;
  XImage* shown = XGetImage(display_, window, 0, 0, unsigned(attributes.width), unsigned(attributes.height),
                            AllPlanes, ZPixmap);
  // Waits until the server has answered everything, so that late errors are counted before the
  // comparison below. False keeps queued events.
  XSync(display_, False);
  if (!shown || gErrors != errors) {
    if (shown)
      XDestroyImage(shown);
    return false;
  }
  // The image's own masks tell where each colour sits, so the result is 0xRRGGBB whatever the
  // server's pixel layout.
  Channel red(shown->red_mask), green(shown->green_mask), blue(shown->blue_mask);
  image.width = shown->width;
  image.height = shown->height;
  image.pixels.resize(size_t(image.width) * size_t(image.height));
  for (int y = 0; y < image.height; y++)
    for (int x = 0; x < image.width; x++) {
      unsigned long pixel = XGetPixel(shown, x, y);
      image.pixels[size_t(y) * size_t(image.width) + size_t(x)] =
          red.Eight(pixel) << 16 | green.Eight(pixel) << 8 | blue.Eight(pixel);
    }
  XDestroyImage(shown);
  return true;
}
