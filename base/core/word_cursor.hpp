#pragma once
// The one bounded cursor over streams of 32-bit little-endian words, used by
// every reader of a file, archive entry or message. Reading or writing past
// the end fails the operation, yields zeros and latches the failed flag,
// instead of touching memory that is not there.

#include <cstdint>
#include <cstring>

class sWordReader {
public:
  sWordReader() = default;
  sWordReader(const void* data, size_t bytes)
      : pos_(static_cast<const uint8_t*>(data)), end_(pos_ + (data ? bytes : 0))
  {
  }

  uint32_t Word()
  {
    uint32_t value = 0;
    Bytes(&value, sizeof value);
    return value;
  }
  int32_t Int() { return int32_t(Word()); }
  float Float()
  {
    uint32_t bits = Word();
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }
  double Double()
  {
    double value = 0;
    Bytes(&value, sizeof value);
    return value;
  }
  // Copies n bytes; on failure the destination is zeroed.
  bool Bytes(void* dest, size_t n)
  {
    if (!Has(n)) {
      std::memset(dest, 0, n);
      return false;
    }
    std::memcpy(dest, pos_, n);
    pos_ += n;
    return true;
  }
  bool Skip(size_t n)
  {
    if (!Has(n))
      return false;
    pos_ += n;
    return true;
  }
  // True when n more bytes are there; else latches the failure.
  bool Has(size_t n)
  {
    if (failed_ || n > Remaining()) {
      failed_ = true;
      return false;
    }
    return true;
  }
  void Fail() { failed_ = true; }

  size_t Remaining() const { return size_t(end_ - pos_); }
  const uint8_t* Position() const { return pos_; }
  bool Failed() const { return failed_; }
  bool Ok() const { return !failed_; }

private:
  const uint8_t* pos_ = nullptr;
  const uint8_t* end_ = nullptr;
  bool failed_ = false;
};

class sWordWriter {
public:
  sWordWriter() = default;
  sWordWriter(void* data, size_t bytes)
      : start_(static_cast<uint8_t*>(data)), pos_(start_), end_(start_ + (data ? bytes : 0))
  {
  }

  void Word(uint32_t value) { Bytes(&value, sizeof value); }
  void Int(int32_t value) { Word(uint32_t(value)); }
  void Float(float value)
  {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    Word(bits);
  }
  void Double(double value) { Bytes(&value, sizeof value); }
  bool Bytes(const void* src, size_t n)
  {
    if (failed_ || n > size_t(end_ - pos_)) {
      failed_ = true;
      return false;
    }
    std::memcpy(pos_, src, n);
    pos_ += n;
    return true;
  }
  // Reserves one word and returns its place, for a size written later.
  uint8_t* Reserve()
  {
    uint8_t* place = pos_;
    Word(0);
    return failed_ ? nullptr : place;
  }
  static void Patch(uint8_t* place, uint32_t value)
  {
    if (place)
      std::memcpy(place, &value, sizeof value);
  }

  size_t Written() const { return size_t(pos_ - start_); }
  uint8_t* Position() const { return pos_; }
  const uint8_t* Start() const { return start_; }
  bool Failed() const { return failed_; }
  bool Ok() const { return !failed_; }

private:
  uint8_t* start_ = nullptr;
  uint8_t* pos_ = nullptr;
  uint8_t* end_ = nullptr;
  bool failed_ = false;
};
