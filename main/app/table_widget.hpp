#pragma once
// Least form of the table widget until the presentation helpers land.

class TableWidget {
public:
  // Loads the shared frame set on first use and makes the table's fonts;
  // the size class decides the font set of the callers.
  void Init(int sizeClass, int second);
  int SizeClass() const { return sizeClass_; }

private:
  int sizeClass_ = 0;
};
