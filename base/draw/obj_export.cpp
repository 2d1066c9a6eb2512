/*
 * Writes meshes as OBJ text, either one geometry or the parts of a static painter. Both exporters
 * first check that the vertices can be read, then send vertices and faces through an ObjWriter,
 * which remembers whether a write failed. A running vertex base passes from mesh to mesh so that
 * face numbers stay unique within the file. The variants taking a name wrap the same exporters in
 * opening and closing the file.
 */
#include "base/draw/obj_export.hpp"

#include "base/core/debug.hpp"
#include "base/core/files.hpp"
#include "base/core/format.hpp"
#include "base/core/matrix.hpp"
#include "base/draw/static_painter.hpp"
#include "base/gfx/geometry.hpp"

#include <cstring>

namespace {

constexpr int kLineSize = 512;

class ObjWriter {
public:
  explicit ObjWriter(platform::File* file) : file_(file) {}
  template <class... A>
  void Line(const char* format, const A&... args)
  {
    char line[kLineSize];
    sSPrintF(line, kLineSize, format, args...);
    // The write stands before the && so that it is attempted even after an earlier failure; once
    // false, ok_ stays false.
    ok_ = FileWrite(file_, line, std::strlen(line)) && ok_;
  }
  // "v" of a position moved by the transform.
  void Vertex(const float* position, const sFMatrix& m)
  {
    float p[3];
    // A row vector times the matrix with w taken as 1, which makes row 3 the translation.
    for (int c = 0; c < 3; c++)
      p[c] = position[0] * m.m[0][c] + position[1] * m.m[1][c] + position[2] * m.m[2][c] + m.m[3][c];
    Line("v %f %f %f\n", p[0], p[1], p[2]);
  }
  bool Ok() const { return ok_; }

private:
  platform::File* file_;
  bool ok_ = true;
};

const float* VertexAt(const sGeometry& geometry, int index)
{
  // vertexWords counts words of 4 bytes: at 9 words a vertex, index 2 starts 72 bytes in.
  return reinterpret_cast<const float*>(geometry.vertices + size_t(index) * size_t(geometry.vertexWords) * 4);
}

sFMatrix IdentityMatrix()
{
  sFMatrix m;
  m.Identity();
  return m;
}

// Opens the file, runs the export, closes it; false when the file cannot
// be opened or the export failed.
template <class F>
bool ExportFile(const char* name, F exportTo)
{
  platform::File* file = FileOpenWrite(name);
  if (!file)
    return false;
  bool ok = exportTo(file);
  FileClose(file);
  return ok;
}

// True when the geometry keeps its vertices; else says so.
bool VertexMemoryOrSay(const sGeometry* geometry)
{
  if (sHasVertexMemory(geometry))
    return true;
  sDPrintF("sExportAsObj: Can't access vertex/index-data. (Use LoadMemory?)\n");
  return false;
}

}  // namespace

bool sHasVertexMemory(const sGeometry* geometry)
{
  // Set pointers alone are not enough: the geometry must also be in state BS_OWN or have been told
  // to keep its memory. A null geometry gives false.
  return geometry && geometry->vertices && geometry->indices &&
         (geometry->bufferState == BS_OWN || geometry->keepMemory);
}

bool sExportAsObj(const sGeometry* geometry, platform::File* file, int* base, const sFMatrix* transform)
{
  if (!VertexMemoryOrSay(geometry))
    return false;
  const sFMatrix m = transform ? *transform : IdentityMatrix();
  // Face numbers are 1-based: with a base of 4 from an earlier mesh, index 0 is written as 5.
  int first = (base ? *base : 0) + 1;
  ObjWriter out(file);
  for (int i = 0; i < geometry->vertexCount; i++) {
    const float* v = VertexAt(*geometry, i);
    out.Vertex(v, m);
    out.Line("vt %f %f %f\n", v[7], v[8], 0.0f);
  }
  // Indices are taken as a triangle list, and an incomplete last triangle is dropped: 7 indices
  // give 2 faces.
  for (int t = 0; t + 2 < geometry->indexCount; t += 3) {
    out.Line("f ");
    for (int k = 0; k < 3; k++) {
      // One number serves position and texture coordinate because the loop above writes one "vt"
      // for each "v".
      int n = int(geometry->indices[t + k]) + first;
      out.Line("%d/%d ", n, n);
    }
    out.Line("\n");
  }
  // The base moves on even when a write failed; only the early return above leaves it alone.
  if (base)
    *base += geometry->vertexCount;
  return out.Ok();
}

bool sExportAsObjFile(const sGeometry* geometry, const char* name)
{
  return ExportFile(name, [&](platform::File* file) { return sExportAsObj(geometry, file, nullptr, nullptr); });
}

bool sStaticPainter::ExportPartAsObj(const sStaticPart& part, platform::File* file, int* base) const
{
  const sGeometry* geometry = part.geometry;
  if (!VertexMemoryOrSay(geometry))
    return false;
  int first = (base ? *base : 0) + 1;
  ObjWriter out(file);
  // Parts are written with positions only, placed by the matrix the part refers to, so the faces
  // below carry bare vertex numbers.
  for (int i = 0; i < geometry->vertexCount; i++)
    out.Vertex(VertexAt(*geometry, i), matrices_[part.matrix]);
  for (int t = 0; t + 2 < geometry->indexCount; t += 3)
    out.Line("f %d %d %d\n", geometry->indices[t] + first, geometry->indices[t + 1] + first,
             geometry->indices[t + 2] + first);
  if (base)
    *base += geometry->vertexCount;
  return out.Ok();
}

bool sStaticPainter::ExportAsObj(platform::File* file, int* base) const
{
  int local = 0;
  // Without a caller's base a local one still runs, or each part's faces would point at the first
  // part's vertices.
  int* running = base ? base : &local;
  bool ok = true;
  // Goes from the last part to the first and stops at the first failure, leaving what was already
  // written in the file. No parts at all counts as success.
  for (int i = partCount_ - 1; i >= 0 && ok; i--)
    ok = ExportPartAsObj(parts_[i], file, running);
  return ok;
}

bool sStaticPainter::ExportAsObjFile(const char* name) const
{
  return ExportFile(name, [&](platform::File* file) { return ExportAsObj(file, nullptr); });
}
