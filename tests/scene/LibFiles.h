#pragma once

// Writers of small font and shape library files for the tests.

#include "graphics/DataEnvelope.h"
#include "platform/core/CArchive.h"
#include "support/ProgramFolderFiles.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

inline const std::string kDejaVu = "/usr/share/fonts/truetype/dejavu/";

struct ShapePoint {
    uint16_t x, y; // stored words: x bit 15 marks on-curve points, y bit 15 is ignored
};
struct ShapeRec {
    std::vector<ShapePoint> pts;
    std::vector<uint16_t> parts; // word 0, then one per contour
};
struct ShapeCat {
    std::vector<ShapeRec> recs;
    uint32_t outlines;
};

constexpr uint16_t kOn = 0x8000;

// A rectangle contour of on-curve points from (x, y) to (x + w, y + h).
inline std::vector<ShapePoint> Rect(uint16_t x, uint16_t y, uint16_t w, uint16_t h) {
    return {{uint16_t(x | kOn), y},
            {uint16_t((x + w) | kOn), y},
            {uint16_t((x + w) | kOn), uint16_t(y + h)},
            {uint16_t(x | kOn), uint16_t(y + h)}};
}

inline void PutRecord(CArchive& ar, const ShapeRec& r) {
    ar << static_cast<uint16_t>(r.pts.size()) << static_cast<uint16_t>(r.parts.size() - 1);
    for (const ShapePoint& p : r.pts) ar << p.x << p.y;
    for (uint16_t w : r.parts) ar << w;
}

inline std::vector<uint8_t> ShapeLibArchive(const ShapeCat& c0, const ShapeCat& c1) {
    std::vector<uint8_t> out;
    CArchive ar(out);
    ar << uint32_t{0} << uint32_t{0};
    for (const ShapeCat* c : {&c0, &c1}) {
        ar << static_cast<uint32_t>(c->recs.size()) << c->outlines;
        for (const ShapeRec& r : c->recs) PutRecord(ar, r);
    }
    return out;
}

inline std::vector<uint8_t> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Fonts stored by name: (stored name, font bytes).
inline std::vector<uint8_t> FontLibArchive(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& fonts) {
    std::vector<uint8_t> out;
    CArchive ar(out);
    ar << static_cast<uint32_t>(fonts.size());
    for (const auto& [name, bytes] : fonts) {
        ar << name << static_cast<uint32_t>(bytes.size());
        ar.Write(bytes.data(), bytes.size());
    }
    return out;
}
