/*
 * Tests how the broker turns a graph of objects into a stream of words and back. Writing marks
 * each reachable object once and lists the class codes, then writes a record per object in which
 * references are indices into that list. Reading creates the objects by code and then fills them,
 * so shared and circular references survive. Two small test classes are registered beside the
 * built-in ones, and the tests count live and marked objects to show that a failed read leaves
 * nothing behind.
 */
#include "base/core/broker.hpp"

#include "base/core/memory.hpp"
#include "base/core/named_object.hpp"
#include "base/core/object_list.hpp"
#include "base/core/types.hpp"
#include "tests/base/core/broker_fixture.hpp"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

constexpr uint32_t kMagic = 0xDEADBEEF;
constexpr uint32_t kEnd = 0xBADC0DED;
// Codes for the two test classes, which the fixture registers with the broker.
constexpr uint32_t kHolderCode = sMakeCode("TREF");
constexpr uint32_t kPlainCode = sMakeCode("TONE");

// Holds one reference that must be a named object; its Write can be made to
// fail.
class NameHolder : public sSimpleObject {
public:
  // Owns the reference in name; whoever assigns the field hands over one count.
  ~NameHolder() override { sRelease(name); }
  uint32_t GetClass() const override { return kHolderCode; }
  sSimpleObject* New() const override { return sNEW(NameHolder); }
  void Mark() override
  {
    // An index other than -1 means the object is already marked. Stopping here keeps a shared
    // object from being listed twice and ends the walk on a cycle.
    if (GetMarkIndex() != -1)
      return;
    // Marks this object before its child, so the holder gets the lower index and a path leading
    // back to it finds it marked.
    sSimpleObject::Mark();
    if (name)
      name->Mark();
  }
  bool Read(sWordReader& in) override
  {
    // Drops the old name first, so reading into a used object does not lose a reference.
    sRelease(name);
    if (in.Word() != 1)
      return false;
    name = sReadReference<sNamedObject>(in);
    // A reference to an object of another class shows up here as a failed reader.
    return in.Ok();
  }
  bool Write(sWordWriter& out) override
  {
    out.Word(1);
    sWriteReference(out, name);
    // The record is written in full even when failure is requested, so only the return value tells
    // the broker to stop.
    return !failWrite;
  }

  sNamedObject* name = nullptr;
  bool failWrite = false;
};

// A class whose record is one word, for the bare bitmap form.
class OneWord : public sSimpleObject {
public:
  explicit OneWord(uint32_t code) : code_(code) {}
  uint32_t GetClass() const override { return code_; }
  // Passes the code on, so the new object reports the same class as the one it was made from.
  sSimpleObject* New() const override { return sNEW(OneWord, code_); }
  bool Read(sWordReader& in) override
  {
    value = in.Word();
    return in.Ok();
  }
  bool Write(sWordWriter& out) override
  {
    out.Word(value);
    return true;
  }
  uint32_t value = 0;

private:
  uint32_t code_;
};

class StreamTest : public BrokerTest {
protected:
  void SetUp() override
  {
    // The base set-up comes first because the broker is used right after it.
    BrokerTest::SetUp();
    // Reading makes objects by class code, so a class has to be registered before a stream that
    // names it is read.
    sBrokerInstance->AddClass(sNEW(NameHolder));
    sBrokerInstance->AddClass(sNEW(OneWord, kPlainCode));
  }

  // The caller owns the one reference of the returned object.
  static sNamedObject* Named(const char* text, int32_t value = 0)
  {
    sNamedObject* named = sNEW(sNamedObject);
    named->SetName(text);
    named->SetUserValue(value);
    return named;
  }

  // Root list [name "n", holder -> that name]: the fixture of the malformed
  // cases below.
  static std::vector<uint32_t> SmallStream()
  {
    sList* root = sNEW(sList);
    sNamedObject* name = Named("n", 5);
    NameHolder* holder = sNEW(NameHolder);
    holder->name = name;
    // The holder's destructor releases the name, so the plain assignment above needs this second
    // count.
    name->AddRef();
    root->Add(name);
    root->Add(holder);
    sRelease(name);
    sRelease(holder);
    std::vector<uint32_t> words = WriteWords(root);
    sRelease(root);
    return words;
  }
};

TEST_F(StreamTest, SharedAndNestedReferencesRoundTrip)
{
  sList* root = sNEW(sList);
  sList* inner = sNEW(sList);
  sNamedObject* alpha = Named("alpha", 1);
  sNamedObject* beta = Named("beta", -7);
  root->Add(alpha);
  root->Add(inner);
  root->Add(alpha);
  root->Add(nullptr);
  inner->Add(alpha);
  inner->Add(beta);
  // The list now contains itself, which tests that marking ends and that a reference can point to
  // the object being read.
  inner->Add(inner);
  sRelease(alpha);
  sRelease(beta);
  sRelease(inner);

  std::vector<uint32_t> words = WriteWords(root);
  ASSERT_GE(words.size(), 8u);
  // Mark order: the root, then depth first; every object once.
  const std::vector<uint32_t> header = {kMagic, 1, 4, 0, sClassCode::List, sClassCode::Name, sClassCode::List,
                                        sClassCode::Name};
  EXPECT_EQ(std::vector<uint32_t>(words.begin(), words.begin() + 8), header);
  EXPECT_EQ(words.back(), kEnd);
  // Writing must leave the reference counts as they were.
  EXPECT_EQ(root->GetRefCount(), 1);
  // The inner list holds itself: that cycle is broken by hand.
  sList* held = static_cast<sList*>(root->Get(1));
  held->Clear();
  sRelease(held);
  sRelease(root);
  // Nothing may survive from the first graph, or the counts after reading would be wrong.
  ASSERT_EQ(Live(), 0);

  auto* read = dynamic_cast<sList*>(ReadWords(words));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetRefCount(), 1);
  ASSERT_EQ(read->GetCount(), 4);
  sSimpleObject* first = read->Get(0);
  sSimpleObject* second = read->Get(1);
  sSimpleObject* third = read->Get(2);
  EXPECT_EQ(read->Get(3), nullptr);
  // The same pointer, not merely an equal name: sharing was kept.
  EXPECT_EQ(first, third);
  EXPECT_STREQ(first->GetName(), "alpha");
  EXPECT_EQ(static_cast<sNamedObject*>(first)->GetUserValue(), 1);
  auto* nested = dynamic_cast<sList*>(second);
  ASSERT_NE(nested, nullptr);
  ASSERT_EQ(nested->GetCount(), 3);
  EXPECT_EQ(nested->Find(first), 0);
  EXPECT_EQ(nested->Find(nested), 2);
  sSimpleObject* readBeta = nested->Get(1);
  EXPECT_STREQ(readBeta->GetName(), "beta");
  EXPECT_EQ(static_cast<sNamedObject*>(readBeta)->GetUserValue(), -7);
  sRelease(readBeta);
  // alpha: twice in the root, once in the nested list, once here (x2).
  EXPECT_EQ(first->GetRefCount(), 5);
  // The root, alpha, the nested list and beta.
  EXPECT_EQ(Live(), 4);

  // Writing what was read gives the same words.
  EXPECT_EQ(WriteWords(read), words);

  // Each Get above added a reference. first and third are the same object and give back one each.
  first->Release();
  second->Release();
  third->Release();
  sRelease(read);
  // The nested list still holds itself, and with it alpha and beta; only the
  // harness reset frees them.
  EXPECT_EQ(Live(), 3);
  // Reference counts cannot free a list that holds itself, so the broker has to.
  sBrokerInstance->FreeObjects();
}

TEST_F(StreamTest, ReadsIntoAGivenRoot)
{
  std::vector<uint32_t> words = SmallStream();
  sList* root = sNEW(sList);
  sSimpleObject* old = sNEW(sSimpleObject);
  root->Add(old);
  // The given root is filled and returned without an extra reference. Its old content is replaced:
  // old falls back to the count held here.
  EXPECT_EQ(ReadWords(words, root), root);
  EXPECT_EQ(root->GetRefCount(), 1);
  EXPECT_EQ(root->GetCount(), 2);
  EXPECT_EQ(old->GetRefCount(), 1);
  old->Release();

  // A root of another class is refused and keeps its count.
  sNamedObject* other = Named("other");
  // The stream's root is a list, so a named object is refused before anything is read into it.
  EXPECT_EQ(ReadWords(words, other), nullptr);
  EXPECT_EQ(other->GetRefCount(), 1);
  EXPECT_STREQ(other->GetName(), "other");
  sRelease(other);
  sRelease(root);
}

TEST_F(StreamTest, EmptyStreamsGiveNothing)
{
  // Both an absence of data and a stream of zero objects give null without a message, so null
  // alone does not mean a damaged stream.
  EXPECT_EQ(ReadWords({}), nullptr);
  EXPECT_EQ(ReadWords({kMagic, 1, 0, 0, kEnd}), nullptr);
  EXPECT_EQ(app.printed, "");
}

TEST_F(StreamTest, SmallestStreamIsOneBaseObject)
{
  sSimpleObject* object = sNEW(sSimpleObject);
  // The class code appears twice, once in the code list and once at the head of the record. The
  // base object's record is the single word 1.
  const std::vector<uint32_t> expected = {kMagic, 1, 1, 0, sClassCode::Null, sClassCode::Null, 1, kEnd};
  EXPECT_EQ(WriteWords(object), expected);
  sRelease(object);
  object = ReadWords(expected);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->GetClass(), sClassCode::Null);
  sRelease(object);
}

// Each case changes one word of SmallStream (words: 0 magic, 1 version,
// 2 count, 3 zero, 4-6 codes, 7 LIST, 8 version, 9 count, 10-11 items,
// 12 NAME, 13 version, 14 user value, 15 name, 16 TREF, 17 version,
// 18 reference, 19 end).
TEST_F(StreamTest, MalformedStreamsFailAndLeaveNothing)
{
  struct Case {
    const char* what;
    int word;
    uint32_t value;
    // Null where the case makes no demand on the printed text.
    const char* message;
  };
  // The stream has three objects, so 0 to 2 are the valid references and 3 is the first beyond
  // them. Only -1 stands for null, which makes -2 an error. A count of 9 would need 9 codes and 9
  // record heads, 18 words, while 16 follow the header.
  const Case cases[] = {
      {"bad magic", 0, 0xDEADBEEE, nullptr},
      {"version 2", 1, 2, nullptr},
      {"count above the mark list", 2, 0x8001, nullptr},
      {"count above the words there", 2, 9, nullptr},
      {"count of -1", 2, 0xFFFFFFFF, nullptr},
      {"repeated code differs", 7, sClassCode::Name, "broker type error"},
      {"list record version 2", 8, 2, "broker read error"},
      {"list count above the words there", 9, 1000, "broker read error"},
      {"list count of -1", 9, 0xFFFFFFFF, "broker read error"},
      {"reference past the end", 10, 3, "broker read error"},
      {"reference of -2", 11, 0xFFFFFFFE, "broker read error"},
      {"name record version 2", 13, 2, "broker read error"},
      {"unterminated name", 15, sMakeCode("abcd"), nullptr},
      {"reference of the wrong class", 18, 0, "broker read error"},
      {"reference out of range", 18, 7, "broker read error"},
      {"bad end word", 19, 0, nullptr},
  };
  const std::vector<uint32_t> good = SmallStream();
  // The cases address words by position. If the layout changes, these two checks stop the test
  // before it alters the wrong words.
  ASSERT_EQ(good.size(), 20u);
  ASSERT_EQ(good[15], 'n');
  for (const Case& c : cases) {
    // Starts from a fresh copy, so each case has exactly one changed word.
    std::vector<uint32_t> words = good;
    words[size_t(c.word)] = c.value;
    app.printed.clear();
    EXPECT_EQ(ReadWords(words), nullptr) << c.what;
    // Objects created before the error must be gone, and the mark list must be empty for the next
    // read.
    EXPECT_EQ(Live(), 0) << c.what;
    EXPECT_EQ(sBrokerInstance->MarkedCount(), 0) << c.what;
    if (c.message) {
      EXPECT_NE(app.printed.find(c.message), std::string::npos) << c.what;
    }
  }
}

TEST_F(StreamTest, TruncatedStreamsFail)
{
  const std::vector<uint32_t> good = SmallStream();
  const auto* bytes = reinterpret_cast<const uint8_t*>(good.data());
  // Tries each length from 0 to 79 bytes of the 80, including cuts in the middle of a word.
  for (size_t size = 0; size < good.size() * 4; size++) {
    // The copy ends at the cut, so the rest of the good stream is not lying behind it to be read
    // by mistake.
    std::vector<uint8_t> cut(bytes, bytes + size);
    sWordReader in(cut.data(), cut.size());
    EXPECT_EQ(sBrokerInstance->ReadStream(in), nullptr) << size;
    EXPECT_EQ(Live(), 0) << size;
  }
}

TEST_F(StreamTest, UnknownClassIsFatal)
{
  std::vector<uint32_t> words = SmallStream();
  // Word 5 is the code of the second object, so the root already exists when the unknown class is
  // met.
  words[5] = sMakeCode("ABCD");
  EXPECT_FATAL(ReadWords(words), "sBroker: Class");
  // The harness reset releases what the unwound read made.
  sBrokerInstance->FreeObjects();
  EXPECT_EQ(Live(), 0);
}

TEST_F(StreamTest, FailedReadFreesCycles)
{
  sList* root = sNEW(sList);
  sList* inner = sNEW(sList);
  root->Add(inner);
  inner->Add(root);
  std::vector<uint32_t> words = WriteWords(root);
  // The words are already taken, so the cycle can be opened here; otherwise the two lists would
  // keep each other alive.
  inner->Clear();
  sRelease(inner);
  sRelease(root);
  ASSERT_EQ(Live(), 0);

  // The end word comes after all records, so the failure strikes when both lists already refer to
  // each other. Releasing the root alone would not free them.
  words.back() = 0;
  EXPECT_EQ(ReadWords(words), nullptr);
  EXPECT_EQ(Live(), 0);
}

TEST_F(StreamTest, WritingNeedsRoom)
{
  sList* root = sNEW(sList);
  sNamedObject* name = Named("room");
  root->Add(name);
  root->Add(name);
  std::vector<uint32_t> full = WriteWords(root);
  // One word more than the stream needs, filled with a pattern that shows a write beyond the given
  // size.
  std::vector<uint32_t> buffer(full.size() + 1, 0x55555555);
  for (size_t size = 0; size < full.size() * 4; size++) {
    sWordWriter out(buffer.data(), size);
    EXPECT_FALSE(sBrokerInstance->WriteStream(out, root)) << size;
    EXPECT_EQ(buffer[full.size()], 0x55555555u);
    // A write that fails half way must also clear the marks, or the next attempt would take
    // objects for already listed.
    EXPECT_EQ(sBrokerInstance->MarkedCount(), 0);
  }
  sWordWriter out(buffer.data(), full.size() * 4);
  EXPECT_TRUE(sBrokerInstance->WriteStream(out, root));
  // One reference here and two in the list, so none of the failed attempts left one behind.
  EXPECT_EQ(name->GetRefCount(), 3);
  sRelease(name);
  sRelease(root);
}

TEST_F(StreamTest, FailedRecordStopsTheWrite)
{
  NameHolder* holder = sNEW(NameHolder);
  // The holder takes over the only reference, so no release of the name follows.
  holder->name = Named("held");
  holder->failWrite = true;
  // The helper returns no words when the write fails.
  EXPECT_TRUE(WriteWords(holder).empty());
  EXPECT_EQ(holder->name->GetRefCount(), 1);
  sRelease(holder);
}

TEST_F(StreamTest, BareRecordFormReadsTheRegisteredClass)
{
  // 'BMAP' is the engine's bitmap: a version-1 record of one ARGB8888 pixel.
  const uint32_t bitmap = sClassCode::Bitmap;
  // There is no header, object count or end word: the class code comes first and its record
  // follows directly.
  const std::vector<uint32_t> words = {bitmap, 1, 0, 1, 1, 4, 5, 0, 0xFF102030};
  sSimpleObject* read = ReadWords(words);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetClass(), bitmap);
  EXPECT_EQ(read->GetRefCount(), 1);
  // A code without a record behind it gives null.
  EXPECT_EQ(ReadWords({bitmap}), nullptr);

  // Into a given root of that class; a root of another class is refused.
  EXPECT_EQ(ReadWords(words, read), read);
  // Passing the root in and getting it back adds no reference, so a single release at the end is
  // enough.
  EXPECT_EQ(read->GetRefCount(), 1);
  sNamedObject* other = Named("other");
  EXPECT_EQ(ReadWords(words, other), nullptr);
  sRelease(other);
  sRelease(read);
}

TEST_F(StreamTest, SaveFileWritesTheStream)
{
  const std::string dir = TestTempDir("stream_save");
  const std::string path = dir + "/list.scl";
  sList* root = sNEW(sList);
  sNamedObject* name = Named("saved", 3);
  root->Add(name);
  std::vector<uint32_t> words = WriteWords(root);

  EXPECT_TRUE(sBrokerInstance->SaveFile(path.c_str(), root, 4096));
  std::ifstream file(path, std::ios::binary);
  // The extra parentheses keep this from being parsed as a function declaration.
  std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  ASSERT_EQ(bytes.size(), words.size() * 4);
  EXPECT_EQ(std::memcmp(bytes.data(), words.data(), bytes.size()), 0);

  // Too small a buffer or a failed record: false, and no file.
  const std::string small = dir + "/small.scl";
  // The last argument is the buffer size in bytes; one byte less than the stream needs must
  // already fail.
  EXPECT_FALSE(sBrokerInstance->SaveFile(small.c_str(), root, int(words.size() * 4) - 1));
  EXPECT_FALSE(std::filesystem::exists(small));
  NameHolder* holder = sNEW(NameHolder);
  // The record itself would fit into the buffer here, so the failure comes only from the object's
  // own result.
  holder->failWrite = true;
  const std::string failed = dir + "/failed.scl";
  EXPECT_FALSE(sBrokerInstance->SaveFile(failed.c_str(), holder, 4096));
  EXPECT_FALSE(std::filesystem::exists(failed));
  sRelease(holder);
  sRelease(name);
  sRelease(root);
}

TEST_F(StreamTest, MissingFileLoadsNothing)
{
  // A missing file is an ordinary null result, not a fatal error.
  EXPECT_EQ(sBrokerInstance->LoadFile("no/such/file.scl"), nullptr);
  EXPECT_EQ(Live(), 0);
}

}  // namespace
