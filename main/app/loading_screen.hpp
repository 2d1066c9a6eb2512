#pragma once
// What the loading screen draws over its background picture: a progress
// bar across the lower screen in 0xFFEC7321 from 0.17578125 to 0.8203125
// of the width, filled in proportion to the steps done, texts 191 and 192
// above it and, before a race, the course lines: the venue, the course's
// length and drop, the record time and its holder.

#include <cstdint>

class mFont;
class sGeometry;
class sMaterial;
struct Course;
struct DriverRecord;

struct CourseLines {
  char16_t venue[64];
  char16_t figures[64];  // "%dm   %dm": length and drop, once the course is loaded
  char16_t record[32];   // "%1d:%02d:%02d"
  char16_t holder[128];  // "%s %s"
};

// The lines of a venue's course (null: not loaded yet) and its best record
// (a time in seconds; holder null for none).
void MakeCourseLines(int venue, const Course* course, float recordSeconds, const DriverRecord* holder,
                     CourseLines& out);

class LoadingScreen {
public:
  // The bar's geometry and its material (vertex colour, blended, no depth).
  LoadingScreen();
  ~LoadingScreen();
  LoadingScreen(const LoadingScreen&) = delete;
  LoadingScreen& operator=(const LoadingScreen&) = delete;

  // Queues the bar (done of total), and with a font the texts and the
  // course lines (null: none) into the open view; the font's frame must be
  // begun.
  void Draw(int done, int total, mFont* font, const CourseLines* lines);

private:
  sGeometry* geometry_ = nullptr;
  sMaterial* material_ = nullptr;
};
