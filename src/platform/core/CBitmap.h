#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

// Description of a device-dependent bitmap.
struct BITMAP {
    int32_t bmType = 0;
    int32_t bmWidth = 0;
    int32_t bmHeight = 0;
    int32_t bmWidthBytes = 0; // bytes a row
    uint16_t bmPlanes = 1;
    uint16_t bmBitsPixel = 32;
    void* bmBits = nullptr; // rows top-down
};

// A device-dependent bitmap: its own copy of the bits, handed to the clipboard
// by the user-interface layer.
class CBitmap {
public:
    // Copies the bits described by bm; false when the description is unusable.
    bool CreateBitmapIndirect(const BITMAP* bm) {
        if (!bm || bm->bmWidth <= 0 || bm->bmHeight <= 0 || bm->bmPlanes != 1 || bm->bmBitsPixel == 0 ||
            bm->bmWidthBytes < (static_cast<int64_t>(bm->bmWidth) * bm->bmBitsPixel + 7) / 8)
            return false;
        const size_t n = static_cast<size_t>(bm->bmWidthBytes) * static_cast<size_t>(bm->bmHeight);
        try {
            bits_.assign(n, 0);
        } catch (const std::bad_alloc&) {
            return false;
        }
        if (bm->bmBits) std::memcpy(bits_.data(), bm->bmBits, n);
        desc_ = *bm;
        desc_.bmBits = bits_.data();
        return true;
    }
    bool IsEmpty() const { return bits_.empty(); }
    // The description, with bmBits pointing at the bitmap's own bits.
    const BITMAP& GetBitmap() const { return desc_; }
    const std::vector<uint8_t>& Bits() const { return bits_; }
    void DeleteObject() {
        bits_.clear();
        desc_ = BITMAP{};
    }

private:
    BITMAP desc_;
    std::vector<uint8_t> bits_;
};
