// The seeds of the stream reader's fuzz target are made here by the writer.
// With KANDRELL_WRITE_SEEDS=1 the test writes them into fuzz/corpus/; else it
// checks that the committed seeds are what the writer makes now.
#include "base/core/broker.hpp"

#include "base/core/memory.hpp"
#include "base/core/named_object.hpp"
#include "base/core/object_list.hpp"
#include "tests/base/core/broker_fixture.hpp"

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

sNamedObject* Named(const char* text, int32_t value)
{
  sNamedObject* named = sNEW(sNamedObject);
  named->SetName(text);
  named->SetUserValue(value);
  return named;
}

// Each maker returns a new root.
sSimpleObject* OneObject()
{
  return sNEW(sSimpleObject);
}

sSimpleObject* NameRoot()
{
  return Named("a name that takes a few words", 77);
}

sSimpleObject* ListOfNames()
{
  sList* list = sNEW(sList);
  sNamedObject* alpha = Named("alpha", 1);
  sNamedObject* beta = Named("beta", -2);
  list->Add(alpha);
  list->Add(beta);
  list->Add(alpha);
  list->Add(nullptr);
  sRelease(alpha);
  sRelease(beta);
  return list;
}

// A diamond: two lists share a third, which holds a base object.
sSimpleObject* NestedLists()
{
  sList* root = sNEW(sList);
  sList* left = sNEW(sList);
  sList* right = sNEW(sList);
  sList* shared = sNEW(sList);
  sSimpleObject* leaf = sNEW(sSimpleObject);
  shared->Add(leaf);
  shared->Set(nullptr, 2);
  left->Add(shared);
  right->Add(shared);
  right->Add(left);
  root->Add(left);
  root->Add(right);
  sRelease(leaf);
  sRelease(shared);
  sRelease(left);
  sRelease(right);
  return root;
}

struct Seed {
  const char* file;
  sSimpleObject* (*make)();
};
const Seed kSeeds[] = {
    {"one_object", OneObject},
    {"name_root", NameRoot},
    {"list_of_names", ListOfNames},
    {"nested_lists", NestedLists},
};

using StreamSeeds = BrokerTest;

TEST_F(StreamSeeds, CommittedSeedsAreWhatTheWriterMakes)
{
  // The source tree from this file's own path.
  std::string source = __FILE__;
  source.resize(source.rfind("tests/base/core/"));
  const std::string dir = source + "fuzz/corpus/stream_fuzz/";
  const bool write = std::getenv("KANDRELL_WRITE_SEEDS") != nullptr;
  for (const Seed& seed : kSeeds) {
    sSimpleObject* root = seed.make();
    std::vector<uint32_t> words = WriteWords(root);
    sRelease(root);
    ASSERT_FALSE(words.empty()) << seed.file;
    const auto* bytes = reinterpret_cast<const char*>(words.data());
    const std::string path = dir + seed.file;
    if (write) {
      std::ofstream(path, std::ios::binary).write(bytes, std::streamsize(words.size() * 4));
      continue;
    }
    std::ifstream file(path, std::ios::binary);
    std::string committed((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(committed, std::string(bytes, words.size() * 4)) << path << " (KANDRELL_WRITE_SEEDS=1 remakes it)";
  }
}

}  // namespace
