#pragma once
// Wavefront OBJ text of meshes, a debug aid: a geometry's vertices ("v",
// with "vt" texture coordinates) and triangles ("f"), or every part of a
// static painter. Vertex numbers are 1-based and offset by a running vertex
// base, so that several meshes can go into one file.

struct sFMatrix;
class sGeometry;
namespace platform {
struct File;
}

// True when the geometry keeps its vertices and indices in memory.
bool sHasVertexMemory(const sGeometry* geometry);
// Writes the geometry moved by the transform (null: identity); the base
// (null: 0) grows by the vertex count. False with a message when the
// geometry keeps no vertices in memory, false when a write fails.
bool sExportAsObj(const sGeometry* geometry, platform::File* file, int* base, const sFMatrix* transform);
// sExportAsObj into a new file; false when it cannot be written.
bool sExportAsObjFile(const sGeometry* geometry, const char* name);
