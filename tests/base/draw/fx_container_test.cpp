// The FX container through object streams: the children's order survives a
// write and a read, damaged records fail, lookups count their uses without
// keeping references, and billboard lists are read but never written.
#include "base/core/memory.hpp"
#include "base/core/types.hpp"
#include "base/draw/fx_container.hpp"
#include "tests/base/core/broker_fixture.hpp"

#include <cstring>
#include <vector>

namespace {

using FxContainerTest = BrokerTest;

sFxPointList* Points(uint32_t id, int n)
{
  sFxPointList* list = sNEW(sFxPointList);
  list->id = id;
  std::vector<sFxPoint> points;
  for (int i = 0; i < n; i++)
    points.push_back({float(i), float(id), 0.5f, {id, uint32_t(i), 7}});
  list->SetPoints(points.data(), n);
  return list;
}

// Children added at the head: ids 30, 20, 10 from first to last.
sFxContainer* ThreeLists()
{
  sFxContainer* container = sNEW(sFxContainer);
  for (uint32_t id : {10u, 20u, 30u}) {
    sFxPointList* list = Points(id, int(id / 10));
    container->AddChild(list);
    list->Release();
  }
  return container;
}

// The container's record starts after the stream header (4 words), the
// class code list (1) and the record's own class code.
constexpr size_t kRecord = 6;

TEST_F(FxContainerTest, PointListsKeepTheirOrderThroughWriteAndRead)
{
  sFxContainer* container = ThreeLists();
  std::vector<uint32_t> words = WriteWords(container);
  ASSERT_FALSE(words.empty());
  EXPECT_EQ(words[kRecord], 1u) << "version";
  EXPECT_EQ(words[kRecord + 1], 3u);
  EXPECT_EQ(words[kRecord + 3], 10u) << "the last child first";

  sFxContainer* read = sNEW(sFxContainer);
  read->SetPointLists(true);
  ASSERT_EQ(ReadWords(words, read), read);
  ASSERT_EQ(read->ChildCount(), 3);
  EXPECT_EQ(WriteWords(read), words);
  const void* items = nullptr;
  int count = 0;
  ASSERT_TRUE(read->GetChild(20, &items, &count));
  ASSERT_EQ(count, 2);
  const sFxPoint* points = static_cast<const sFxPoint*>(items);
  EXPECT_EQ(points[1].x, 1.0f);
  EXPECT_EQ(points[1].y, 20.0f);
  EXPECT_EQ(points[1].value[1], 1u);
  read->Release();
  container->Release();
}

// Lookups search from the last child; GetChild bumps the use count and
// leaves the container the only holder.
TEST_F(FxContainerTest, LookupsCountUsesAndKeepNoReference)
{
  sFxContainer* container = ThreeLists();
  sFxPointList* twin = Points(10, 4);
  container->AddChild(twin);
  sFxList* found = container->Find(10);
  EXPECT_NE(found, twin) << "the last child with the id";
  EXPECT_EQ(found->ItemCount(), 1);
  found->Release();

  const void* items = nullptr;
  int count = 0;
  for (int i = 0; i < 3; i++)
    ASSERT_TRUE(container->GetChild(30, &items, &count));
  sFxList* thirty = container->Find(30);
  EXPECT_EQ(thirty->useCount, 3);
  EXPECT_EQ(thirty->GetRefCount(), 2) << "the container's and Find's";
  thirty->Release();
  EXPECT_FALSE(container->GetChild(40, &items, &count));
  EXPECT_EQ(items, nullptr);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(twin->GetRefCount(), 2);
  twin->Release();
  container->Release();
}

// Damaged records, each changed from a good stream of three point lists.
TEST_F(FxContainerTest, DamagedRecordsFailTheRead)
{
  sFxContainer* container = ThreeLists();
  const std::vector<uint32_t> good = WriteWords(container);
  container->Release();
  struct Case {
    const char* what;
    size_t word;
    uint32_t value;
  };
  const Case cases[] = {
      {"kind of the first child", kRecord + 2, 1},
      {"kind of the second child", kRecord + 2 + 4 + 6, 5},
      {"item count past the stream", kRecord + 5, 0x10000000},
      {"negative item count", kRecord + 5, 0xFFFFFFFF},
      {"negative child count", kRecord + 1, 0x80000000},
      {"child count past the stream", kRecord + 1, 4},
  };
  for (const Case& c : cases) {
    std::vector<uint32_t> words = good;
    words[c.word] = c.value;
    sFxContainer* read = sNEW(sFxContainer);
    read->SetPointLists(true);
    EXPECT_EQ(ReadWords(words, read), nullptr) << c.what;
    read->Release();
  }
}

// A billboard list is built from position, size, colour and cell; a
// container holding one fails to write, with a message.
TEST_F(FxContainerTest, BillboardListsAreReadButNotWritten)
{
  const float x = 1.5f, y = -2.0f, z = 3.0f, size = 0.25f;
  std::vector<uint32_t> words = {1, 1, 0, 77, 1, 1};
  for (float f : {x, y, z, size}) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    words.push_back(bits);
  }
  words.push_back(0xFF102030);
  words.push_back(5);
  sFxContainer* container = sNEW(sFxContainer);
  sWordReader in(words.data(), words.size() * 4);
  ASSERT_TRUE(container->Read(in));
  const void* items = nullptr;
  int count = 0;
  ASSERT_TRUE(container->GetChild(77, &items, &count));
  ASSERT_EQ(count, 1);
  const sBillboard& billboard = *static_cast<const sBillboard*>(items);
  EXPECT_EQ(billboard.position.x, x);
  EXPECT_EQ(billboard.position.z, z);
  EXPECT_EQ(billboard.size, size);
  EXPECT_EQ(billboard.colour, 0xFF102030u);
  EXPECT_EQ(billboard.u, 0.75f);
  EXPECT_EQ(billboard.v, 0.0f);

  std::vector<uint32_t> out(64);
  sWordWriter writer(out.data(), out.size() * 4);
  EXPECT_FALSE(container->Write(writer));
  EXPECT_NE(app.printed.find("billboard lists are not written"), std::string::npos);
  container->Release();
}

}  // namespace
