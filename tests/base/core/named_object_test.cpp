/*
 * Exercises a reference-counted object that carries a text name and a user value: naming, buffer
 * growth, the saved record, comparison, properties and copying. Objects are made with sNEW, which
 * gives the caller one reference, and each test gives it back through sRelease. Records are
 * checked word by word on writing and then read back, and damaged ones must fail without changing
 * the name.
 */
#include "base/core/named_object.hpp"

#include "base/core/memory.hpp"
#include "base/core/object_list.hpp"
#include "base/core/property.hpp"
#include "base/core/types.hpp"
#include "tests/base/core/broker_fixture.hpp"

#include <cstring>
#include <string>

namespace {

using NamedObjectTest = BrokerTest;

// Returns just the words the object wrote, without the stream header. The buffer limits a record
// to 64 words, or 256 bytes.
std::vector<uint32_t> RecordOf(sSimpleObject* object)
{
  std::vector<uint32_t> words(64);
  sWordWriter out(words.data(), words.size() * 4);
  EXPECT_TRUE(object->Write(out));
  words.resize(out.Written() / 4);
  return words;
}

TEST_F(NamedObjectTest, StartsAsNewItem)
{
  sNamedObject* named = sNEW(sNamedObject);
  EXPECT_EQ(named->GetClass(), sClassCode::Name);
  EXPECT_STREQ(named->GetName(), "new item");
  EXPECT_EQ(named->GetCapacity(), 32);
  EXPECT_EQ(named->GetUserValue(), 0);
  EXPECT_EQ(named->GetRefCount(), 1);
  // New returns a separate object whose reference belongs to the caller, so it needs its own
  // release.
  sSimpleObject* made = named->New();
  EXPECT_EQ(made->GetClass(), sClassCode::Name);
  sRelease(made);
  sRelease(named);
}

// The buffer grows to exactly length + 1 and never shrinks.
TEST_F(NamedObjectTest, NameBufferGrowsToFit)
{
  struct Case {
    size_t length;
    int capacity;
  };
  // The order matters, because one object runs through all cases. 31 characters and the terminator
  // just fill the first 32 bytes, 32 characters need 33, and the short names at the end keep the
  // 41 bytes reached before.
  const Case cases[] = {{10, 32}, {31, 32}, {32, 33}, {40, 41}, {5, 41}, {0, 41}};
  sNamedObject* named = sNEW(sNamedObject);
  for (const Case& c : cases) {
    std::string text(c.length, 'x');
    named->SetName(text.c_str());
    EXPECT_EQ(named->GetName(), text);
    EXPECT_EQ(named->GetCapacity(), c.capacity) << c.length;
  }
  // Null is accepted and gives the empty name.
  named->SetName(nullptr);
  EXPECT_STREQ(named->GetName(), "");
  sRelease(named);
}

// (length + 4) / 4 words of text, zero padded.
TEST_F(NamedObjectTest, RecordPadsTheNameToWords)
{
  struct Case {
    const char* name;
    std::vector<uint32_t> text;
  };
  // "abc" takes (3 + 4) / 4 = 1 word with its terminator inside. "abcd" takes 8 / 4 = 2, the
  // second holding only the terminator and padding.
  const Case cases[] = {
      {"", {0}},
      {"abc", {sMakeCode("abc\0")}},
      {"abcd", {sMakeCode("abcd"), 0}},
      {"abcdefg", {sMakeCode("abcd"), sMakeCode("efg\0")}},
  };
  sNamedObject* named = sNEW(sNamedObject);
  sNamedObject* read = sNEW(sNamedObject);
  named->SetUserValue(-3);
  for (const Case& c : cases) {
    named->SetName(c.name);
    std::vector<uint32_t> expected = {1, uint32_t(-3)};
    expected.insert(expected.end(), c.text.begin(), c.text.end());
    std::vector<uint32_t> words = RecordOf(named);
    EXPECT_EQ(words, expected) << c.name;

    // A marker behind the record: reading it next proves that Read stopped exactly at the record's
    // end.
    words.push_back(0x12345678);
    sWordReader in(words.data(), words.size() * 4);
    EXPECT_TRUE(read->Read(in)) << c.name;
    EXPECT_STREQ(read->GetName(), c.name);
    EXPECT_EQ(read->GetUserValue(), -3);
    EXPECT_EQ(in.Word(), 0x12345678u) << c.name;
  }
  sRelease(read);
  sRelease(named);
}

TEST_F(NamedObjectTest, BadRecordsAreRefused)
{
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    size_t consumed;  // bytes the reader moved past
  };
  // Each case stops at a different step. A wrong version ends after 4 bytes, and so does a user
  // value with just 2 bytes left. Text that lacks its terminator or its padding is not consumed at
  // all, which leaves the reader at 8: "abcd" and its terminator need 8 bytes, but only 5 are
  // there.
  const Case cases[] = {
      {"version 2", {2, 0, 0, 0, 9, 0, 0, 0, 'a', 0, 0, 0}, 4},
      {"no user value", {1, 0, 0, 0, 9, 0}, 4},
      {"no terminator", {1, 0, 0, 0, 9, 0, 0, 0, 'a', 'b', 'c', 'd', 'e'}, 8},
      {"padding cut", {1, 0, 0, 0, 9, 0, 0, 0, 'a', 'b', 'c', 'd', 0}, 8},
  };
  sNamedObject* named = sNEW(sNamedObject);
  for (const Case& c : cases) {
    sWordReader in(c.bytes.data(), c.bytes.size());
    EXPECT_FALSE(named->Read(in)) << c.what;
    // The same object serves all cases, so a refused record must leave the name as it was.
    EXPECT_STREQ(named->GetName(), "new item") << c.what;
    EXPECT_EQ(c.bytes.size() - in.Remaining(), c.consumed) << c.what;
  }
  sRelease(named);
}

TEST_F(NamedObjectTest, CompareFoldsOnlyLetters)
{
  struct Case {
    const char* a;
    const char* b;
    int order;
  };
  // Letters fold to upper case. '_' lies between 'A' and 'a' in ASCII, so it sorts after "a" here;
  // folding to lower case would give -1.
  const Case cases[] = {
      {"abc", "ABC", 0}, {"abc", "abd", -1}, {"b", "A", 1}, {"_", "a", 1}, {"ab", "abc", -1}, {"", "", 0},
  };
  sNamedObject* a = sNEW(sNamedObject);
  sNamedObject* b = sNEW(sNamedObject);
  for (const Case& c : cases) {
    a->SetName(c.a);
    b->SetName(c.b);
    EXPECT_EQ(a->Compare(b), c.order) << c.a << " " << c.b;
  }
  // An object without a name counts as the empty name.
  a->SetName("a");
  sSimpleObject* plain = sNEW(sSimpleObject);
  EXPECT_EQ(a->Compare(plain), 1);
  // The result depends on which object is asked: the base class reports equal even where the named
  // object reports 1.
  EXPECT_EQ(plain->Compare(a), 0);
  sRelease(plain);
  sRelease(a);
  sRelease(b);
}

TEST_F(NamedObjectTest, NameIsItsOneProperty)
{
  sNamedObject* named = sNEW(sNamedObject);
  EXPECT_EQ(named->GetPropertyCount(), 1);
  EXPECT_EQ(named->GetProperty(1), nullptr);
  // One property is described by a run of entries, a command and its text argument, closed by
  // sFT_END. Code that walks the run depends on that last entry.
  const sPropertyDesc* list = named->GetProperty(0);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list[0].type, sFT_COMMAND);
  EXPECT_STREQ(list[0].label, "SetName");
  EXPECT_EQ(list[0].word7, 1);
  EXPECT_EQ(list[1].type, sFT_TEXT);
  EXPECT_STREQ(list[1].label, "Name");
  EXPECT_EQ(list[1].offset, 0);
  EXPECT_EQ(list[1].size, 128);
  EXPECT_STREQ(list[1].defaultValue.text, "<< no name >>");
  EXPECT_EQ(list[1].word6, 0);
  EXPECT_EQ(list[1].word7, 1);
  EXPECT_EQ(list[2].type, sFT_END);
  // A second call returns the same pointer, so the list is not built anew for each caller.
  EXPECT_EQ(named->GetProperty(0), list);

  EXPECT_TRUE(named->SetProperty(0, "renamed"));
  EXPECT_STREQ(named->GetName(), "renamed");
  EXPECT_FALSE(named->SetProperty(1, "other"));
  EXPECT_STREQ(named->GetName(), "renamed");
  sRelease(named);
}

TEST_F(NamedObjectTest, CopyTakesNameAndValue)
{
  sNamedObject* source = sNEW(sNamedObject);
  // 35 characters do not fit the initial 32 bytes, so the copy has to grow its buffer.
  source->SetName("a name longer than thirty-two bytes");
  source->SetUserValue(99);
  sNamedObject* copy = sNEW(sNamedObject);
  copy->Copy(source);
  EXPECT_STREQ(copy->GetName(), source->GetName());
  EXPECT_EQ(copy->GetUserValue(), 99);
  // Copying onto itself must not destroy the text before it is read.
  copy->Copy(copy);
  EXPECT_STREQ(copy->GetName(), source->GetName());
  // Another class is not copied from.
  sList* list = sNEW(sList);
  copy->Copy(list);
  EXPECT_EQ(copy->GetUserValue(), 99);
  sRelease(list);
  sRelease(copy);
  sRelease(source);
}

}  // namespace
