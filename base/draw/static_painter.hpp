#pragma once
// sStaticPainter ('USTP'): a rigid mesh made of parts, each found by its
// key and drawn as one geometry with one material. Users take groups of
// parts out of a bank by key (TakeParts) and paint them where they like
// (PaintParts); Paint draws the parts nobody took in world space. A part
// without a mesh is only a key and draws nothing.
//
// Record (32-bit words): version 2, part count n, then per part its key and
// the stream indexes of its geometry and material (-1 for none). Version 1
// holds only the n keys: parts without meshes.

#include "base/core/simple_object.hpp"
#include "base/core/vector.hpp"

#include <cstdint>

class sGeometry;
class sMaterial;
struct sTransformSet;

struct sStaticPart {
  uint32_t key;         // what users look the part up by (an FX mesh id, ...)
  uint32_t taken;       // set by TakeParts; taken parts belong to their taker
  sStaticPart* next;    // the link of a taken list
  sGeometry* geometry;  // counted references, null for a part without mesh
  sMaterial* material;
  uint32_t bounded;     // the box holds the geometry's bounds (else never culled)
  sFVector min, max;
};

class sStaticPainter : public sSimpleObject {
public:
  static constexpr uint32_t kVersion = 2;
  // More parts than this in a record is a damaged record.
  static constexpr int kMaxParts = 0x10000;
  // The lights of the jobs Paint queues: every slot.
  static constexpr uint32_t kAllLights = 0xFFFFFFFFu;

  sStaticPainter() = default;
  ~sStaticPainter() override;

  uint32_t GetClass() const override;
  sSimpleObject* New() const override;
  // Copies the parts of another painter (none taken), meshes shared.
  void Copy(const sSimpleObject* other) override;
  // Marks the painter, then the geometry and material of each part.
  void Mark() override;
  bool Read(sWordReader& in) override;
  bool Write(sWordWriter& out) override;

  // Replaces every part by untaken parts without meshes with these keys
  // (used by the content writers); earlier taken lists are no longer valid.
  void SetParts(const uint32_t* keys, int count);
  // Gives a part its mesh (one more reference to each; the old ones are
  // released).
  void SetMesh(int index, sGeometry* geometry, sMaterial* material);
  // Takes each part's box from its geometry's vertices (a stream reads the
  // geometries after the painter). Every paint runs it while needed.
  void Prepare();
  int PartCount() const { return partCount_; }
  const sStaticPart& Part(int index) const { return parts_[index]; }

  // Links every untaken part whose key AND mask equals key into a list,
  // marks each taken and returns the head (the last matching part first;
  // null when none).
  sStaticPart* TakeParts(uint32_t key, uint32_t mask);
  // Queues a job for each untaken part (of that key; 0 paints all) that
  // lies in the view, in world space; the view's object matrix is identity
  // afterwards.
  void Paint(sTransformSet* view, uint32_t key);
  // Queues a job for each part of a taken list that lies in the view, at
  // the view's object matrix, with the light selector.
  void PaintParts(sTransformSet* view, sStaticPart* list, uint32_t lights);

private:
  void FreeParts();
  // Room for that many cleared parts; false when the allocation failed.
  bool AllocParts(int count);
  // The part's job when its box is not wholly outside the view.
  static void QueuePart(const sTransformSet& view, const sStaticPart& part, uint32_t lights);

  sStaticPart* parts_ = nullptr;
  int partCount_ = 0;
  bool needsPrepare_ = true;
};
