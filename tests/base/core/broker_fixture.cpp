/*
 * Each test runs between a set-up that installs a recording application and starts the engine's
 * broker, and a tear-down that checks for leftovers, deletes the broker and puts the earlier
 * application back. In between, helpers count live objects and carry object graphs through a
 * stream of words in memory.
 */
#include "tests/base/core/broker_fixture.hpp"

#include "base/core/memory.hpp"
#include "base/core/named_object.hpp"
#include "base/sys/startup.hpp"

void BrokerTest::SetUp()
{
  previousApp_ = sApp;
  sApp = &app;
  ASSERT_EQ(sBrokerInstance, nullptr);
  StartEngine();
  sBrokerInstance->AddClass(sNEW(sNamedObject));
}

void BrokerTest::TearDown()
{
  EXPECT_EQ(Live(), 0) << "objects left behind";
  EXPECT_EQ(sBrokerInstance->MarkedCount(), 0);
  sBrokerInstance->FreeObjects();
  sDelete(sBrokerInstance);
  EXPECT_EQ(sBrokerInstance, nullptr);
  sApp = previousApp_;
}

int BrokerTest::Live() const
{
  return sBrokerInstance->ObjectCount() - sBrokerInstance->ClassCount();
}

std::vector<uint32_t> BrokerTest::WriteWords(sSimpleObject* root)
{
  std::vector<uint32_t> words(4096);
  sWordWriter out(words.data(), words.size() * 4);
  if (!sBrokerInstance->WriteStream(out, root))
    return {};
  words.resize(out.Written() / 4);
  return words;
}

sSimpleObject* BrokerTest::ReadWords(const std::vector<uint32_t>& words, sSimpleObject* root)
{
  sWordReader in(words.data(), words.size() * 4);
  return sBrokerInstance->ReadStream(in, root);
}

int CountOf(const std::string& text, const std::string& part)
{
  int count = 0;
  // The search resumes behind each hit, so overlapping hits count once: "aa" occurs twice in
  // "aaaa".
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
    count++;
  return count;
}
