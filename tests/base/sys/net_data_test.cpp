// Blobs, data lists and their wire forms.
#include "base/sys/net_data.hpp"

#include "base/core/memory.hpp"
#include "tests/base/core/broker_fixture.hpp"

#include <cstring>
#include <vector>

namespace {

using NetData = BrokerTest;

// The buffer holds exactly NetSize bytes, so a NetWrite that needed more than NetSize announces
// would have no room for it.
std::vector<uint8_t> Wire(const sNetData& data)
{
  std::vector<uint8_t> bytes(size_t(data.NetSize()));
  sWordWriter out(bytes.data(), bytes.size());
  data.NetWrite(out);
  EXPECT_TRUE(out.Ok());
  return bytes;
}

// The words are copied in the byte order of the machine, so a comparison with wire bytes holds
// where that is also the order of the wire.
std::vector<uint8_t> Words(std::initializer_list<int32_t> words)
{
  std::vector<uint8_t> bytes(words.size() * 4);
  std::memcpy(bytes.data(), words.begin(), bytes.size());
  return bytes;
}

TEST_F(NetData, BlobLengthRoundsUpAndZeroFills)
{
  sNetBlob* blob = sNEW(sNetBlob, 7, 5, false);
  // Length 5 is rounded up to whole words, which gives 8. The wire form puts the id and the length
  // in front, one word each, hence 4 + 4 + 8 = 16 bytes.
  EXPECT_EQ(blob->GetLength(), 8);
  EXPECT_EQ(blob->NetSize(), 16);
  blob->SetWord(0, 0x11223344);
  blob->SetWord(2, 99);  // outside: ignored
  // Two words fit into 8 bytes, so index 2 is the first one outside, and reading there gives 0.
  EXPECT_EQ(blob->Word(2), 0);
  EXPECT_EQ(Wire(*blob), Words({7, 8, 0x11223344, 0}));
  blob->SetLength(-3);
  EXPECT_EQ(blob->GetLength(), 0);
  blob->Release();
}

TEST_F(NetData, BlobReadsItsWireFormBack)
{
  sNetBlob* source = sNEW(sNetBlob, 3, 12, false);
  source->SetUnit(0, u'A');
  source->SetWord(2, -5);
  std::vector<uint8_t> wire = Wire(*source);
  // The copy starts without the source's id, length or content, so all three must come off the
  // wire: 3, 12 and the 12 data bytes.
  sNetBlob* copy = sNEW(sNetBlob);
  sWordReader in(wire.data(), wire.size());
  ASSERT_TRUE(copy->NetRead(in));
  EXPECT_EQ(in.Remaining(), 0u);
  EXPECT_EQ(Wire(*copy), wire);
  EXPECT_EQ(copy->Unit(0), u'A');
  source->Release();
  copy->Release();
}

// The compare form ANDs the equality into the flag and moves on by the wire
// size; it never changes the blob.
TEST_F(NetData, BlobCompareAndsIntoTheFlag)
{
  sNetBlob* blob = sNEW(sNetBlob, 1, 4, true);
  blob->SetWord(0, 42);
  // `start` is the flag before the call. The second case is an equal blob with the flag already
  // false: it must stay false, so that one flag can gather the result over several objects.
  struct Case {
    std::vector<uint8_t> wire;
    bool start;
    bool equal;
  } cases[] = {
      {Words({1, 4, 42}), true, true},
      {Words({1, 4, 42}), false, false},
      {Words({2, 4, 42}), true, false},
      {Words({1, 4, 43}), true, false},
      {Words({1, 8, 42, 0}), true, false},
  };
  for (const Case& c : cases) {
    bool equal = c.start;
    sWordReader in(c.wire.data(), c.wire.size());
    // A difference is no failure: NetRead still returns true and reports it through the flag
    // alone.
    EXPECT_TRUE(blob->NetRead(in, &equal));
    EXPECT_EQ(equal, c.equal);
    // The skip follows the length on the wire, not the blob's own. In the last case the blob takes
    // 12 bytes, but all 16 must be consumed, or an object behind it would be read from the wrong
    // place.
    EXPECT_EQ(in.Remaining(), 0u);
  }
  EXPECT_EQ(Wire(*blob), Words({1, 4, 42}));
  blob->Release();
}

// A wire length from a peer is checked before anything is stored: a fixed
// blob keeps its length, and a malformed wire form changes nothing.
TEST_F(NetData, MalformedWireFormsLeaveTheBlob)
{
  struct Case {
    const char* what;
    std::vector<uint8_t> wire;
    bool fixed;
  } cases[] = {
      {"longer than a fixed blob", Words({9, 8, 1, 2}), true},
      {"shorter than a fixed blob", Words({9, 0}), true},
      {"negative length", Words({9, -4, 1}), false},
      {"length not a multiple of 4", Words({9, 3, 1}), false},
      {"length beyond the words", Words({9, 12, 1}), false},
      {"no length", Words({9}), false},
  };
  for (const Case& c : cases) {
    sNetBlob* blob = sNEW(sNetBlob, 5, 4, c.fixed);
    blob->SetWord(0, 77);
    // The state is kept as wire bytes, so a changed id or length shows up as well as a changed
    // word 77.
    std::vector<uint8_t> before = Wire(*blob);
    sWordReader in(c.wire.data(), c.wire.size());
    EXPECT_FALSE(blob->NetRead(in)) << c.what;
    // The reader remembers the failure too, apart from the return value.
    EXPECT_TRUE(in.Failed()) << c.what;
    EXPECT_EQ(Wire(*blob), before) << c.what;
    blob->Release();
  }
}

TEST_F(NetData, FreeBlobTakesTheWireLength)
{
  sNetBlob* blob = sNEW(sNetBlob);
  std::vector<uint8_t> wire = Words({4, 8, 1, 2});
  sWordReader in(wire.data(), wire.size());
  ASSERT_TRUE(blob->NetRead(in));
  // A blob that is not fixed grows to what the wire announces, here 8 bytes and so two words.
  EXPECT_EQ(blob->GetLength(), 8);
  EXPECT_EQ(blob->Word(1), 2);
  blob->Release();
}

TEST_F(NetData, ListCopiesDeeplyAndBlanks)
{
  sNetDataList* list = sNEW(sNetDataList);
  for (int i = 0; i < 3; i++) {
    sNetBlob* blob = sNEW(sNetBlob, 10 + i, 4 * (i + 1), true);
    blob->SetWord(0, i + 1);
    list->Add(blob);
    // The list keeps its own hold on the blob, so the creator's can go at once.
    blob->Release();
  }
  // Each blob costs 8 bytes for id and length plus its data, and the list adds nothing of its own:
  // 24 + 24 = 48.
  EXPECT_EQ(list->NetSize(), 8 * 3 + 4 + 8 + 12);
  sNetDataList* copy = sNEW(sNetDataList);
  copy->Copy(list);
  ASSERT_EQ(copy->GetCount(), 3);
  EXPECT_NE(copy->At(0), list->At(0));
  // The fixed flag is not part of the wire form, so Copy has to carry it over itself.
  EXPECT_TRUE(copy->At(2)->IsFixed());
  EXPECT_EQ(Wire(*copy), Wire(*list));

  std::vector<uint8_t> wire = Wire(*list);
  // Blank clears id and content but keeps the length. The fixed blobs of the copy would otherwise
  // refuse the wire form that is read into them below.
  copy->Blank();
  EXPECT_EQ(copy->At(1)->GetId(), 0);
  EXPECT_EQ(copy->At(1)->Word(0), 0);
  EXPECT_EQ(copy->At(1)->GetLength(), 8);
  EXPECT_EQ(list->At(1)->Word(0), 2);
  bool equal = true;
  sWordReader compare(wire.data(), wire.size());
  copy->NetRead(compare, &equal);
  EXPECT_FALSE(equal);
  sWordReader in(wire.data(), wire.size());
  ASSERT_TRUE(copy->NetRead(in));
  EXPECT_EQ(Wire(*copy), wire);
  EXPECT_EQ(list->At(5), nullptr);
  EXPECT_EQ(list->At(-1), nullptr);
  list->Release();
  copy->Release();
}

}  // namespace
