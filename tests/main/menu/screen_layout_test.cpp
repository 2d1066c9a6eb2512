// The layout table: the slot protocol, "layout.scl" written exactly and
// read back, damaged files refused with the table left zeroed, and the
// editor's keys.
#include "main/menu/screen_layout.hpp"

#include "base/core/word_cursor.hpp"
#include "main/menu/menu_screen.hpp"
#include "tests/support/harness.hpp"

#include <cstring>
#include <memory>

namespace {

constexpr uint32_t kSpace = ' ', kUp = 0x10026, kDown = 0x10027, kLeft = 0x10028, kRight = 0x10029;
// kShift is a bit added to a key code. With it a step in the editor is ten: kRight | kShift takes
// x from 100 to 110.
constexpr uint32_t kShift = 0x20000;

// A table with a few elements of different screens stored.
std::unique_ptr<ScreenLayout> FilledLayout()
{
  // The stored slots include the first, (0, 0), and the last, (93, 59), so a wrong offset at
  // either end of the file shows in the round trip.
  auto layout = std::make_unique<ScreenLayout>();
  layout->Use(0, 0, 1.5f, 2.5f, 30, 40);
  layout->Use(8, 5, 330, 108, 422, 454);
  LayoutElement& last = layout->Use(93, 59, -7, 600, 0.25f, 1e6f);
  // 494 is the highest sprite that reads back; the damage table has 495 refused.
  last.sprite = 494;
  return layout;
}

// Compares the bytes of all 94 x 60 elements, not their float values, so 0.0 and -0.0 would count
// as different.
bool SameTable(ScreenLayout& a, ScreenLayout& b)
{
  for (int s = 0; s < ScreenLayout::kScreens; s++)
    for (int e = 0; e < ScreenLayout::kElements; e++)
      if (std::memcmp(&a.Element(s, e), &b.Element(s, e), sizeof(LayoutElement)) != 0)
        return false;
  return true;
}

// Overwrites four bytes in the host's byte order. Nothing checks the range, so the word must lie
// inside the buffer; the damage test therefore patches the whole file before it cuts it.
void PutWord(std::vector<uint8_t>& bytes, size_t word, uint32_t value)
{
  std::memcpy(bytes.data() + word * 4, &value, 4);
}

// Use stores a rectangle and activates the slot only while the slot is inactive; after that it
// returns what is stored. SetDefault fills an inactive slot but does not activate it.
TEST(ScreenLayout, FirstUseOfAnElementWins)
{
  ScreenLayout layout;
  LayoutElement& first = layout.Use(8, 3, 10, 20, 30, 40);
  EXPECT_TRUE(first.active);
  LayoutElement& again = layout.Use(8, 3, 99, 99, 99, 99);
  EXPECT_EQ(again.x, 10);
  EXPECT_EQ(again.height, 40);
  layout.SetDefault(8, 3, 1, 1, 1, 1);
  EXPECT_EQ(layout.Element(8, 3).x, 10) << "an active element keeps its rectangle";
  layout.SetDefault(8, 4, 1, 2, 3, 4);
  EXPECT_EQ(layout.Element(8, 4).y, 2);
  EXPECT_FALSE(layout.Element(8, 4).active);
}

TEST(ScreenLayout, ElementOutsideTheSlotsIsFatal)
{
  ScreenLayout layout;
  // Valid elements are 0 to 59 and valid screens 0 to 93. A bad screen index stops with the same
  // message as a bad element index.
  EXPECT_FATAL(layout.Element(0, 60), "Too much Elements on screen!");
  EXPECT_FATAL(layout.Element(0, -1), "Too much Elements on screen!");
  EXPECT_FATAL(layout.Element(94, 0), "Too much Elements on screen!");
}

TEST(ScreenLayout, FileIsWrittenExactlyAndReadsBack)
{
  auto empty = std::make_unique<ScreenLayout>();
  std::vector<uint8_t> bytes = empty->Write();
  // Two header words, then for each of 94 screens 60 elements of 7 words and one closing word,
  // then two words at the end: 8 + 94 * (60 * 28 + 4) + 8 = 158312.
  ASSERT_EQ(bytes.size(), size_t(158312));
  sWordReader in(bytes.data(), bytes.size());
  EXPECT_EQ(in.Word(), 1u);
  EXPECT_EQ(in.Word(), 94u);
  EXPECT_EQ(in.Word(), 1u) << "every element has tag 1";
  for (int i = 0; i < 6; i++)
    EXPECT_EQ(in.Word(), 0u);
  // The low byte of the end marker 0xAABBCCDD comes first, eight bytes before the end; a zero word
  // follows the marker.
  EXPECT_EQ(bytes[bytes.size() - 8], 0xDD);
  EXPECT_EQ(bytes[bytes.size() - 1], 0);

  auto filled = FilledLayout();
  auto back = std::make_unique<ScreenLayout>();
  std::string error;
  // The temporary vector from Write lives until Read has returned, so its data pointer stays valid
  // for the call.
  ASSERT_TRUE(back->Read(filled->Write().data(), ScreenLayout::kFileBytes, error)) << error;
  EXPECT_TRUE(SameTable(*filled, *back));
}

// A row either patches one word or cuts the file, and error is the whole message expected. The row
// for sprite 495 patches word 2 + 7 * 3 + 6 = 29, the sprite of element 3.
struct DamageCase {
  const char* what;
  size_t word;  // patched word; SIZE_MAX cuts the file instead
  uint32_t value;
  size_t keep;  // bytes kept of the file
  const char* error;
};
constexpr size_t kNoPatch = SIZE_MAX;
// Word 2 + 7 e + 6 is element e's sprite on screen 0.
const DamageCase kDamage[] = {
    {"empty", kNoPatch, 0, 0, "too short"},
    {"cut in the header", kNoPatch, 0, 6, "too short"},
    {"cut in the elements", kNoPatch, 0, 1000, "too short"},
    {"cut before the end marker", kNoPatch, 0, ScreenLayout::kFileBytes - 8, "too short"},
    {"version 2", 0, 2, ScreenLayout::kFileBytes, "version 2"},
    {"no screens", 1, 0, ScreenLayout::kFileBytes, "screen count 0"},
    {"95 screens", 1, 95, ScreenLayout::kFileBytes, "screen count 95"},
    {"a negative screen count", 1, 0xffffffff, ScreenLayout::kFileBytes, "screen count -1"},
    {"a sprite past the bank", 2 + 7 * 3 + 6, 495, ScreenLayout::kFileBytes, "sprite 495"},
    {"a negative sprite", 2 + 6, 0xffffffff, ScreenLayout::kFileBytes, "sprite -1"},
    {"a broken end marker", ScreenLayout::kFileBytes / 4 - 2, 0xAABBCCDC, ScreenLayout::kFileBytes,
     "no end marker"},
};

TEST(ScreenLayout, DamagedFilesAreRefusedAndLeaveTheTableZeroed)
{
  std::vector<uint8_t> good = FilledLayout()->Write();
  auto zero = std::make_unique<ScreenLayout>();
  for (const DamageCase& c : kDamage) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> bytes = good;
    if (c.word != kNoPatch)
      PutWord(bytes, c.word, c.value);
    bytes.resize(c.keep);
    // The table starts filled, so the comparison with zero proves that a refused Read clears old
    // contents as well as anything it had already read.
    auto layout = FilledLayout();
    std::string error;
    EXPECT_FALSE(layout->Read(bytes.data(), bytes.size(), error));
    EXPECT_EQ(error, c.error);
    EXPECT_TRUE(SameTable(*layout, *zero));
  }
}

TEST(ScreenLayout, FewerScreensAndOtherTagsRead)
{
  // A file of one screen whose first element has another tag: one word.
  std::vector<uint8_t> bytes;
  for (uint32_t word : {1u, 1u, 0u})
    bytes.insert(bytes.end(), reinterpret_cast<uint8_t*>(&word), reinterpret_cast<uint8_t*>(&word) + 4);
  // Element 0 took a single word, so the seven-word elements start at 1. Their words are tag,
  // active, x, y, width, height and sprite.
  for (int e = 1; e < 60; e++) {
    uint32_t words[7] = {1, 1, 0x41200000, 0, 0, 0, 7};  // x 10.0, sprite 7
    bytes.insert(bytes.end(), reinterpret_cast<uint8_t*>(words), reinterpret_cast<uint8_t*>(words) + 28);
  }
  for (uint32_t word : {0x11223344u, 0xAABBCCDDu, 0u})
    bytes.insert(bytes.end(), reinterpret_cast<uint8_t*>(&word), reinterpret_cast<uint8_t*>(&word) + 4);
  ScreenLayout layout;
  std::string error;
  ASSERT_TRUE(layout.Read(bytes.data(), bytes.size(), error)) << error;
  EXPECT_FALSE(layout.Element(0, 0).active);
  EXPECT_TRUE(layout.Element(0, 59).active);
  EXPECT_EQ(layout.Element(0, 59).x, 10.0f);
  EXPECT_EQ(layout.Element(0, 59).sprite, 7);
  // Screen 1 is not in the file and stays inactive.
  EXPECT_FALSE(layout.Element(1, 0).active);
}

TEST(ScreenLayout, EditorMovesResetsAndClamps)
{
  ScreenLayout layout;
  StandInScreen screen;
  screen.id = 8;
  uint8_t textDebug = 0;
  // Field 1: the element, kept in 0..59.
  layout.Edit(screen, kLeft, textDebug);
  EXPECT_EQ(screen.editElement, 0);
  for (int i = 0; i < 7; i++)
    layout.Edit(screen, kRight | kShift, textDebug);
  // Seven steps of ten would reach 70; the index stops at 59, and one step back gives 49.
  EXPECT_EQ(screen.editElement, 59);
  layout.Edit(screen, kLeft | kShift, textDebug);
  EXPECT_EQ(screen.editElement, 49);
  layout.Use(8, 49, 100, 100, 50, 50);
  // Field 2: x.
  layout.Edit(screen, kDown, textDebug);
  layout.Edit(screen, kRight | kShift, textDebug);
  EXPECT_EQ(layout.Element(8, 49).x, 110);
  // Field 7: SPACE resets the element; its next use stores again.
  for (int i = 0; i < 5; i++)
    layout.Edit(screen, kDown, textDebug);
  EXPECT_EQ(screen.editField, 7);
  layout.Edit(screen, kSpace, textDebug);
  EXPECT_FALSE(layout.Element(8, 49).active);
  // The reset made the slot inactive, so this Use stores 5 where an active slot would have kept
  // 110.
  EXPECT_EQ(layout.Use(8, 49, 5, 6, 7, 8).x, 5);
  // Field 8, and no field past it: SPACE toggles the text debug switch.
  layout.Edit(screen, kDown, textDebug);
  layout.Edit(screen, kDown, textDebug);
  EXPECT_EQ(screen.editField, 8);
  layout.Edit(screen, kSpace, textDebug);
  EXPECT_TRUE(textDebug);
  for (int i = 0; i < 12; i++)
    layout.Edit(screen, kUp, textDebug);
  // Seven steps lead from field 8 to field 1; the other five must not go past it.
  EXPECT_EQ(screen.editField, 1);
}

}  // namespace
