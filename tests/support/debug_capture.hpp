#pragma once
// Collects the debug lines printed while it lives: it stands in as the
// application and puts the previous one back when it goes.

#include "base/sys/application.hpp"

#include <string>

class DebugCapture : public sApplication {
public:
  DebugCapture() : previous_(sApp) { sApp = this; }
  ~DebugCapture() override { sApp = previous_; }
  void DebugPrint(const char* text) override { text_ += text; }
  bool Saw(const std::string& part) const { return text_.find(part) != std::string::npos; }
  const std::string& Text() const { return text_; }

private:
  sApplication* previous_;
  std::string text_;
};
