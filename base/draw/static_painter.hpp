#pragma once
// sStaticPainter ('USTP'): a rigid mesh made of parts. Each part is one
// geometry with one material, placed by one of the painter's node matrices
// and culled by one of its bounding boxes. Users take groups of parts out
// of a bank by key (TakeParts) and paint them where they like (PaintParts);
// Paint draws the parts nobody took in world space. A part without a mesh
// is only a key and draws nothing.
//
// Record (32-bit words): version 3, box count, matrix count, part count,
// light selector, three zero words; boxes (minimum x, y, z, w, maximum x,
// y, z, w); node matrices (16 words, row-major); per part box index,
// matrix index, material and geometry stream indexes, key (from version 2)
// and flags (version 3; earlier 0xffff). Box and matrix indexes outside
// their arrays fail the read.
//
// Parts are sorted by their material's compiled state when the painter is
// read, never later, so a part that FindPart or TakeParts handed out stays
// where it is.

#include "base/core/matrix.hpp"
#include "base/core/simple_object.hpp"
#include "base/core/vector.hpp"

#include <cstdint>

class sGeometry;
class sMaterial;
struct sTransformSet;
namespace platform {
struct File;
}

struct sStaticBox {
  sFVector min;
  float minW;
  sFVector max;
  float maxW;
};

struct sStaticPart {
  int32_t box;
  int32_t matrix;
  sMaterial* material;  // counted references, null for a part without mesh
  sGeometry* geometry;
  uint32_t key;         // what users look the part up by (an FX mesh id, ...)
  uint32_t taken;       // set by TakeParts; taken parts belong to their taker
  uint32_t flags;       // 0xffff when the record has none
  sStaticPart* next;    // the link of a taken list

  bool FlagBit0() const { return (flags & 0x1) != 0; }
  bool FlagBit8() const { return (flags & 0x100) != 0; }
  bool FlagBit12() const { return (flags & 0x1000) != 0; }
};

class sStaticPainter : public sSimpleObject {
public:
  static constexpr uint32_t kVersion = 3;
  // More parts, boxes or matrices than this in a record is a damaged record.
  static constexpr int kMaxEntries = 0x10000;
  // The lights of the jobs Paint queues until a bank sets its own: every slot.
  static constexpr uint32_t kAllLights = 0xFFFFFFFFu;

  sStaticPainter() = default;
  ~sStaticPainter() override;

  uint32_t GetClass() const override;
  sSimpleObject* New() const override;
  // Copies another painter's arrays (no part taken), meshes shared; the
  // copy needs no preparation.
  void Copy(const sSimpleObject* other) override;
  // Marks the painter, then the material and geometry of each part.
  void Mark() override;
  bool Read(sWordReader& in) override;
  bool Write(sWordWriter& out) override;

  // ---- building (the content writers)
  // Replaces every part by untaken parts without meshes with these keys,
  // each with a box of its own and the one identity node matrix; earlier
  // taken lists are no longer valid.
  void SetParts(const uint32_t* keys, int count);
  // Gives a part its mesh (one more reference to each; the old ones are
  // released).
  void SetMesh(int index, sGeometry* geometry, sMaterial* material);
  // Replaces the node matrices; every part's matrix index must stay inside.
  void SetMatrices(const sFMatrix* matrices, int count);
  void SetPartMatrix(int index, int matrix);

  int PartCount() const { return partCount_; }
  const sStaticPart& Part(int index) const { return parts_[index]; }
  int BoxCount() const { return boxCount_; }
  const sStaticBox& Box(int index) const { return boxes_[index]; }
  int MatrixCount() const { return matrixCount_; }
  const sFMatrix& Matrix(int index) const { return matrices_[index]; }
  uint32_t lightSelector = kAllLights;

  // ---- lookups
  // Links every untaken part whose key AND mask equals key into a list,
  // marks each taken and returns the head (the last matching part first;
  // null when none).
  sStaticPart* TakeParts(uint32_t key, uint32_t mask);
  // The first untaken part with exactly that key; null when none.
  sStaticPart* FindPart(uint32_t key);

  // ---- painting
  // Queues a job for each untaken part (of that key; 0 paints all) that
  // lies in the view, at its node matrix in world space. The view's object
  // matrix must be unscaled; it is identity afterwards.
  void Paint(sTransformSet* view, uint32_t key);
  // Queues a job for each part of a taken list that lies in the view, its
  // node matrix times the view's object matrix, with the light selector.
  void PaintParts(sTransformSet* view, sStaticPart* list, uint32_t lights);
  // The same; the name the season-end screen calls.
  void DrawParts(sTransformSet* view, sStaticPart* list, uint32_t lights);
  // As PaintParts with an optional material for every part and the jobs'
  // layer.
  void PaintPartsWithMaterial(sTransformSet* view, sStaticPart* list, uint32_t lights, sMaterial* material,
                              int layer);
  // As PaintParts without box tests and leaving the view's object matrix.
  void PaintPartsUnculled(sTransformSet* view, sStaticPart* list, uint32_t lights);

  // ---- preparation and upkeep
  // Device preparation of every part's material and geometry; the source
  // bitmaps of the materials' first two textures are released once the
  // textures hold their device copies. Every paint runs it while needed.
  void Prepare();
  // Sorts the untaken parts by their material's compiled state (an
  // exchange sort; taken parts never move). Reading runs it.
  void SortParts();
  // Rebuilds the boxes from the part geometries: a part whose geometry's
  // bounds differ from those of an earlier part with the same box gets a
  // box of its own.
  void BuildBounds();
  // Every part geometry keeps its vertices in memory after upload.
  void SetKeepGeometry();
  // Marks the listed parts (bit 0 of their flags; nothing reads it).
  void MarkListGeometry(sStaticPart* list);
  // Parts of that key (0 all) whose material's draw priority is `from` get
  // `to`.
  void ReplacePriority(int from, int to, uint32_t key);
  // Every untaken part whose material blends gets that draw priority.
  void SetBlendPriority(int priority);

  // ---- OBJ export (debug aid, obj_export.cpp)
  // The part's vertices moved by its node matrix as "v" lines, its
  // triangles as "f" lines numbered from *base + 1; the base grows by the
  // vertex count. False when the geometry keeps no vertices in memory or a
  // write fails.
  bool ExportPartAsObj(const sStaticPart& part, platform::File* file, int* base) const;
  // Every part from the last to the first, stopping at the first that
  // fails; the result of the last part exported.
  bool ExportAsObj(platform::File* file, int* base) const;
  // ExportAsObj into a new file; false when it cannot be written.
  bool ExportAsObjFile(const char* name) const;

private:
  void FreeAll();
  // Cleared arrays of those sizes; false when an allocation failed.
  bool Alloc(int boxes, int matrices, int parts);
  void QueuePart(sTransformSet& view, const sStaticPart& part, const sFMatrix& objectMatrix, uint32_t lights,
                 sMaterial* material, int layer, bool cull);
  void PaintList(sTransformSet* view, sStaticPart* list, uint32_t lights, sMaterial* material, int layer, bool cull);

  sStaticBox* boxes_ = nullptr;
  sFMatrix* matrices_ = nullptr;
  sStaticPart* parts_ = nullptr;
  int boxCount_ = 0;
  int matrixCount_ = 0;
  int partCount_ = 0;
  bool needsPrepare_ = true;
};
