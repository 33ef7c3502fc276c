/*
 * Builds an octree palette from an uncompressed bitmap. ProcessImage checks the header and the row
 * bounds, reads each pixel's colour directly or through the colour table, and passes it to
 * AddColor. AddColor walks down one level per colour bit, from the top bit, and sums the colour
 * into a leaf. Every non-leaf node is linked into a list for its level; whenever leaves exceed
 * maxColors, ReduceTree folds the newest node of the deepest list into one leaf. SetColorTable
 * then writes each leaf's average colour, and the destructor frees the tree through DeleteTree.
 */
#include "graphics/CQuantizer.h"

#include "graphics/ReportError.h"

#include <bit>
#include <cstring>
#include <new>

static_assert(std::endian::native == std::endian::little, "bitmap headers are read in place");

CQuantizer::CQuantizer() : root(nullptr), leafCount(0), reducibleNodes{}, maxColors(256), colorBits(8) {}

CQuantizer::~CQuantizer() {
    if (root) DeleteTree(&root);
}

int CQuantizer::ProcessImage(const uint8_t* dib, size_t length) {
    if (!dib || length < sizeof(BITMAPINFOHEADER)) return 0;
    BITMAPINFOHEADER bih;
    std::memcpy(&bih, dib, sizeof bih);
    const uint16_t bitCount = bih.biBitCount;
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24) return 0;
    if (bih.biSize < sizeof(BITMAPINFOHEADER) || bih.biSize > length) return 0;
    // A negative height passes this check and is then treated as an empty image below.
    if (bih.biCompression != BI_RGB || bih.biWidth < 0) return 0;

    // Where the rows start: behind the header for 24 bits, behind the colour
    // table otherwise (the table itself starts right behind the 40-byte header).
    const RGBQUAD* table = nullptr;
    uint64_t entries = 0;
    uint64_t offset = bih.biSize;
    if (bitCount != 24) {
        const uint64_t full = uint64_t{1} << bitCount;
        // A biClrUsed of 0 means a full table: at 4 bits that is 16 entries, 64 bytes, so the rows
        // start at 40 + 64 = 104.
        entries = bih.biClrUsed ? bih.biClrUsed : full;
        if (entries > full) return 0;
        offset = sizeof(BITMAPINFOHEADER) + 4 * entries;
        if (offset > length) return 0;
        table = reinterpret_cast<const RGBQUAD*>(dib + sizeof(BITMAPINFOHEADER));
    }
    // Tested only after the table checks, so a bad header still fails before an empty image
    // returns 1.
    if (bih.biHeight < 1 || bih.biWidth == 0) return 1;

    const uint64_t width = static_cast<uint64_t>(bih.biWidth);
    const uint64_t height = static_cast<uint64_t>(bih.biHeight);
    // Rows are padded to whole 32-bit words. For example, 10 pixels at 4 bits are 40 bits, giving
    // a stride of 8 but a rowBytes of 5; with height 3 the check below needs at least 5 + 2 * 8 =
    // 21 bytes after offset.
    const uint64_t stride = (bitCount * width + 31) / 32 * 4;
    const uint64_t rowBytes = (bitCount * width + 7) / 8;
    const uint64_t left = length - offset;
    // Every row's pixels must lie inside the block; the last row may lack its padding.
    if (rowBytes > left || (left - rowBytes) / stride < height - 1) return 0;
    const uint8_t* rows = dib + offset;

    // A full table covers every index a pixel can hold, so this pass runs only for a shorter one.
    if (bitCount != 24 && entries < (uint64_t{1} << bitCount)) {
        // Every index must name an entry of the table before anything is added.
        for (uint64_t y = 0; y < height; ++y) {
            const uint8_t* row = rows + y * stride;
            for (int32_t x = 0; x < bih.biWidth; ++x)
                if (GetPixelIndex(row, x, bitCount) >= entries) return 0;
        }
    }

    for (uint64_t y = 0; y < height; ++y) {
        const uint8_t* row = rows + y * stride;
        for (int32_t x = 0; x < bih.biWidth; ++x) {
            uint8_t r, g, b;
            if (bitCount == 24) {
                // Each 24-bit pixel is stored as blue, green, red.
                b = row[3 * x];
                g = row[3 * x + 1];
                r = row[3 * x + 2];
            } else {
                const RGBQUAD& q = table[GetPixelIndex(row, x, bitCount)];
                b = q.rgbBlue;
                g = q.rgbGreen;
                r = q.rgbRed;
            }
            if (!AddColor(r, g, b)) {
                ReportOutOfMemory();
                return 0;
            }
            // Reducing after every pixel keeps the tree at most maxColors leaves; one reduction
            // can remove several leaves at once.
            while (leafCount > maxColors)
                ReduceTree();
        }
    }
    return 1;
}

uint8_t CQuantizer::GetPixelIndex(const uint8_t* row, int32_t x, uint16_t bitCount) {
    switch (bitCount) {
    case 8:
        return row[x];
    case 4:
        // Even x reads the high nibble. At 1 bit, the most significant bit comes first: x = 10
        // reads bit 5 of byte 1.
        return (x & 1) ? (row[x / 2] & 0x0F) : (row[x / 2] >> 4);
    default: // 1
        return (row[x / 8] >> (7 - (x % 8))) & 1;
    }
}

bool CQuantizer::AddColor(uint8_t r, uint8_t g, uint8_t b) {
    OctreeNode** slot = &root;
    for (uint32_t level = 0;; ++level) {
        if (!*slot) {
            *slot = CreateNode(level);
            if (!*slot) return false;
        }
        OctreeNode* node = *slot;
        if (node->isLeaf) {
            ++node->pixelCount;
            node->redSum += r;
            node->greenSum += g;
            node->blueSum += b;
            return true;
        }
        const uint32_t mask = 0x80u >> level;
        const uint32_t shift = 7 - level;
        // Each channel gives one bit at this level: r = 0x80, g = 0, b = 0xFF at level 0 gives 4 +
        // 0 + 1 = 5.
        const uint32_t index = ((r & mask) >> shift) * 4 + ((g & mask) >> shift) * 2 + ((b & mask) >> shift);
        slot = &node->child[index];
    }
}

OctreeNode* CQuantizer::CreateNode(uint32_t level) {
    OctreeNode* node = new (std::nothrow) OctreeNode{};
    if (!node) return nullptr;
    // New nodes at full depth are leaves. Others go onto the front of their level's list, so
    // reduction takes the newest first.
    if (level == static_cast<uint32_t>(colorBits)) {
        node->isLeaf = 1;
        ++leafCount;
    } else {
        node->next = reducibleNodes[level];
        reducibleNodes[level] = node;
    }
    return node;
}

void CQuantizer::ReduceTree() {
    int32_t level = colorBits - 1;
    while (level > 0 && !reducibleNodes[level])
        --level;
    OctreeNode* node = reducibleNodes[level];
    if (!node) return;
    reducibleNodes[level] = node->next;

    uint64_t red = 0, green = 0, blue = 0;
    uint32_t children = 0;
    // A node is taken only from the deepest non-empty list, and an interior node stays listed
    // until it is reduced, so every child here is a leaf.
    for (OctreeNode*& c : node->child) {
        if (!c) continue;
        red += c->redSum;
        green += c->greenSum;
        blue += c->blueSum;
        node->pixelCount += c->pixelCount;
        DeleteTree(&c);
        ++children;
    }
    node->isLeaf = 1;
    node->redSum = red;
    node->greenSum = green;
    node->blueSum = blue;
    // For example, 257 leaves and a node with 3 children give 257 + 1 - 3 = 255.
    leafCount = leafCount + 1 - children;
}

void CQuantizer::DeleteTree(OctreeNode** slot) {
    OctreeNode* node = *slot;
    for (OctreeNode*& c : node->child)
        if (c) DeleteTree(&c);
    delete node;
    *slot = nullptr;
}

void CQuantizer::SetColorTable(RGBQUAD* prgb) const {
    uint32_t index = 0;
    if (root) GetPaletteColors(root, prgb, index);
}

void CQuantizer::GetPaletteColors(const OctreeNode* node, RGBQUAD* prgb, uint32_t& index) const {
    if (node->isLeaf) {
        // A leaf's count is never 0: a new leaf takes its pixel at once, and a reduced node takes
        // its children's counts.
        prgb[index].rgbBlue = static_cast<uint8_t>(node->blueSum / node->pixelCount);
        prgb[index].rgbGreen = static_cast<uint8_t>(node->greenSum / node->pixelCount);
        prgb[index].rgbRed = static_cast<uint8_t>(node->redSum / node->pixelCount);
        prgb[index].rgbReserved = 0;
        ++index;
        return;
    }
    for (const OctreeNode* c : node->child)
        if (c) GetPaletteColors(c, prgb, index);
}
