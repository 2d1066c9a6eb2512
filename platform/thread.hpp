#pragma once
// One worker thread, an auto-reset event and a re-entrant lock: what the
// sound engine needs to keep its streaming buffer filled beside the main
// thread.

#include <cstdint>

namespace platform {

struct Thread;
struct Event;
struct Lock;

// Runs entry(arg) on a new thread; null when the host refuses.
Thread* StartThread(void (*entry)(void* arg), void* arg);
// Waits at most `ms` milliseconds for the thread to return; true once it has.
bool WaitThread(Thread* thread, uint32_t ms);
// Waits for the thread to return and frees the handle; null is ignored.
void JoinThread(Thread* thread);

// An event that lets exactly one wait through per signal and then resets
// itself; a signal with nobody waiting is kept for the next wait.
Event* CreateEvent();
void SignalEvent(Event* event);
// Waits at most `ms` milliseconds; true when signalled, false on timeout.
bool WaitEvent(Event* event, uint32_t ms);
// Null is ignored.
void DestroyEvent(Event* event);

// A lock that the thread holding it may take again (each Enter needs its
// Leave).
Lock* CreateLock();
void EnterLock(Lock* lock);
void LeaveLock(Lock* lock);
// Null is ignored.
void DestroyLock(Lock* lock);

}  // namespace platform
