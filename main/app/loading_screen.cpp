/*
 * Draws loading progress and course facts. MakeCourseLines formats the facts into fixed buffers
 * once, marking missing ones with an empty string, and Draw then puts out those that are not
 * empty. Each Draw rebuilds the bar's geometry from the step count and queues it, even when no
 * font is given for the texts.
 */
#include "main/app/loading_screen.hpp"

#include "base/core/format.hpp"
#include "base/core/memory.hpp"
#include "base/core/strings.hpp"
#include "base/draw/font.hpp"
#include "base/draw/screen_mapping.hpp"
#include "base/gfx/engine.hpp"
#include "base/gfx/render_job.hpp"
#include "base/gfx/geometry.hpp"
#include "base/gfx/material.hpp"
#include "base/gfx/material_states.hpp"
#include "main/app/driver_record.hpp"
#include "main/app/text_table.hpp"
#include "main/app/track_records.hpp"
#include "main/race/level_data.hpp"

namespace {

constexpr uint32_t kBarColour = 0xFFEC7321;
constexpr uint32_t kTrackColour = 0x40EC7321;  // the part still to load
// Fractions of the screen: at 1024 x 768 the bar spans x 180 to 840 and y 690 to 706.
constexpr float kBarLeft = 0.17578125f, kBarRight = 0.8203125f;
constexpr float kBarTop = 0.8984375f, kBarBottom = 0.9192708f;  // of the height
// Text lines on the 800x600 screen, centred.
constexpr float kTextX = 400.0f, kFirstLine = 470.0f, kSecondLine = 500.0f, kCourseTop = 60.0f, kCourseStep = 34.0f;
constexpr uint32_t kTextColour = 0xFFFFFFFF, kShadowColour = 0xA0000000;

// AddQuads24 gets these as raw memory, 24 bytes each, so the fields must keep their order and
// sizes.
struct Vertex {
  float x, y, z;
  uint32_t colour;
  float u, v;
};

void AddBar(sGeometry* geometry, float x0, float y0, float x1, float y1, uint32_t colour)
{
  const Vertex quad[4] = {{x0, y0, 0.1f, colour, 0, 0},
                          {x1, y0, 0.1f, colour, 0, 0},
                          {x0, y1, 0.1f, colour, 0, 0},
                          {x1, y1, 0.1f, colour, 0, 0}};
  geometry->AddQuads24(quad, 1);
}

void Line(mFont* font, float y, const char16_t* text)
{
  // The shadow goes first, two pixels right and down, so that the text lies on top of it.
  font->PrintCentered(kTextX + 2, y + 2, text, kShadowColour);
  font->PrintCentered(kTextX, y, text, kTextColour);
}

}  // namespace

void MakeCourseLines(int venue, const Course* course, float recordSeconds, const DriverRecord* holder,
                     CourseLines& out)
{
  sCopyWString(out.venue, GetText(462 + venue), int(sizeof out.venue / 2));
  out.figures[0] = 0;
  // A length needs at least two nodes; with fewer, the figures stay empty.
  if (course && course->nodeCount > 1) {
    float length = 0;
    for (int i = 1; i < course->nodeCount; i++) {
      sFVector step;
      step.SetSub(course->nodes[i].position, course->nodes[i - 1].position);
      length += step.Length();
    }
    // Height of the first node minus that of the last, so a downhill course is positive: 500 to
    // 120 gives 380.
    float drop = course->nodes[0].position.y - course->nodes[course->nodeCount - 1].position.y;
    // The casts cut off the fraction: 1234.9 is shown as 1234m.
    sSPrintFW(out.figures, int(sizeof out.figures / 2), u"%dm   %dm", int(length), int(drop));
  }
  FormatRecordTime(recordSeconds, out.record, int(sizeof out.record / 2));
  out.holder[0] = 0;
  if (holder)
    sSPrintFW(out.holder, int(sizeof out.holder / 2), u"%s %s", holder->firstName, holder->lastName);
}

LoadingScreen::LoadingScreen()
{
  geometry_ = sNEW(sGeometry);
  material_ = sNEW(sMaterial);
  material_->shadingMode = 1;
  material_->flags = MF_CULLNONE | MF_NOZWRITE | MF_NOZTEST | 0x1;
}

LoadingScreen::~LoadingScreen()
{
  sRelease(geometry_);
  sRelease(material_);
}

void LoadingScreen::Draw(int done, int total, mFont* font, const CourseLines* lines)
{
  sScreenMapping screen;
  screen.FromWindow();
  float width = kVirtualWidth * screen.scaleX, height = kVirtualHeight * screen.scaleY;
  float left = screen.offsetX + width * kBarLeft, right = screen.offsetX + width * kBarRight;
  // With left 180 and right 840, 3 of 4 steps end at 180 + 660 * 0.75 = 675. A total of 0 gives an
  // empty bar; done is not clamped and must not exceed total.
  float filled = left + (right - left) * (total > 0 ? float(done) / float(total) : 0.0f);
  float top = screen.offsetY + height * kBarTop, bottom = screen.offsetY + height * kBarBottom;
  geometry_->Begin();
  // The two parts meet at `filled` without overlapping, so the translucent colour does not tint
  // the finished part.
  AddBar(geometry_, filled, top, right, bottom, kTrackColour);
  AddBar(geometry_, left, top, filled, bottom, kBarColour);
  geometry_->End();
  // One layer above the background picture: on its layer the textured
  // background would sort after the untextured bar and hide it.
  sEng->AddJob(geometry_, material_, nullptr)->layer = 1;
  if (!font)
    return;
  Line(font, kFirstLine, GetText(191));
  Line(font, kSecondLine, GetText(192));
  if (!lines)
    return;
  const char16_t* course[4] = {lines->venue, lines->figures, lines->record, lines->holder};
  // An empty line leaves its row blank: the record stays at 60 + 2 * 34 = 128 even without
  // figures.
  for (int i = 0; i < 4; i++)
    if (course[i][0])
      Line(font, kCourseTop + float(i) * kCourseStep, course[i]);
}
