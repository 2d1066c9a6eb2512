#pragma once
// sStaticPainter ('USTP'): a rigid mesh made of parts, each found by its
// key. Users take groups of parts out of a bank by key (TakeParts) and
// paint them where they like (PaintParts); Paint draws the parts nobody
// took. For now a part holds only its key and nothing is drawn.
//
// Record (32-bit words): version 1, part count n, then the n part keys.

#include "base/core/simple_object.hpp"

#include <cstdint>

struct sTransformSet;

struct sStaticPart {
  uint32_t key;        // what users look the part up by (an FX mesh id, ...)
  uint32_t taken;      // set by TakeParts; taken parts belong to their taker
  sStaticPart* next;   // the link of a taken list
};

class sStaticPainter : public sSimpleObject {
public:
  static constexpr uint32_t kVersion = 1;
  // More parts than this in a record is a damaged record.
  static constexpr int kMaxParts = 0x10000;

  sStaticPainter() = default;
  ~sStaticPainter() override;

  uint32_t GetClass() const override;
  sSimpleObject* New() const override;
  // Copies the parts of another painter (none taken).
  void Copy(const sSimpleObject* other) override;
  bool Read(sWordReader& in) override;
  bool Write(sWordWriter& out) override;

  // Replaces every part by untaken parts with these keys (used by the
  // content writers); earlier taken lists are no longer valid.
  void SetParts(const uint32_t* keys, int count);
  int PartCount() const { return partCount_; }
  const sStaticPart& Part(int index) const { return parts_[index]; }

  // Links every untaken part whose key AND mask equals key into a list,
  // marks each taken and returns the head (the last matching part first;
  // null when none).
  sStaticPart* TakeParts(uint32_t key, uint32_t mask);
  // Paints the untaken parts (of that key; 0 paints all) in world space.
  void Paint(sTransformSet* view, uint32_t key);
  // Paints a taken list relative to the view's object matrix.
  void PaintParts(sTransformSet* view, sStaticPart* list, uint32_t flags);

private:
  void FreeParts();
  // Room for that many cleared parts; false when the allocation failed.
  bool AllocParts(int count);

  sStaticPart* parts_ = nullptr;
  int partCount_ = 0;
};
