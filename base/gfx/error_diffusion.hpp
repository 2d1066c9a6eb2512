#pragma once
// Two rows of carried errors for error diffusion: three channels a pixel
// and one spare entry on each side, so the neighbours of the first and
// last pixel need no test.

#include <algorithm>
#include <cstddef>
#include <vector>

class sDiffusionRows {
public:
  explicit sDiffusionRows(int width) : width_(width), rows_(size_t(width + 2) * 6, 0)
  {
    here_ = rows_.data();
    below_ = here_ + Stride();
  }

  // The three carried errors of pixel x of this row.
  int* Carried(int x) { return here_ + 3 * (x + 1); }
  // Spreads the error r of channel c at pixel x: 7/16 to the right, 3/16
  // lower left, 5/16 below, the rest lower right.
  void Spread(int x, int c, int r)
  {
    here_[3 * (x + 2) + c] += r * 7 / 16;
    below_[3 * x + c] += r * 3 / 16;
    below_[3 * (x + 1) + c] += r * 5 / 16;
    below_[3 * (x + 2) + c] += r - r * 15 / 16;
  }
  // The row below becomes this row; the new row below starts clear.
  void NextRow()
  {
    std::swap(here_, below_);
    std::fill(below_, below_ + Stride(), 0);
  }

private:
  size_t Stride() const { return size_t(width_ + 2) * 3; }

  int width_;
  std::vector<int> rows_;
  int* here_;
  int* below_;
};
