// The thread, event and lock over the C++ standard library.
#include "platform/thread.hpp"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>
#include <thread>

namespace platform {

// Thread, event and lock handles over the standard library, each allocated here and freed by its
// own call. A thread sets `done` under its mutex when its entry returns; WaitThread watches that
// flag, and only JoinThread frees the handle.
struct Thread {
  std::thread worker;
  std::mutex mutex;
  std::condition_variable ended;
  bool done = false;
};

struct Event {
  std::mutex mutex;
  std::condition_variable changed;
  bool signalled = false;
};

struct Lock {
  std::recursive_mutex mutex;
};

Thread* StartThread(void (*entry)(void* arg), void* arg)
{
  Thread* thread = new (std::nothrow) Thread;
  if (!thread)
    return nullptr;
  try {
    // The worker uses `thread` until its last statement, so the object may be deleted only after
    // the join.
    thread->worker = std::thread([thread, entry, arg] {
      entry(arg);
      std::lock_guard<std::mutex> hold(thread->mutex);
      thread->done = true;
      thread->ended.notify_all();
    });
  } catch (const std::system_error&) {
    delete thread;
    return nullptr;
  }
  return thread;
}

bool WaitThread(Thread* thread, uint32_t ms)
{
  std::unique_lock<std::mutex> hold(thread->mutex);
  // The flag also covers a thread that ended before the wait; 0 ms just polls.
  return thread->ended.wait_for(hold, std::chrono::milliseconds(ms), [thread] { return thread->done; });
}

void JoinThread(Thread* thread)
{
  if (!thread)
    return;
  thread->worker.join();
  delete thread;
}

Event* CreateEvent()
{
  return new (std::nothrow) Event;
}

void SignalEvent(Event* event)
{
  std::lock_guard<std::mutex> hold(event->mutex);
  event->signalled = true;
  event->changed.notify_one();
}

bool WaitEvent(Event* event, uint32_t ms)
{
  std::unique_lock<std::mutex> hold(event->mutex);
  if (!event->changed.wait_for(hold, std::chrono::milliseconds(ms), [event] { return event->signalled; }))
    return false;
  // A successful wait consumes the signal, and several signals before it count as one.
  event->signalled = false;
  return true;
}

void DestroyEvent(Event* event)
{
  delete event;
}

Lock* CreateLock()
{
  return new (std::nothrow) Lock;
}

void EnterLock(Lock* lock)
{
  // The owning thread may enter again, but must leave as often as it entered.
  lock->mutex.lock();
}

void LeaveLock(Lock* lock)
{
  lock->mutex.unlock();
}

void DestroyLock(Lock* lock)
{
  delete lock;
}

}  // namespace platform
