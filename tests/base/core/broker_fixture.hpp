#pragma once
// A fresh broker for every test, with the engine's class table and 'NAME'
// registered as the start-up does, and the debug print recorded. Each test
// must leave no object but the prototypes behind.

#include "base/core/broker.hpp"
#include "base/core/word_cursor.hpp"
#include "base/sys/application.hpp"
#include "tests/support/harness.hpp"

#include <cstdint>
#include <string>
#include <vector>

class RecordingApp : public sApplication {
public:
  void DebugPrint(const char* text) override { printed += text; }
  std::string printed;
};

class BrokerTest : public testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  // Live objects that are not prototypes.
  int Live() const;
  // The words WriteStream gives for the root; empty when it failed.
  static std::vector<uint32_t> WriteWords(sSimpleObject* root);
  // ReadStream over the words.
  static sSimpleObject* ReadWords(const std::vector<uint32_t>& words, sSimpleObject* root = nullptr);

  RecordingApp app;

private:
  sApplication* previousApp_ = nullptr;
};

// How often `part` occurs in `text`.
int CountOf(const std::string& text, const std::string& part);
