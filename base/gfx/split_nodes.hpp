#pragma once
// Split nodes: a geometry record may carry its mesh as packets of vector
// unit data from a console build, each node holding unpack commands with
// vertex positions. On reading, the nodes become an own-memory triangle
// list with a flat normal per triangle and a colour per node.

#include "base/core/vector.hpp"

#include <cstdint>

class sWordReader;
class sWordWriter;

struct sSplitNode {
  sFVector4 a, b;
  uint8_t* packet;   // owned
  int length;        // in 16-byte units
  uint32_t word;
  int vectorCount;
  sFVector* vectors; // owned; written when present
};

// Reads one node of the given node format; false when the record is
// damaged. The node owns what it read.
bool sReadSplitNode(sWordReader& in, int format, sSplitNode& node);
void sWriteSplitNode(sWordWriter& out, const sSplitNode& node);
void sFreeSplitNode(sSplitNode& node);

// The vertex count a node's packet gives (the first word of its third
// unpack); -1 when the packet breaks the unpack rules.
int sSplitNodeVertices(const sSplitNode& node);
// Appends the node's triangles (format 0x1000106: position, normal,
// colour, one pair) at vertex k of the output; gives the new k.
int sConvertSplitNode(const sSplitNode& node, uint32_t colour, uint8_t* vertices, uint16_t* indices, int k);
