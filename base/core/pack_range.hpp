#pragma once
// The packer of the 'k' storage type: LZ77 with repeat matches, every
// decision and number coded with the adaptive binary range coder that
// sDepackRange reads.

#include "base/core/depack.hpp"

#include <cstdint>
#include <vector>

// Packs `size` bytes into `out` (replacing its contents). False for an empty
// input: the format always begins with a literal, so an empty file is stored
// as it is.
bool sPackRange(const uint8_t* data, int size, std::vector<uint8_t>& out);

// Writes a 'k' stream symbol by symbol; sPackRange chooses the symbols. The
// stream must begin with a literal; End finishes it.
class sRangeWriter {
public:
  explicit sRangeWriter(std::vector<uint8_t>& out);

  void Literal(uint8_t byte);
  // A match with a new offset (1 or more); its length is at least 2 plus
  // the extra that the offset adds (sRangeModel::LengthExtra).
  void Match(uint32_t offset, uint32_t length);
  // A match at the last offset, of at least 2 bytes; only directly after a
  // literal.
  void Repeat(uint32_t length);
  // The end code, then the last bytes of the coder.
  void End();

private:
  void ShiftLow();
  void Bit(int index, int shift, unsigned bit);
  void Tree(int base, int levels, int shift, uint32_t value);
  void Number(int base, uint64_t value);
  void Kind(unsigned match);

  std::vector<uint8_t>& out_;
  uint64_t low_ = 0;
  uint32_t range_ = 0xFFFFFFFF;
  uint8_t cache_ = 0;
  uint64_t pending_ = 1;  // the cached byte and the 0xFF bytes behind it
  bool dropByte_ = true;  // the first byte, always 0
  bool started_ = false;
  bool lastWasMatch_ = false;
  uint32_t probability_[sRangeModel::kProbabilities];
};
