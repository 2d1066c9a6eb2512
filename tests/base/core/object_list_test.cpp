/*
 * Tests a growing array of reference-counted object pointers in which null slots are allowed. The
 * list holds one reference for each slot an object fills, and Get gives the caller a further one
 * that must be released. Most tests therefore check reference counts, or the number of live
 * objects, next to the order and the count. The last test sends null slots through the stream and
 * back.
 */
#include "base/core/object_list.hpp"

#include "base/core/memory.hpp"
#include "base/core/named_object.hpp"
#include "base/core/types.hpp"
#include "tests/base/core/broker_fixture.hpp"

namespace {

using ListTest = BrokerTest;

TEST_F(ListTest, StartsEmptyWithSixteenSlots)
{
  sList* list = sNEW(sList);
  EXPECT_EQ(list->GetClass(), sClassCode::List);
  EXPECT_EQ(list->GetCount(), 0);
  EXPECT_EQ(list->GetCapacity(), 16);
  sRelease(list);
}

// Growth to twice the capacity, or to index + 16 when that is more.
TEST_F(ListTest, SetGrowsWithNullSlots)
{
  struct Case {
    int index;
    int capacity;
  };
  // Index 16 gives max(32, 32) = 32, index 20 gives max(32, 36) = 36, and index 40 gives 56.
  // 0xFFFF is the highest index accepted.
  const Case cases[] = {{15, 16}, {16, 32}, {20, 36}, {40, 56}, {0xFFFF, 0xFFFF + 16}};
  for (const Case& c : cases) {
    sList* list = sNEW(sList);
    sSimpleObject* object = sNEW(sSimpleObject);
    EXPECT_EQ(list->Set(object, c.index), object);
    EXPECT_EQ(list->GetCapacity(), c.capacity) << c.index;
    EXPECT_EQ(list->GetCount(), c.index + 1);
    int nulls = 0;
    for (int i = 0; i < c.index; i++) {
      // Get adds a reference to what it returns, so each item is released again. A null item
      // passes through sRelease without harm.
      sSimpleObject* item = list->Get(i);
      nulls += item == nullptr;
      sRelease(item);
    }
    EXPECT_EQ(nulls, c.index);
    // One reference is held here and one by the list.
    EXPECT_EQ(object->GetRefCount(), 2);
    sRelease(object);
    sRelease(list);
  }
}

// Assertions: any fatal text.
TEST_F(ListTest, IndicesAreChecked)
{
  sList* list = sNEW(sList);
  list->Add(nullptr);
  // The empty pattern accepts any message, so the wording of the assertions may change freely.
  EXPECT_FATAL(list->Set(nullptr, -1), "");
  EXPECT_FATAL(list->Set(nullptr, 0x10000), "");
  EXPECT_FATAL(list->Get(1), "");
  EXPECT_FATAL(list->Get(-1), "");
  EXPECT_FATAL(list->Insert(nullptr, 2), "");
  EXPECT_FATAL(list->Insert(nullptr, -1), "");
  // The refused calls must not have altered the list on their way out.
  EXPECT_EQ(list->GetCount(), 1);
  sRelease(list);
}

TEST_F(ListTest, SetKeepsTheObjectItAlreadyHolds)
{
  sList* list = sNEW(sList);
  sSimpleObject* object = sNEW(sSimpleObject);
  list->Add(object);
  sRelease(object);
  sSimpleObject* held = list->Get(0);
  // From here the list owns the only reference, and held is a bare pointer. Setting the same
  // object again must not drop that count to zero before the new one is taken.
  held->Release();
  EXPECT_EQ(list->Set(held, 0), held);
  EXPECT_EQ(held->GetRefCount(), 1);
  EXPECT_EQ(Live(), 2);

  sSimpleObject* other = sNEW(sSimpleObject);
  list->Set(other, 0);
  // Replacing the slot freed the old object, so the list and other are the two left.
  EXPECT_EQ(Live(), 2);
  EXPECT_EQ(other->GetRefCount(), 2);
  sRelease(other);
  sRelease(list);
}

TEST_F(ListTest, InsertAddAndAddHeadKeepOrder)
{
  sList* list = sNEW(sList);
  sNamedObject* names[4];
  const char* texts[4] = {"a", "b", "c", "d"};
  for (int i = 0; i < 4; i++) {
    names[i] = sNEW(sNamedObject);
    names[i]->SetName(texts[i]);
  }
  // The steps give [b, d], then [a, b, d], then [a, b, c, d].
  list->Add(names[1]);
  list->Add(names[3]);
  list->AddHead(names[0]);
  list->Insert(names[2], 2);
  ASSERT_EQ(list->GetCount(), 4);
  for (int i = 0; i < 4; i++) {
    EXPECT_EQ(list->Find(names[i]), i);
    EXPECT_EQ(names[i]->GetRefCount(), 2);
    sRelease(names[i]);
  }
  sRelease(list);
}

TEST_F(ListTest, RemoveTakesEveryOccurrence)
{
  sList* list = sNEW(sList);
  sSimpleObject* thrice = sNEW(sSimpleObject);
  sSimpleObject* other = sNEW(sSimpleObject);
  list->Add(thrice);
  list->Add(other);
  list->Add(thrice);
  list->Add(nullptr);
  list->Add(thrice);
  // One reference from the test and three from the list's slots.
  EXPECT_EQ(thrice->GetRefCount(), 4);
  list->Remove(thrice);
  EXPECT_EQ(thrice->GetRefCount(), 1);
  // The neighbours close up: other moves to slot 0 and the null slot to 1.
  ASSERT_EQ(list->GetCount(), 2);
  EXPECT_EQ(list->Find(other), 0);
  EXPECT_EQ(list->Find(thrice), -1);
  sSimpleObject* slot = list->Get(1);
  EXPECT_EQ(slot, nullptr);
  // The last reference may be the list's own.
  list->Add(thrice);
  // A bare copy of the pointer that holds no reference. Remove drops the last one, so the pointer
  // must not be used afterwards.
  sSimpleObject* last = thrice;
  sRelease(thrice);
  list->Remove(last);
  EXPECT_EQ(Live(), 2);
  sRelease(other);
  sRelease(list);
}

TEST_F(ListTest, FindSkipsNullSlots)
{
  sList* list = sNEW(sList);
  list->Set(nullptr, 3);
  // Null cannot be searched for, even though slots 0 to 3 hold it.
  EXPECT_EQ(list->Find(nullptr), -1);
  sSimpleObject* object = sNEW(sSimpleObject);
  list->Add(object);
  EXPECT_EQ(list->Find(object), 4);
  sRelease(object);
  sRelease(list);
}

TEST_F(ListTest, ClearKeepsTheSlots)
{
  sList* list = sNEW(sList);
  sSimpleObject* object = sNEW(sSimpleObject);
  list->Set(object, 30);
  list->Clear();
  EXPECT_EQ(list->GetCount(), 0);
  // Index 30 had raised the capacity to 30 + 16 = 46, and clearing drops the references but keeps
  // that room.
  EXPECT_EQ(list->GetCapacity(), 46);
  EXPECT_EQ(object->GetRefCount(), 1);
  sRelease(object);
  sRelease(list);
}

TEST_F(ListTest, CopyAppends)
{
  sList* source = sNEW(sList);
  sList* target = sNEW(sList);
  sSimpleObject* a = sNEW(sSimpleObject);
  sSimpleObject* b = sNEW(sSimpleObject);
  source->Add(a);
  source->Add(nullptr);
  target->Add(b);
  target->Copy(source);
  ASSERT_EQ(target->GetCount(), 3);
  EXPECT_EQ(target->Find(b), 0);
  EXPECT_EQ(target->Find(a), 1);
  EXPECT_EQ(a->GetRefCount(), 3);

  // Into itself: the items are appended once.
  target->Copy(target);
  // The old count of 3 must bound the loop; a loop that followed the growing count would never
  // end.
  EXPECT_EQ(target->GetCount(), 6);
  EXPECT_EQ(b->GetRefCount(), 3);
  sRelease(a);
  sRelease(b);
  sRelease(source);
  sRelease(target);
}

// A null slot is written as -1 and read back as a null slot.
TEST_F(ListTest, NullSlotsRoundTrip)
{
  sList* list = sNEW(sList);
  sSimpleObject* object = sNEW(sSimpleObject);
  list->Set(object, 1);
  list->Add(nullptr);
  std::vector<uint32_t> words = WriteWords(list);
  // Header 4, codes 2, then LIST version count and the items.
  ASSERT_GE(words.size(), 12u);
  // The object is number 1 in the stream because the list itself is number 0. Both null slots
  // become -1.
  const std::vector<uint32_t> record = {sClassCode::List, 1, 3, uint32_t(-1), 1, uint32_t(-1)};
  EXPECT_EQ(std::vector<uint32_t>(words.begin() + 6, words.begin() + 12), record);
  sRelease(object);
  sRelease(list);

  auto* read = dynamic_cast<sList*>(ReadWords(words));
  ASSERT_NE(read, nullptr);
  ASSERT_EQ(read->GetCount(), 3);
  sSimpleObject* items[3] = {read->Get(0), read->Get(1), read->Get(2)};
  EXPECT_EQ(items[0], nullptr);
  ASSERT_NE(items[1], nullptr);
  EXPECT_EQ(items[1]->GetClass(), sClassCode::Null);
  EXPECT_EQ(items[2], nullptr);
  // Of the three items only this one is an object, so only it carries a reference to give back.
  sRelease(items[1]);
  sRelease(read);
}

}  // namespace
