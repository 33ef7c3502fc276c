#pragma once

// Writers of small font and shape library files for the tests.

#include "graphics/DataEnvelope.h"
#include "graphics/FtLib.h"
#include "platform/core/CArchive.h"
#include "scene/KxScene.h"
#include "support/ProgramFolderFiles.h"

#include <gtest/gtest.h>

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

// "data/outm.dat" of the program folder: a project file with one shape per
// side given (a square at the origin, 26.6 units), then a text when withText
// is set.
inline void WriteShapesProject(const std::string& programFolder, const std::vector<long>& sides,
                               bool withText = false) {
    KxScene doc;
    for (long side : sides) {
        KxOutline ol;
        ASSERT_EQ(FT_Outline_New(FtLib::library, 4, 1, &ol), 0);
        const FT_Vector corners[4] = {{0, 0}, {0, side}, {side, side}, {side, 0}};
        for (int i = 0; i < 4; ++i) {
            ol.points[i] = corners[i];
            ol.tags[i] = FT_CURVE_TAG_ON;
        }
        ol.contours[0] = 3;
        static_cast<KxShape*>(KxGroup::CreateObj(&doc, KXT_SHAPE, 1))->SetOutline(ol);
    }
    if (withText) KxGroup::CreateObj(&doc, KXT_TEXT, 1);
    ASSERT_EQ(doc.Write(programFolder + "/data/outm.dat"), 1);
}
