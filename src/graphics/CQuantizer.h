#pragma once

#include "platform/core/BitmapInfo.h"

#include <cstddef>
#include <cstdint>

// One node of the colour octree. Only leaves hold counts and sums; an interior
// node's stay 0 until it is reduced into a leaf.
struct OctreeNode {
    int32_t isLeaf;
    uint64_t pixelCount;
    uint64_t redSum;
    uint64_t greenSum;
    uint64_t blueSum;
    OctreeNode* child[8];
    OctreeNode* next; // link in the reducible list of the node's level
};

// Builds a palette of at most 256 colours for an image with an octree. The
// image is never changed; the caller maps it onto the palette itself.
class CQuantizer {
  public:
    CQuantizer();
    virtual ~CQuantizer();
    CQuantizer(const CQuantizer&) = delete;
    CQuantizer& operator=(const CQuantizer&) = delete;

    // Adds every pixel of a packed device-independent bitmap of `length` bytes
    // (1, 4, 8 or 24 bits, uncompressed) to the tree, reducing it back to at
    // most 256 leaves after each pixel. Returns 1 when the depth is handled;
    // 0 for any other depth and for a malformed block, the tree then unchanged.
    // A height below 1 adds nothing and returns 1. Does not empty the tree first.
    int ProcessImage(const uint8_t* dib, size_t length);

    // Writes one entry per leaf, depth first, from entry 0 on; the caller
    // provides room for 256 entries. Entries behind the last leaf are left alone.
    void SetColorTable(RGBQUAD* prgb) const;

  protected:
    bool AddColor(uint8_t r, uint8_t g, uint8_t b);
    OctreeNode* CreateNode(uint32_t level);
    void ReduceTree();
    void DeleteTree(OctreeNode** slot);
    void GetPaletteColors(const OctreeNode* node, RGBQUAD* prgb, uint32_t& index) const;
    static uint8_t GetPixelIndex(const uint8_t* row, int32_t x, uint16_t bitCount);

    OctreeNode* root;
    uint32_t leafCount;
    OctreeNode* reducibleNodes[9];
    uint32_t maxColors;
    int32_t colorBits;
};
