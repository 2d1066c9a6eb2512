/*
 * Class lookup, reference counts, the live-object table and the marked list are driven through
 * sBrokerInstance, mostly on the fixture's fresh broker. Objects enter the live table when made
 * and leave it at their last Release, so a test must give back what it took or the fixture's
 * tear-down reports it. The shutdown test works without the fixture, as it deletes a broker while
 * objects are still alive.
 */
#include "base/core/broker.hpp"

#include "base/core/memory.hpp"
#include "base/core/named_object.hpp"
#include "base/core/object_list.hpp"
#include "base/core/types.hpp"
#include "tests/base/core/broker_fixture.hpp"

namespace {

TEST_F(BrokerTest, ClassesAreFoundInRegistrationOrder)
{
  sSimpleObject* first = sBrokerInstance->FindClass(sClassCode::List);
  // A second prototype of the same class is accepted, but lookup keeps returning the one
  // registered first.
  sBrokerInstance->AddClass(sNEW(sList));
  EXPECT_EQ(sBrokerInstance->FindClass(sClassCode::List), first);
  EXPECT_EQ(sBrokerInstance->FindClass(sClassCode::Null)->GetClass(), sClassCode::Null);

  sSimpleObject* made = sBrokerInstance->NewObject(sClassCode::Name);
  EXPECT_EQ(made->GetClass(), sClassCode::Name);
  EXPECT_EQ(made->GetRefCount(), 1);
  EXPECT_EQ(Live(), 1);
  sRelease(made);
  EXPECT_EQ(made, nullptr);
}

TEST_F(BrokerTest, UnknownClassIsFatal)
{
  EXPECT_FATAL(sBrokerInstance->FindClass(sMakeCode("ABCD")), "sBroker: Class");
  EXPECT_FATAL(sBrokerInstance->NewObject(sMakeCode("ABCD")), " not found");
}

TEST_F(BrokerTest, SixtyFifthClassIsFatal)
{
  while (sBrokerInstance->ClassCount() < sBroker::kMaxClasses)
    sBrokerInstance->AddClass(sNEW(sSimpleObject));
  sSimpleObject* extra = sNEW(sSimpleObject);
  EXPECT_FATAL(sBrokerInstance->AddClass(extra), "sBroker: too many Classes");
  // The refused prototype was not taken over by the broker, so the test still has to release it.
  extra->Release();
}

TEST_F(BrokerTest, RemovalFillsTheHoleFromTheEnd)
{
  int base = sBrokerInstance->ObjectCount();
  sSimpleObject* a = sNEW(sSimpleObject);
  sSimpleObject* b = sNEW(sSimpleObject);
  sSimpleObject* c = sNEW(sSimpleObject);
  EXPECT_EQ(sBrokerInstance->ObjectAt(base), a);
  a->Release();
  EXPECT_EQ(sBrokerInstance->ObjectCount(), base + 2);
  // The last entry moves into the freed slot: a, b, c becomes c, b. Indices are therefore not
  // stable across a Release.
  EXPECT_EQ(sBrokerInstance->ObjectAt(base), c);
  EXPECT_EQ(sBrokerInstance->ObjectAt(base + 1), b);
  b->Release();
  c->Release();
}

TEST_F(BrokerTest, RemovingTwiceIsFatal)
{
  sSimpleObject* object = sNEW(sSimpleObject);
  sBrokerInstance->RemObject(object);
  EXPECT_FATAL(sBrokerInstance->RemObject(object), "already freed");
  // Puts the entry back, so that the final Release finds the object in the table again.
  sBrokerInstance->AddObject(object);
  object->Release();
}

TEST_F(BrokerTest, LiveTableOverflowIsFatal)
{
  sSimpleObject* object = sNEW(sSimpleObject);
  int added = 0;
  while (sBrokerInstance->ObjectCount() < sBroker::kMaxObjects) {
    // One object entered many times fills the table without allocating thousands. Each extra entry
    // is taken out again below, which leaves just the one made at construction for the Release.
    sBrokerInstance->AddObject(object);
    added++;
  }
  EXPECT_FATAL(sBrokerInstance->AddObject(object), "sBroker: too many Objects");
  while (added-- > 0)
    sBrokerInstance->RemObject(object);
  object->Release();
}

TEST_F(BrokerTest, LastReleaseDestroys)
{
  sNamedObject* object = sNEW(sNamedObject);
  object->AddRef();
  EXPECT_EQ(object->GetRefCount(), 2);
  object->Release();
  EXPECT_EQ(Live(), 1);
  sRelease(object);
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(Live(), 0);
  sRelease(object);
}

TEST_F(BrokerTest, MarkedIndicesAreChecked)
{
  sWordReader in;
  // Index -1 means "no object": it gives null and leaves the reader good, while any other index
  // outside the list also marks the reader as failed.
  EXPECT_EQ(sBrokerInstance->GetMarked(-1, in), nullptr);
  EXPECT_TRUE(in.Ok());
  EXPECT_EQ(sBrokerInstance->GetMarked(0, in), nullptr);
  EXPECT_TRUE(in.Failed());

  sSimpleObject* object = sNEW(sSimpleObject);
  EXPECT_EQ(sBrokerInstance->AddMarked(object), 0);
  EXPECT_EQ(object->GetRefCount(), 2);
  sWordReader again;
  EXPECT_EQ(sBrokerInstance->GetMarked(0, again), object);
  EXPECT_EQ(object->GetRefCount(), 3);
  EXPECT_EQ(sBrokerInstance->GetMarked(1, again), nullptr);
  EXPECT_EQ(sBrokerInstance->GetMarked(-2, again), nullptr);
  EXPECT_TRUE(again.Failed());
  // The count of 3 is the test's own reference, the marked list's and the one GetMarked handed
  // out. Two are released here; FreeObjects drops the list's.
  object->Release();
  object->Release();
  sBrokerInstance->FreeObjects();
  EXPECT_EQ(sBrokerInstance->MarkedCount(), 0);
}

// A line starts before every sixteenth entry; the dump ends with a line feed.
TEST_F(BrokerTest, DumpStartsALineEverySixteenObjects)
{
  struct Case {
    int objects;
    int lineFeeds;
  };
  const Case cases[] = {{3, 2}, {16, 2}, {17, 3}, {32, 3}, {33, 4}};
  for (const Case& c : cases) {
    std::vector<sSimpleObject*> made;
    // Prototypes sit in the table too, so this only tops it up to the wanted total. With 17
    // entries, lines start before entries 0 and 16, and the closing line feed makes three.
    while (sBrokerInstance->ObjectCount() < c.objects)
      made.push_back(sNEW(sSimpleObject));
    app.printed.clear();
    sBrokerInstance->Dump(true);
    EXPECT_EQ(CountOf(app.printed, "\n"), c.lineFeeds) << c.objects;
    app.printed.clear();
    sBrokerInstance->Dump(false);
    EXPECT_EQ(CountOf(app.printed, "\n"), 1);
    for (sSimpleObject* object : made)
      object->Release();
  }
}

TEST(BrokerShutdown, ListsEveryObjectStillAlive)
{
  RecordingApp app;
  sApplication* previous = sApp;
  sApp = &app;
  int blocks = sGetMemoryStats().liveBlocks;

  sBrokerInstance = sNEW(sBroker);
  sBrokerInstance->AddClass(sNEW(sList));
  sSimpleObject* plain = sNEW(sSimpleObject);
  sNamedObject* named = sNEW(sNamedObject);
  named->SetName("forgotten");
  named->AddRef();
  sDelete(sBrokerInstance);
  EXPECT_EQ(sBrokerInstance, nullptr);
  EXPECT_EQ(CountOf(app.printed, "sBroker: unreleased objects:\n"), 1);
  // One heading and one line for each of the two objects; the prototype is not listed. The extra
  // reference on the named object adds no line, and its count stays 2 because the broker only
  // reports.
  EXPECT_EQ(CountOf(app.printed, "sBroker: "), 3);
  EXPECT_EQ(named->GetRefCount(), 2);

  // Objects that outlive the broker can still be freed.
  plain->Release();
  named->Release();
  named->Release();
  EXPECT_EQ(sGetMemoryStats().liveBlocks, blocks);

  app.printed.clear();
  sBrokerInstance = sNEW(sBroker);
  sDelete(sBrokerInstance);
  EXPECT_EQ(app.printed, "");
  sApp = previous;
}

}  // namespace
