// The table widget: column geometry, rows under a point, cells cut to
// their column in their colours, the shared frame set, the top three
// records, and a framed table drawn headless and read back.
#include "base/core/memory.hpp"
#include "base/core/pack_archive.hpp"
#include "base/draw/bitmap_font.hpp"
#include "base/draw/font.hpp"
#include "base/draw/print_queue.hpp"
#include "base/gfx/engine.hpp"
#include "base/gfx/render_job.hpp"
#include "base/sys/platform_state.hpp"
#include "main/app/table_widget.hpp"
#include "main/app/track_records.hpp"
#include "platform/clock.hpp"
#include "tests/base/core/broker_fixture.hpp"
#include "tests/base/draw/frame_fixture.hpp"
#include "tests/base/draw/font_fixture.hpp"
#include "tests/base/gfx/gfx_fixture.hpp"
#include "tools/content/sprite_banks.hpp"

#include <string>
#include <vector>

namespace {

uint64_t gNow = 0;
uint32_t Clock()
{
  return uint32_t(gNow);
}

// The table's frame set and a base font whose characters are 13 wide
// (counted as 16) and 10 high.
void OpenTableArchive()
{
  std::vector<std::vector<uint8_t>> banks = MakeSpriteBanks();
  std::vector<uint8_t> table;
  for (int i = 0; i < kSpriteBankCount; i++)
    if (std::string(kSpriteBanks[i].name) == TableWidget::kFrameSet)
      table = banks[size_t(i)];
  OpenTestArchive("table", {{TableWidget::kFrameSet, table},
                            {"sheet.bmp", GlyphSheet(13, 10, [](int, int, int) { return 0xFFFFFFFFu; })}});
}

// The archive, the print queue, a base font and a table over it.
struct TableParts {
  sPrintQueue* queue;
  mFont* base;
  TableParts()
  {
    OpenTableArchive();
    queue = sNEW(sPrintQueue);
    queue->Allocate(8192, 512);
    sPrintQ = queue;
    sFont* font = SheetFont("sheet.bmp");
    base = mFont::FromSFont(nullptr, font);
    font->Release();
  }
  ~TableParts()
  {
    sRelease(base);
    sPrintQ = nullptr;
    sRelease(queue);
    ClosePackFiles();
  }
};

class Tables : public FrameTest {
protected:
  void SetUp() override
  {
    FrameTest::SetUp();
    parts_ = new TableParts;
  }
  void TearDown() override
  {
    delete parts_;
    FrameTest::TearDown();
  }
  TableWidget* Table(int columns, int rows, int style)
  {
    TableWidget* table = sNEW(TableWidget);
    table->Init(25, 0, parts_->base);
    table->Setup(columns, rows, style);
    table->SetRect(100, 50, 500, 220);
    return table;
  }
  TableParts* parts_ = nullptr;
};

TEST_F(Tables, ColumnsShareWhatTheFixedOnesLeave)
{
  TableWidget* table = Table(5, 4, 1);
  table->SetColumnWidth(0, 50);
  table->SetColumnWidth(2, 100);
  table->SetColumnWidth(4, 150);
  const float lefts[5] = {0, 50, 150, 250, 350};
  const float usable[5] = {45, 100, 95, 100, 145};
  for (int c = 0; c < 5; c++) {
    EXPECT_EQ(table->ColumnLeft(c), lefts[c]) << c;
    EXPECT_EQ(table->UsableWidth(c), usable[c]) << c;
  }
  // A new layout on the same table: the widths fixed before are gone.
  table->Setup(4, 4, 1);
  table->SetColumnWidth(3, 100);
  for (int c = 0; c < 4; c++)
    EXPECT_FLOAT_EQ(table->ColumnLeft(c), float(c) * 400.0f / 3) << c;
  EXPECT_FATAL(table->Setup(20, 4, 1), "Assertion");
  table->Setup(19, 4, 1);
  sDelete(table);
}

TEST_F(Tables, RowsUnderAPointAndTheirEdges)
{
  TableWidget* table = Table(2, 4, 1);  // rows of 50 below a header of 20
  struct Case {
    float x, y;
    int row;
  } cases[] = {
      {101, 71, 0}, {300, 119.9f, 0}, {300, 120.1f, 1}, {599, 269, 3},
      {100, 150, -1},  // on the left edge
      {600, 150, -1},  // on the right edge
      {300, 70, -1},   // on the header's lower edge
      {300, 270, -1},  // on the bottom edge
      {300, 60, -1},   // in the header
  };
  for (const Case& c : cases) {
    table->SetSelectedRow(2);
    EXPECT_EQ(table->RowAt(c.x, c.y), c.row) << c.x << ", " << c.y;
    EXPECT_EQ(table->SelectedRow(), c.row);
  }
  // Without rows there is no row height, and no row anywhere.
  table->Setup(2, 0, 1);
  table->SetRect(100, 50, 500, 220);
  EXPECT_EQ(table->RowHeight(), 0.0f);
  EXPECT_EQ(table->RowAt(300, 150), -1);
  sDelete(table);
}

TEST_F(Tables, CellsTakeTheirColourFontAndPlace)
{
  TableWidget* table = Table(3, 4, 1);
  table->SetColumnWidth(0, 100);
  table->SetSelectedRow(3);
  struct Case {
    int row, column, flags;
    uint32_t colour;
    float scale;  // of the font chosen
    float x;
  } cases[] = {
      {0, 0, 0, 0xFF000000, 0.8f, 100},
      {1, 0, 0, 0xFFFFFFFF, 0.8f, 100},  // an odd row prints white
      {0, 1, TC_HIGHLIGHT | TC_FONT_A, 0xEEFFC830, 1.0f, 200},
      {1, 1, TC_PLAYER | TC_FONT_C | TC_CENTRED, 0xEEFFC830, 1.36f, 200 + (200 - 43) / 2.0f},
      {1, 2, TC_GREY | TC_FONT_B | TC_RIGHT, 0xFFCCCCCC, 0.636f, 400 + 200 - 20},
      {2, 2, TC_DIM | TC_FONT_B2, 0x80000000, 0.636f, 400},
      {3, 2, TC_HIGHLIGHT, 0xFF000000, 0.8f, 400},  // the selected row prints black
  };
  for (const Case& c : cases) {
    table->PrintCell(nullptr, c.row, c.column, u"ab", 0, 0, c.flags);
    const PrintNode* node = sPrintQ->LastNode();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->colour, c.colour) << std::hex << c.flags;
    EXPECT_FLOAT_EQ(node->scaleX, c.scale) << std::hex << c.flags;
    EXPECT_FLOAT_EQ(node->x, c.x) << std::hex << c.flags;
    EXPECT_FLOAT_EQ(node->y, 50 + 20 + float(c.row) * 50) << std::hex << c.flags;
  }
  // A text is cut from its end to its column: 12.8 a character in 95.
  table->PrintCell(nullptr, 0, 0, u"abcdefghijkl", 0, 0, 0);
  EXPECT_EQ(sPrintQ->LastNode()->length, 7);
  // A column without room prints nothing, and the cutting ends.
  table->SetColumnWidth(2, 4);
  int nodes = sPrintQ->UsedNodes();
  table->PrintCell(nullptr, 0, 2, u"abc", 0, 0, 0);
  EXPECT_EQ(sPrintQ->UsedNodes(), nodes);
  EXPECT_FATAL(table->PrintCell(nullptr, 0, 3, u"ab", 0, 0, 0), "Assertion");
  EXPECT_FATAL(table->PrintCell(nullptr, 0, 0, u"ab", 0, 0, 0x400), "Unknown Table-Fontstyle!");
  // The fade takes the alpha, cubed.
  table->SetFade(0.5f);
  table->PrintCell(nullptr, 0, 0, u"ab", 0, 0, 0);
  EXPECT_EQ(sPrintQ->LastNode()->colour >> 24, uint32_t(255 * 0.125f));
  sDelete(table);

  // The plain style prints with the caller's font; a cell of the selected
  // row clears the selection.
  TableWidget* plain = Table(2, 4, 0);
  EXPECT_FATAL(plain->PrintCell(nullptr, 0, 0, u"ab", 0, 0, 0), "No font found while printing table!");
  plain->SetSelectedRow(1);
  plain->PrintCell(parts_->base, 1, 0, u"ab", 0, 0, TC_HIGHLIGHT);
  EXPECT_EQ(sPrintQ->LastNode()->colour, 0xFF000000u);
  EXPECT_EQ(plain->SelectedRow(), -1);
  plain->PrintCell(parts_->base, 0, 0, u"ab", 0, 0, TC_HIGHLIGHT);
  EXPECT_EQ(sPrintQ->LastNode()->colour, 0xEEF3833Cu);
  sDelete(plain);
}

TEST_F(Tables, LivingTablesShareOneFrameSet)
{
  const int before = Live();
  TableWidget* first = Table(2, 2, 1);
  const int withOne = Live();
  TableWidget* second = Table(2, 2, 1);
  sDelete(first);
  sDelete(second);
  EXPECT_EQ(Live(), before) << "the last table releases the frame set";
  TableWidget* again = Table(2, 2, 1);
  EXPECT_EQ(Live(), withOne) << "and the next one loads it again";
  sDelete(again);
}

TEST_F(Tables, TheTopThreeRecordsFillATable)
{
  TrackRecords records;
  records.SetDefaults(nullptr);
  records.places[3][2][0] = {83.456f, 101};
  TableWidget* table = Table(1, 1, 1);
  int before = sPrintQ->UsedNodes();
  records.DrawTop3(*table, 3, 2, 351, 211);
  // Place and time of each of three rows; without a menu no names.
  EXPECT_EQ(sPrintQ->UsedNodes(), before + 6);
  EXPECT_EQ(sJobCount(), 1) << "the table's sprites";
  sDelete(table);
  char16_t time[16];
  FormatRecordTime(83.456f, time, 16);
  EXPECT_EQ(std::u16string(time), u"1:23:45");
}

// ---------------------------------------------------------------- drawn

class TableDraw : public GfxTest {
protected:
  TableDraw() { openInSetUp = false; }
  void SetUp() override
  {
    GfxTest::SetUp();
    Open(200, 150, WF_DIRECT3D);
    platform::SetClockSource(Clock);
    parts_ = new TableParts;
  }
  void TearDown() override
  {
    delete parts_;
    platform::SetClockSource(nullptr);
    GfxTest::TearDown();
  }
  TableParts* parts_ = nullptr;
};

// A framed table at virtual (100, 100) to (500, 400), a quarter of that in
// pixels: the header five pixels high, four rows of 17.5 pixels, the third
// selected (at clock 0 its pulse is at its lowest, grey 128).
TEST_F(TableDraw, HeaderStripesAndTheSelectedRow)
{
  TableWidget* table = sNEW(TableWidget);
  table->Init(25, 0, parts_->base);
  table->Setup(2, 4, 1);
  table->SetRect(100, 100, 400, 300);
  table->SetSelectedRow(2);
  Frame(0xFF000000, [&] { table->Draw(true); });
  auto Over = [](uint32_t colour, uint32_t under) {
    uint32_t a = colour >> 24, out = 0;
    for (int s = 0; s < 24; s += 8)
      out |= ((colour >> s & 0xFF) * a + (under >> s & 0xFF) * (255 - a)) / 255 << s;
    return out;
  };
  EXPECT_TRUE(NearColour(Pixel(60, 27), Over(0xEE668188, 0), 3)) << std::hex << Pixel(60, 27);
  EXPECT_TRUE(NearColour(Pixel(40, 38), Over(0xEECCCCCC, 0), 3)) << std::hex << Pixel(40, 38);
  EXPECT_TRUE(NearColour(Pixel(40, 56), Over(0xEE666666, 0), 3)) << std::hex << Pixel(40, 56);
  EXPECT_TRUE(NearColour(Pixel(40, 73), Over(0xF0808080, Over(0xEECCCCCC, 0)), 3)) << std::hex << Pixel(40, 73);
  EXPECT_TRUE(NearColour(Pixel(40, 91), Over(0xEE666666, 0), 3)) << std::hex << Pixel(40, 91);
  EXPECT_EQ(Pixel(20, 60), 0x000000u) << "left of the frame";
  sDelete(table);
}

}  // namespace
