#pragma once
// The network's data objects: the base of everything that travels in a
// message (with its wire form), the blob, and the data list that a server
// replicates to its clients.

#include "base/core/object_list.hpp"
#include "base/core/simple_object.hpp"
#include "base/core/word_cursor.hpp"

#include <cstdint>

// A message's payload; a data object's wire form must fit in it.
constexpr int kNetPayloadBytes = 256;
// The longest blob whose wire form (id, length, data) fits in a payload.
constexpr int kNetMaxBlobBytes = kNetPayloadBytes - 8;

// Network data adds three operations after the twelve of sSimpleObject.
class sNetData : public sSimpleObject {
public:
  // Bytes of the wire form.
  virtual int NetSize() const = 0;
  // Writes the wire form.
  virtual void NetWrite(sWordWriter& out) const = 0;
  // Reads the wire form; given `equal`, compares with the words instead and
  // ANDs the equality into it. False (the object unchanged) when the words
  // do not form a valid wire form for this object.
  virtual bool NetRead(sWordReader& in, bool* equal = nullptr) = 0;
};

// sNetBlob: an id and a length of data bytes, always a multiple of 4 and
// zero-filled. A blob of fixed length reads only a wire form of its own
// length, so that a peer can never resize it.
class sNetBlob : public sNetData {
public:
  sNetBlob() = default;
  sNetBlob(int32_t id, int length, bool fixed);
  ~sNetBlob() override;

  uint32_t GetClass() const override;
  sSimpleObject* New() const override;
  // Id, length, fixed flag and data of another blob.
  void Copy(const sSimpleObject* other) override;

  int NetSize() const override { return 8 + length_; }
  void NetWrite(sWordWriter& out) const override;
  bool NetRead(sWordReader& in, bool* equal = nullptr) override;

  int32_t GetId() const { return id_; }
  void SetId(int32_t id) { id_ = id; }
  int GetLength() const { return length_; }
  // Rounds up to a multiple of 4 (negative counts as 0); the data is
  // zero-filled. Fixes nothing: a fixed blob keeps the new length fixed.
  void SetLength(int length);
  bool IsFixed() const { return fixed_; }
  uint8_t* Data() { return data_; }
  const uint8_t* Data() const { return data_; }
  // 32-bit little-endian word i of the data; word reads outside are 0,
  // writes outside are ignored.
  int32_t Word(int index) const;
  void SetWord(int index, int32_t value);
  // UTF-16 code unit i of the data, likewise.
  char16_t Unit(int index) const;
  void SetUnit(int index, char16_t value);
  // Id 0 and every data byte 0.
  void Blank();

private:
  int32_t id_ = 0;
  int length_ = 0;
  bool fixed_ = false;
  uint8_t* data_ = nullptr;
};

// sNetDataList: a list of blobs, the state a server replicates. The wire
// form is the wire forms of the blobs in order.
class sNetDataList : public sNetData {
public:
  sNetDataList();
  ~sNetDataList() override;

  uint32_t GetClass() const override;
  sSimpleObject* New() const override;
  // Replaces the blobs by copies of another list's.
  void Copy(const sSimpleObject* other) override;

  int NetSize() const override;
  void NetWrite(sWordWriter& out) const override;
  // Reads into the blobs in order; on a malformed blob the ones before it
  // have read already.
  bool NetRead(sWordReader& in, bool* equal = nullptr) override;

  // Appends a blob with one more reference.
  void Add(sNetBlob* blob);
  int GetCount() const { return items_->GetCount(); }
  // The blob at an index, null outside 0 to count - 1; the list keeps its
  // reference.
  sNetBlob* At(int index) const;
  // Blanks every blob.
  void Blank();

private:
  sList* items_;
};
