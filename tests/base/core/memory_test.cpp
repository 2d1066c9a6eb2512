/*
 * Checks the allocator's counters, alignment, failure result, deletion through a base class and
 * leak report. Other blocks may be live while the tests run, so they compare statistics taken
 * before and after instead of absolute numbers.
 */
#include "base/core/memory.hpp"

#include "base/sys/application.hpp"
#include "tests/support/harness.hpp"

#include <cstdint>
#include <string>

namespace {

TEST(Memory, CountersMoveByTheRequestedSizeAndOneCall)
{
  // Size 0 is a valid request: it returns a real block that counts as live and must be freed.
  for (size_t size : {size_t(0), size_t(1), size_t(17), size_t(4096), size_t(100000)}) {
    sMemoryStats before = sGetMemoryStats();
    void* block = sAllocMem(size, "memory_test.cpp", 1);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u);
    EXPECT_EQ(sGetMemSize(block), size);
    sMemoryStats held = sGetMemoryStats();
    EXPECT_EQ(held.bytesInUse - before.bytesInUse, int64_t(size));
    EXPECT_EQ(held.calls - before.calls, 1);
    EXPECT_EQ(held.liveBlocks - before.liveBlocks, 1);
    sFreeMem(block);
    sMemoryStats after = sGetMemoryStats();
    EXPECT_EQ(after.bytesInUse, before.bytesInUse);
    // Allocation and release each count as one call, and the counter never goes back.
    EXPECT_EQ(after.calls - before.calls, 2);
    EXPECT_EQ(after.liveBlocks, before.liveBlocks);
  }
}

TEST(Memory, AlignedBlocksCountOnlyCalls)
{
  for (size_t alignment : {size_t(16), size_t(64), size_t(4096)}) {
    sMemoryStats before = sGetMemoryStats();
    void* block = sAllocAligned(100, alignment);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % alignment, 0u);
    sMemoryStats held = sGetMemoryStats();
    EXPECT_EQ(held.calls - before.calls, 1);
    // Aligned blocks stay out of the byte and block counts, and they are paired with sFreeAligned.
    EXPECT_EQ(held.bytesInUse, before.bytesInUse);
    EXPECT_EQ(held.liveBlocks, before.liveBlocks);
    sFreeAligned(block);
    sMemoryStats after = sGetMemoryStats();
    EXPECT_EQ(after.calls - before.calls, 2);
    EXPECT_EQ(after.bytesInUse, before.bytesInUse);
  }
}

TEST(Memory, ImpossibleSizeGivesNullAndCountsNothing)
{
  sMemoryStats before = sGetMemoryStats();
  EXPECT_EQ(sAllocMem(SIZE_MAX, "memory_test.cpp", 2), nullptr);
  // Adding 16 bytes to this size would wrap round to 7, so a request this large must be refused
  // before such a sum is used.
  EXPECT_EQ(sAllocMem(SIZE_MAX - 8, "memory_test.cpp", 3), nullptr);
  sMemoryStats after = sGetMemoryStats();
  EXPECT_EQ(after.bytesInUse, before.bytesInUse);
  EXPECT_EQ(after.liveBlocks, before.liveBlocks);
}

// An object deleted through its second base still frees the block it was
// allocated in, and the variable that held it is nulled.
struct First {
  virtual ~First() = default;
  int a = 1;
};
// The virtual destructor lets a delete through this base destroy the whole object.
struct Second {
  virtual ~Second() = default;
  int b = 2;
};
struct Both : First, Second {
  explicit Both(int c) : c(c) {}
  int c;
};

TEST(Memory, DeleteThroughASecondBaseFreesTheBlock)
{
  sMemoryStats before = sGetMemoryStats();
  Both* both = sNEW(Both, 5);
  ASSERT_NE(both, nullptr);
  EXPECT_EQ(both->c, 5);
  Second* second = both;
  // Second lies behind First inside the object, so the pointers differ. Were they equal, the test
  // would prove nothing.
  ASSERT_NE(static_cast<void*>(second), static_cast<void*>(both));
  sDelete(second);
  EXPECT_EQ(second, nullptr) << "the variable is nulled";
  EXPECT_EQ(sGetMemoryStats().bytesInUse, before.bytesInUse);
  EXPECT_EQ(sGetMemoryStats().liveBlocks, before.liveBlocks);
}

// Collects the report text in memory by standing in for the global application object.
class LeakRecorder : public sApplication {
public:
  void DebugPrint(const char* text) override { printed += text; }
  std::string printed;
};

TEST(Memory, LeakReportListsLiveBlocksWithFileAndLine)
{
  LeakRecorder recorder;
  sApplication* saved = sApp;
  sApp = &recorder;
  void* older = sAllocMem(24, "leak_probe.cpp", 77);
  void* newer = sAllocMem(5, "other_probe.cpp", 3);
  int count = sReportLeaks();
  // Restored before the first assertion, so a failed check cannot leave the global pointing at a
  // dead local.
  sApp = saved;
  sFreeMem(newer);
  sFreeMem(older);

  // Other live blocks may be listed as well, hence "at least".
  EXPECT_GE(count, 2);
  size_t first = recorder.printed.find("leak_probe.cpp(77) : 24 bytes\n");
  size_t second = recorder.printed.find("other_probe.cpp(3) : 5 bytes\n");
  // Searching backwards from position 0 tests that the text begins with this line.
  EXPECT_EQ(recorder.printed.rfind("Detected memory leaks!\n", 0), 0u) << recorder.printed;
  ASSERT_NE(first, std::string::npos) << recorder.printed;
  ASSERT_NE(second, std::string::npos) << recorder.printed;
  EXPECT_LT(first, second);  // oldest first
}

}  // namespace
