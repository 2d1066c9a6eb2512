#pragma once
// The sound engine: sample slots, voices, banks, music streams and the
// sound thread.

class sSoundEngine {
public:
  // Opens the sound device and starts the sound thread; without a device
  // every sound call does nothing.
  void Start();
  // Stops the sound thread and releases the device.
  void Kill();
  // Stops every voice and stream (between flow states).
  void Reset();
};

extern sSoundEngine* sSound;
