#pragma once
// A test application that records what the engine calls.

#include "base/sys/application.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

struct RecordingApp : sApplication {
  std::vector<uint32_t> keys;
  std::vector<uint32_t> frames;
  std::vector<uint32_t> ticks;
  std::string debug;
  int paints = 0;
  int paintGuis = 0;
  // Called from OnKey; may change the run state.
  void (*onKey)(uint32_t key) = nullptr;

  void OnKey(uint32_t key) override
  {
    keys.push_back(key);
    if (onKey)
      onKey(key);
  }
  void OnFrame(uint32_t time) override { frames.push_back(time); }
  void OnTick(uint32_t time, int step) override
  {
    EXPECT_EQ(step, 10);
    ticks.push_back(time);
  }
  void OnPaint() override { paints++; }
  void OnPaintGui() override { paintGuis++; }
  void DebugPrint(const char* text) override { debug += text; }
};

// Installs the application and a driven clock for one test; restores both.
struct AppScope {
  sApplication* saved;
  explicit AppScope(sApplication* app) : saved(sApp) { sApp = app; }
  ~AppScope() { sApp = saved; }
};
