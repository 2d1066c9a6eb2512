/*
 * Reads and writes split nodes and turns a geometry's nodes into one triangle list. ConvertSplits
 * parses each packet twice: first to total the vertices and refuse a bad packet before it
 * allocates memory, then to write the triangles. The running count k passes through the
 * conversions, so each node's triangles follow those already written.
 */
#include "base/gfx/split_nodes.hpp"

#include "base/core/memory.hpp"
#include "base/core/random.hpp"
#include "base/core/word_cursor.hpp"
#include "base/gfx/geometry.hpp"

#include <cstring>

namespace {

struct Unpack {
  const uint32_t* data;
  int words;
};

constexpr uint32_t kNoTriangle = 0x8000;
constexpr int kConvertedBytes = 36;  // position, normal, colour, one pair
constexpr uint32_t kConvertedFlags = 0x1000106;
constexpr int kMaxConverted = 0x10000;

// The node's unpack commands: at most three, of 32-bit components, ending
// exactly at the packet's end; the third holds the vertex count v, the
// second 2v or 3v words, the first a position and a flag word per vertex.
int ParsePacket(const sSplitNode& node, Unpack unpacks[3])
{
  const uint32_t* words = reinterpret_cast<const uint32_t*>(node.packet);
  int total = node.length * 4, found = 0;
  for (int i = 0; i < total;) {
    uint32_t code = words[i];
    uint32_t command = code >> 24;
    // Zero words are padding, between commands as well as after the last.
    if (command == 0) {
      i++;
      continue;
    }
    if ((command & 0x60) != 0x60 || (command & 3) != 0 || found == 3)
      return -1;
    // Example: the code 0x6C050000 has 4 components and a count of 5, so 20 data words follow and
    // i moves on by 21.
    int components = int((command >> 2) & 3) + 1;
    int count = int((code >> 16) & 0xFF) * components;
    if (i + 1 + count > total)
      return -1;
    unpacks[found++] = Unpack{words + i + 1, count};
    i += 1 + count;
  }
  if (found != 3 || unpacks[2].words != 8)
    return -1;
  int v = int(unpacks[2].data[0]);
  if (v < 0 || v > total || (unpacks[1].words != 2 * v && unpacks[1].words != 3 * v) || unpacks[0].words != 4 * v)
    return -1;
  return v;
}

sFVector PositionAt(const Unpack& positions, int j)
{
  sFVector p;
  std::memcpy(&p, positions.data + 4 * j, sizeof p);
  return p;
}

}  // namespace

bool sReadSplitNode(sWordReader& in, int format, sSplitNode& node)
{
  // Cleared first, so that after a failed read sFreeSplitNode finds each pointer either null or
  // owned.
  node = sSplitNode{};
  node.a.Read(in);
  node.b.Read(in);
  node.word = in.Word();
  node.length = in.Int();
  // Dividing what remains, not multiplying the length, avoids overflow and stops a huge length
  // before the allocation.
  if (in.Failed() || node.length < 0 || size_t(node.length) > in.Remaining() / 16)
    return false;
  node.packet = static_cast<uint8_t*>(sALLOC(size_t(node.length) * 16 + 16));
  if (!node.packet)
    return false;
  in.Bytes(node.packet, size_t(node.length) * 16);
  if (format >= 2) {
    // The node's vectors are skipped.
    int vectors = in.Int();
    if (in.Failed() || vectors < 0 || size_t(vectors) > in.Remaining() / 12)
      return false;
    // vectorCount stays 0, so a node read here is written back without vectors.
    in.Skip(size_t(vectors) * 12);
  }
  return in.Ok();
}

void sWriteSplitNode(sWordWriter& out, const sSplitNode& node)
{
  node.a.Write(out);
  node.b.Write(out);
  out.Word(node.word);
  out.Int(node.length);
  out.Bytes(node.packet, size_t(node.length) * 16);
  out.Int(node.vectorCount);
  for (int i = 0; i < node.vectorCount; i++)
    node.vectors[i].Write(out);
}

void sFreeSplitNode(sSplitNode& node)
{
  if (node.packet)
    sFreeMem(node.packet);
  if (node.vectors)
    sFreeMem(node.vectors);
  node.packet = nullptr;
  node.vectors = nullptr;
}

int sSplitNodeVertices(const sSplitNode& node)
{
  Unpack unpacks[3];
  return ParsePacket(node, unpacks);
}

// The positions form a strip: vertex j closes a triangle with the two before it unless its flag
// word has kNoTriangle set. Triangles share no vertices, as each carries its own flat normal, so
// an index equals its vertex number. A packet that breaks the rules leaves k unchanged.
int sConvertSplitNode(const sSplitNode& node, uint32_t colour, uint8_t* vertices, uint16_t* indices, int k)
{
  Unpack unpacks[3];
  int v = ParsePacket(node, unpacks);
  static const float kCorners[3][2] = {{0, 0}, {1, 0}, {0, 1}};
  for (int j = 2; j < v; j++) {
    if (unpacks[0].data[4 * j + 3] & kNoTriangle)
      continue;
    sFVector p[3] = {PositionAt(unpacks[0], j - 2), PositionAt(unpacks[0], j - 1), PositionAt(unpacks[0], j)};
    sFVector e1, e2, normal;
    e1.SetSub(p[1], p[0]);
    e2.SetSub(p[2], p[0]);
    normal.SetCross(e1, e2);
    normal.Normalize();
    for (int c = 0; c < 3; c++) {
      uint8_t* out = vertices + size_t(k) * kConvertedBytes;
      std::memcpy(out, &p[c], 12);
      std::memcpy(out + 12, &normal, 12);
      std::memcpy(out + 24, &colour, 4);
      std::memcpy(out + 28, kCorners[c], 8);
      indices[k] = uint16_t(k);
      k++;
    }
  }
  return k;
}

bool sGeometry::ConvertSplits()
{
  int total = 0;
  for (int i = 0; i < splitCount; i++) {
    int v = sSplitNodeVertices(splits[i]);
    if (v < 0)
      return false;
    total += v;
    // Vertex numbers must fit the 16-bit indices, so the total is limited before anything is
    // allocated.
    if (3 * total > kMaxConverted)
      return false;
  }
  // An upper bound: a node of 5 vertices gives at most 3 triangles, 9 vertices, where 15 are
  // reserved.
  AllocMemory(3 * total, 3 * total, kConvertedFlags);
  int k = 0;
  for (int i = splitCount - 1; i >= 0; i--) {
    // Three draws per node, unused, keep the shared generator's sequence.
    sRandomBits();
    sRandomBits();
    sRandomBits();
    // Of four nodes, 3 and 2 come out red, 1 grey and 0 green; a single node is green.
    uint32_t colour = i >= splitCount - 2 ? 0xFFFF0000 : 0xFF7F7F7F;
    if (i == 0)
      colour = 0xFF00FF00;
    k = sConvertSplitNode(splits[i], colour, vertices, indices, k);
  }
  // Keep only the triangles found: the indices move up behind them.
  std::memmove(memory_ + size_t(k) * kConvertedBytes, indices, size_t(k) * 2);
  // Set only after the move, which reads from the old place; with k = 9 the indices start at byte
  // 324.
  indices = reinterpret_cast<uint16_t*>(memory_ + size_t(k) * kConvertedBytes);
  vertexCount = indexCount = k;
  memoryVertices_ = memoryIndices_ = k;
  return true;
}
