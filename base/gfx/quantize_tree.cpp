#include "base/gfx/quantize_tree.hpp"

#include "base/core/debug.hpp"
#include "base/gfx/quantize.hpp"

#include <cstring>
#include <vector>

namespace {

constexpr int kDepth = 8;

// The pools: a fixed number of nodes each call, the sizes the messages
// report.
struct TreeKind {
  int children;     // 8 or 16
  int poolNodes;
  int nodeBytes;
  const char* poolMessage;
  bool keepAlpha;
};
constexpr TreeKind kOctree = {8, 10000, 64, "Preallocated %d bytes for octree-nodes!\n", false};
constexpr TreeKind kHextree = {16, 20000, 100, "Preallocated %d bytes for hextree-nodes!\n", true};

struct Node {
  uint32_t count;
  uint64_t sum[4];  // red, green, blue, alpha
  int child[16];
  int next, prev;   // the reducible list of the node's depth
  int depth;
  int index;        // palette index of a leaf
  bool leaf;
};

class ColourTree : public sPaletteLookup {
public:
  ColourTree(const TreeKind& kind, int colours) : kind_(kind), colours_(colours)
  {
    nodes_.reserve(size_t(kind.poolNodes));
    for (int d = 0; d <= kDepth; d++)
      lists_[d] = -1;
    root_ = NewNode(0);
    if (kind_.keepAlpha) {
      // Colour differences of translucent cells count less: weight 126 for
      // alpha 0 up to 254 for alpha 255.
      for (int n = 254; n <= 509; n++)
        weight_[n - 254] = 382 - 65025 / n;
    }
  }

  void Insert(uint32_t colour)
  {
    int node = root_;
    for (int depth = 0;; depth++) {
      Node& n = nodes_[size_t(node)];
      n.count++;
      if (n.leaf) {
        Add(n, colour);
        break;
      }
      int c = ChildIndex(colour, depth);
      if (n.child[c] < 0) {
        int made = NewNode(depth + 1);
        nodes_[size_t(node)].child[c] = made;
      }
      node = nodes_[size_t(node)].child[c];
    }
    while (leaves_ > colours_)
      Reduce();
  }

  // Palette entries in depth-first order of the leaves.
  int BuildPalette(uint32_t* palette)
  {
    std::memset(palette, 0, 256 * 4);
    int count = 0;
    Visit(root_, palette, count);
    paletteCount_ = count;
    palette_ = palette;
    return count;
  }

  int Find(uint32_t colour) override
  {
    int node = root_;
    for (int depth = 0;; depth++) {
      if (nodes_[size_t(node)].leaf)
        return nodes_[size_t(node)].index;
      int c = ChildIndex(colour, depth);
      int child = nodes_[size_t(node)].child[c];
      if (child < 0) {
        // Outside the tree: the entry nearest to the middle of this cell,
        // kept as a new leaf while the pool has room.
        int index = NearestToCell(colour, depth + 1);
        dummies_++;
        if (int(nodes_.size()) < kind_.poolNodes || freeList_ >= 0) {
          int made = NewNode(depth + 1);
          nodes_[size_t(made)].index = index;
          nodes_[size_t(made)].leaf = true;
          nodes_[size_t(node)].child[c] = made;
        }
        return index;
      }
      node = child;
    }
  }

  int Leaves() const { return leaves_; }
  int Nodes() const { return int(nodes_.size()) - freeCount_; }
  int Dummies() const { return dummies_; }

private:
  int ChildIndex(uint32_t colour, int depth) const
  {
    int shift = 7 - depth;
    int r = int(colour >> (16 + shift) & 1), g = int(colour >> (8 + shift) & 1), b = int(colour >> shift & 1);
    int index = r << 2 | g << 1 | b;
    if (kind_.keepAlpha)
      index |= int(colour >> (24 + shift) & 1) << 3;
    return index;
  }

  void Add(Node& n, uint32_t colour)
  {
    n.sum[0] += colour >> 16 & 0xFF;
    n.sum[1] += colour >> 8 & 0xFF;
    n.sum[2] += colour & 0xFF;
    n.sum[3] += colour >> 24;
  }

  int NewNode(int depth)
  {
    int id;
    if (freeList_ >= 0) {
      id = freeList_;
      freeList_ = nodes_[size_t(id)].next;
      freeCount_--;
    } else {
      sVERIFY(int(nodes_.size()) < kind_.poolNodes);
      id = int(nodes_.size());
      nodes_.emplace_back();
    }
    Node& n = nodes_[size_t(id)];
    std::memset(&n, 0, sizeof n);
    for (int& c : n.child)
      c = -1;
    n.depth = depth;
    n.next = n.prev = -1;
    n.leaf = depth == kDepth;
    if (n.leaf)
      leaves_++;
    else
      Link(id);
    return id;
  }

  void Link(int id)
  {
    Node& n = nodes_[size_t(id)];
    n.prev = -1;
    n.next = lists_[n.depth];
    if (n.next >= 0)
      nodes_[size_t(n.next)].prev = id;
    lists_[n.depth] = id;
  }

  void Unlink(int id)
  {
    Node& n = nodes_[size_t(id)];
    if (n.prev >= 0)
      nodes_[size_t(n.prev)].next = n.next;
    else
      lists_[n.depth] = n.next;
    if (n.next >= 0)
      nodes_[size_t(n.next)].prev = n.prev;
  }

  void Free(int id)
  {
    nodes_[size_t(id)].next = freeList_;
    freeList_ = id;
    freeCount_++;
  }

  // Folds the children of the least used node of the deepest level.
  void Reduce()
  {
    int depth = kDepth - 1;
    while (depth > 0 && lists_[depth] < 0)
      depth--;
    int pick = -1;
    for (int id = lists_[depth]; id >= 0; id = nodes_[size_t(id)].next)
      if (pick < 0 || nodes_[size_t(id)].count < nodes_[size_t(pick)].count)
        pick = id;
    if (pick < 0)
      return;
    Unlink(pick);
    Node& n = nodes_[size_t(pick)];
    int folded = 0;
    for (int c = 0; c < kind_.children; c++) {
      int child = n.child[c];
      if (child < 0)
        continue;
      for (int k = 0; k < 4; k++)
        nodes_[size_t(pick)].sum[k] += nodes_[size_t(child)].sum[k];
      nodes_[size_t(pick)].child[c] = -1;
      Free(child);
      folded++;
    }
    nodes_[size_t(pick)].leaf = true;
    leaves_ -= folded - 1;
  }

  void Visit(int id, uint32_t* palette, int& count)
  {
    Node& n = nodes_[size_t(id)];
    if (n.leaf) {
      if (n.count == 0)
        return;
      sVERIFY(count < 256);
      n.index = count;
      uint32_t mean[4];
      for (int k = 0; k < 4; k++)
        mean[k] = uint32_t(n.sum[k] / n.count);
      uint32_t alpha = kind_.keepAlpha ? mean[3] : 255;
      palette[count++] = alpha << 24 | mean[0] << 16 | mean[1] << 8 | mean[2];
      return;
    }
    for (int c = 0; c < kind_.children; c++)
      if (n.child[c] >= 0)
        Visit(n.child[c], palette, count);
  }

  int NearestToCell(uint32_t colour, int fixedBits)
  {
    uint32_t keep = fixedBits >= 8 ? 0xFF : (0xFF00u >> fixedBits) & 0xFF;
    uint32_t half = fixedBits >= 8 ? 0 : 0x80u >> fixedBits;
    uint32_t centre = 0;
    for (int shift = 0; shift < 32; shift += 8)
      centre |= (((colour >> shift) & keep) | half) << shift;
    if (!kind_.keepAlpha)
      return sNearestPaletteEntry(palette_, paletteCount_, centre);
    int a = int(centre >> 24), r = int(centre >> 16 & 0xFF), g = int(centre >> 8 & 0xFF), b = int(centre & 0xFF);
    int best = 0;
    int64_t bestDistance = INT64_MAX;
    for (int i = 0; i < paletteCount_; i++) {
      uint32_t p = palette_[i];
      int da = a - int(p >> 24), dr = r - int(p >> 16 & 0xFF), dg = g - int(p >> 8 & 0xFF), db = b - int(p & 0xFF);
      int64_t d = int64_t(weight_[a]) * (dr * dr + dg * dg + db * db) / 256 + da * da;
      if (d < bestDistance) {
        bestDistance = d;
        best = i;
      }
    }
    return best;
  }

  const TreeKind& kind_;
  int colours_;
  std::vector<Node> nodes_;
  int lists_[kDepth + 1];
  int root_;
  int leaves_ = 0;
  int freeList_ = -1;
  int freeCount_ = 0;
  int dummies_ = 0;
  int weight_[256] = {};
  const uint32_t* palette_ = nullptr;
  int paletteCount_ = 0;
};

void InsertAll(ColourTree& tree, const sBitmap* target, const sBitmap* source)
{
  sVERIFY(source->mipLevels >= target->mipLevels);
  for (int l = 0; l < target->mipLevels; l++) {
    sBitmapLevel level = source->Level(l);
    const auto* p = reinterpret_cast<const uint32_t*>(level.pixels);
    for (int i = 0; i < level.width * level.height; i++)
      tree.Insert(p[i]);
  }
}

}  // namespace

void sQuantizeOctree(sBitmap* target, const sBitmap* source, int colours, bool dither)
{
  sVERIFY(source->kind == BK_ARGB8888);
  sVERIFY(colours > 15 && colours <= 256);
  sDPrintF(kOctree.poolMessage, kOctree.poolNodes * kOctree.nodeBytes);
  ColourTree tree(kOctree, colours);
  InsertAll(tree, target, source);
  tree.BuildPalette(target->palette);
  sMapToPalette(target, source, tree, dither);
  sDPrintF("OCT:octDummyCount: %d\n", tree.Dummies());
}

void sQuantizeHextree(sBitmap* target, const sBitmap* source, int colours)
{
  sVERIFY(source->kind == BK_ARGB8888);
  sVERIFY(colours > 0 && colours <= 256);
  sDPrintF(kHextree.poolMessage, kHextree.poolNodes * kHextree.nodeBytes);
  ColourTree tree(kHextree, colours);
  InsertAll(tree, target, source);
  tree.BuildPalette(target->palette);
  sDPrintF("Hextree generated\n");
  sDPrintF("Leafs:%d\n", tree.Leaves());
  sDPrintF("Nodes:%d (%d KB)\n", tree.Nodes(), tree.Nodes() * kHextree.nodeBytes / 1024);
  sMapToPalette(target, source, tree, false);
  sDPrintF("References:%d\n", tree.Dummies());
}
