// The content tool's worker processes: blocks come back in item order
// whatever the number of workers, large blocks pass whole, and a worker's
// fatal error is the caller's.
#include "base/core/debug.hpp"
#include "tests/support/harness.hpp"
#include "tools/content/worker_processes.hpp"

namespace {

int gMade = 0;  // items made by this process

// Item i: i + 1 bytes of value i, then how many items this process had made.
std::vector<uint8_t> MakeBlock(int item)
{
  std::vector<uint8_t> block(size_t(item) + 1, uint8_t(item));
  block.push_back(uint8_t(gMade++));
  return block;
}

TEST(WorkerProcesses, BlocksComeBackInItemOrder)
{
  struct Case {
    int count, workers;
  };
  for (const Case c : {Case{0, 2}, Case{1, 1}, Case{10, 3}, Case{5, 8}}) {
    SCOPED_TRACE(testing::Message() << c.count << " items, " << c.workers << " workers");
    const auto blocks = MakeInWorkers(c.count, c.workers, "test", MakeBlock);
    ASSERT_EQ(blocks.size(), size_t(c.count));
    for (int item = 0; item < c.count; item++) {
      ASSERT_EQ(blocks[size_t(item)].size(), size_t(item) + 2);
      EXPECT_EQ(blocks[size_t(item)][0], item);
      // A worker makes every workers-th item, one after another.
      EXPECT_EQ(blocks[size_t(item)].back(), item / c.workers);
    }
  }
  EXPECT_EQ(gMade, 0) << "the items are made in the workers";
}

TEST(WorkerProcesses, LargeBlocksPassWhole)
{
  const auto blocks = MakeInWorkers(4, 2, "test", [](int item) {
    return std::vector<uint8_t>(size_t(1) << 20, uint8_t(item + 1));
  });
  for (int item = 0; item < 4; item++)
    EXPECT_EQ(blocks[size_t(item)], std::vector<uint8_t>(size_t(1) << 20, uint8_t(item + 1)));
}

TEST(WorkerProcesses, AWorkersFatalErrorIsFatal)
{
  EXPECT_FATAL(MakeInWorkers(3, 2, "probe",
                             [](int item) {
                               if (item == 2)
                                 sFatal("item %d cannot be made\n", item);
                               return std::vector<uint8_t>{1};
                             }),
               "a probe worker failed");
}

}  // namespace
