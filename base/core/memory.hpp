#pragma once
// The engine's only heap allocator. Every block carries a small header with
// its size, source file and line, so the bytes in use can be counted and the
// blocks still alive at shutdown listed, with or without a sanitizer.

#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>

// A block of `size` bytes tagged with the caller's file and line, 16-byte
// aligned; null when the heap is exhausted (no message).
void* sAllocMem(size_t size, const char* file, int line);
// Releases a block from sAllocMem; the block must not be null.
void sFreeMem(void* block);
// The size that was asked for when the block was allocated.
size_t sGetMemSize(const void* block);

// Aligned blocks: counted as calls, not as bytes in use.
void* sAllocAligned(size_t size, size_t alignment);
void sFreeAligned(void* block);

struct sMemoryStats {
  int64_t bytesInUse;  // sum of the sizes of the live sAllocMem blocks
  int64_t calls;       // every allocation and release, aligned ones too
  int liveBlocks;      // live sAllocMem blocks
};
sMemoryStats sGetMemoryStats();

// Prints every live block ("file(line) : N bytes") through the debug print;
// returns how many there were. The start-up's deliberate "TestLeak" block is
// always among them in the game.
int sReportLeaks();

// Calls `visit` for every live block, oldest first.
void sForEachLiveBlock(void (*visit)(const char* file, int line, size_t size, void* user), void* user);

#define sALLOC(size) sAllocMem((size), __FILE__, __LINE__)

// Allocates and constructs; the object is constructed only when the
// allocation succeeded, else the result is null.
template <class T, class... Args>
T* sNewTagged(const char* file, int line, Args&&... args)
{
  void* block = sAllocMem(sizeof(T), file, line);
  return block ? new (block) T(std::forward<Args>(args)...) : nullptr;
}
#define sNEW(T, ...) sNewTagged<T>(__FILE__, __LINE__ __VA_OPT__(, ) __VA_ARGS__)

// Destroys and frees an object made with sNEW; null is ignored. This form
// takes a pointer that is no variable (`this`).
template <class T>
void sDelete(T*&& object)
{
  if (!object)
    return;
  void* block;
  if constexpr (std::is_polymorphic_v<T>)
    block = dynamic_cast<void*>(const_cast<std::remove_cv_t<T>*>(object));
  else
    block = const_cast<std::remove_cv_t<T>*>(object);
  object->~T();
  sFreeMem(block);
}

// The same for a variable, which is then nulled, as sRelease does.
template <class T>
void sDelete(T*& object)
{
  sDelete(static_cast<T*>(object));
  object = nullptr;
}
