#pragma once
// A graphics adapter and device that pass every call to the real ones and
// note the calls that matter to the engine's order, and that can refuse
// device creation, resets and formats, so that the engine's retry ladders
// and fallbacks run.

#include "platform/gpu.hpp"

#include <functional>
#include <string>
#include <vector>

struct RecordingPlan {
  std::vector<std::string> log;
  // Returns a failure to refuse a creation or reset at that size.
  std::function<platform::gpu::Result(uint32_t width, uint32_t height)> createFault;
  std::function<platform::gpu::Result(uint32_t width, uint32_t height)> resetFault;
  // True to refuse a format for a use.
  std::function<bool(platform::gpu::Format format, uint32_t usage)> refuseFormat;
  // True to make a texture creation of the format and use fail.
  std::function<bool(platform::gpu::Format format, uint32_t usage)> refuseTexture;
  // Whether state and light calls are noted.
  bool noteStates = false;
  int creations = 0;

  // Lines of the log that begin with `prefix`.
  std::vector<std::string> Lines(const std::string& prefix) const;
};

// The adapter the engine's next first creation opens: the real one wrapped
// under the plan (installed with sSetAdapterFactory).
void UseRecordingAdapter(RecordingPlan* plan);
platform::gpu::Adapter* MakeRecordingAdapter();
