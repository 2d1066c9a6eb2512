#pragma once
// Least form of the texture puzzler until the presentation helpers land.

class TexturePuzzler {
public:
  // Reads the texture regions of the shop articles.
  void ReadRegions();
};
