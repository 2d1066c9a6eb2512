/*
 * Puts a header in front of each malloc block and links the headers into one list, from which the
 * statistics and the leak report are drawn. One mutex guards the list and the counters, and
 * callers get the address just behind the header. Aligned blocks carry no header and stay out of
 * the list, so they must go back through sFreeAligned, not sFreeMem.
 */
#include "base/core/memory.hpp"

#include "base/core/debug.hpp"
#include "base/core/types.hpp"

#include <cstdlib>
#include <mutex>

namespace {

// Header in front of every block; its size keeps the payload 16-byte aligned.
struct alignas(16) BlockHeader {
  BlockHeader* prev;
  BlockHeader* next;
  size_t size;
  // Only the pointer is kept, so the string must outlive the block, as a __FILE__ literal does.
  const char* file;
  int line;
  uint32_t magic;
};
static_assert(sizeof(BlockHeader) % 16 == 0);

constexpr uint32_t kLiveMagic = 0x4B4D454D;  // marks a live block
constexpr uint32_t kFreeMagic = 0x44454144;  // marks a released block

// The live blocks, oldest first. The list keeps every live block reachable,
// so a leak checker sees the deliberate start-up leak as held, not lost.
std::mutex gLock;
BlockHeader* gFirst = nullptr;
BlockHeader* gLast = nullptr;
int64_t gBytesInUse = 0;
int64_t gCalls = 0;
int gLiveBlocks = 0;

BlockHeader* HeaderOf(const void* block)
{
  // The header ends where the payload begins, so one header back from the payload is its start.
  auto* header = reinterpret_cast<BlockHeader*>(const_cast<char*>(static_cast<const char*>(block))) - 1;
  sVERIFYMSG(header->magic == kLiveMagic, "block not from sAllocMem or released twice");
  return header;
}

}  // namespace

void* sAllocMem(size_t size, const char* file, int line)
{
  // Without this check the sum below could wrap, and malloc would return a block too small for its
  // size.
  if (size > SIZE_MAX - sizeof(BlockHeader))
    return nullptr;
  auto* header = static_cast<BlockHeader*>(std::malloc(sizeof(BlockHeader) + size));
  if (!header)
    return nullptr;
  header->size = size;
  header->file = file;
  header->line = line;
  header->magic = kLiveMagic;
  header->next = nullptr;
  std::lock_guard<std::mutex> guard(gLock);
  header->prev = gLast;
  if (gLast)
    gLast->next = header;
  else
    gFirst = header;
  gLast = header;
  gBytesInUse += int64_t(size);
  gCalls++;
  gLiveBlocks++;
  return header + 1;
}

void sFreeMem(void* block)
{
  sVERIFY(block);
  BlockHeader* header = HeaderOf(block);
  {
    // A block without a neighbour on one side is an end of the list, so gFirst or gLast is updated
    // instead.
    std::lock_guard<std::mutex> guard(gLock);
    (header->prev ? header->prev->next : gFirst) = header->next;
    (header->next ? header->next->prev : gLast) = header->prev;
    gBytesInUse -= int64_t(header->size);
    gCalls++;
    gLiveBlocks--;
  }
  header->magic = kFreeMagic;
  std::free(header);
}

size_t sGetMemSize(const void* block)
{
  return HeaderOf(block)->size;
}

void* sAllocAligned(size_t size, size_t alignment)
{
  // posix_memalign refuses alignments below the pointer size; with 8-byte pointers, 4 becomes 8. A
  // power of two remains the caller's duty.
  if (alignment < sizeof(void*))
    alignment = sizeof(void*);
  void* block = nullptr;
  if (posix_memalign(&block, alignment, size ? size : 1) != 0)
    return nullptr;
  std::lock_guard<std::mutex> guard(gLock);
  gCalls++;
  return block;
}

void sFreeAligned(void* block)
{
  {
    std::lock_guard<std::mutex> guard(gLock);
    gCalls++;
  }
  std::free(block);
}

sMemoryStats sGetMemoryStats()
{
  std::lock_guard<std::mutex> guard(gLock);
  return {gBytesInUse, gCalls, gLiveBlocks};
}

void sForEachLiveBlock(void (*visit)(const char* file, int line, size_t size, void* user), void* user)
{
  // The lock is held during the visits, so a visitor that allocates or frees here would block on
  // it.
  std::lock_guard<std::mutex> guard(gLock);
  for (BlockHeader* header = gFirst; header; header = header->next)
    visit(header->file, header->line, header->size, user);
}

int sReportLeaks()
{
  struct Report {
    int count = 0;
    char lines[64][128];
  } report;
  // Collect under the lock, print after it: the debug print may allocate.
  sForEachLiveBlock(
      [](const char* file, int line, size_t size, void* user) {
        auto* r = static_cast<Report*>(user);
        if (r->count < sCountOf(r->lines))
          sSPrintF(r->lines[r->count], 128, "%s(%d) : %d bytes\n", file ? file : "?", line, int(size));
        // Counting goes on when the lines are full: 70 live blocks give 64 lines and "... and 6
        // more".
        r->count++;
      },
      &report);
  if (report.count == 0)
    return 0;
  sDPrintF("Detected memory leaks!\n");
  for (int i = 0; i < report.count && i < sCountOf(report.lines); i++)
    sDPrintF("%s", report.lines[i]);
  if (report.count > sCountOf(report.lines))
    sDPrintF("... and %d more\n", report.count - sCountOf(report.lines));
  return report.count;
}
