#pragma once
// The table of content generators: each makes one kind of the game's files
// with the writer of its format. The content tool runs them in table order.

#include "tools/content/content_output.hpp"

struct ContentGenerator {
  const char* what;  // shown in the progress line
  void (*make)(ContentOutput& out);
};

extern const ContentGenerator kContentGenerators[];
extern const int kContentGeneratorCount;
