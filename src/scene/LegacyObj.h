#pragma once

#include "graphics/GlyphStore.h"
#include "graphics/HlsColor.h"

#include <cstdint>
#include <string>

class CArchive;

// One text line or shape of a project file of record versions 0 to 9, as read;
// the object made for it converts it with ImportLegacy.
struct LegacyLine {
    static constexpr int32_t kOutlineKind = 0x1000; // the record carries an outline

    std::string text = "New Text"; // a text's text, a shape's name
    std::string font = "Timeless Bold";
    int32_t kind = -1;
    int32_t spacing = 0; // extra character spacing in legacy pixels
    float height = 48;   // a text's size; a shape's vertical scale
    float width = 48;    // a shape's horizontal scale
    float stretch = 1.0f;
    float turn = 0;       // a shape's rotation in whole turns
    uint32_t mirror = 0;  // 1 left to right, 2 top to bottom
    uint32_t rotated = 0; // non-zero: turn applies
    HlsColor fill = {0, 0, 0};
    uint32_t strokeOn = 0;
    uint32_t shadowOn = 0;
    int32_t shadowSize = 0;
    float strokeOpacity = 0.5f;
    float strokeSize = 0.5f;
    HlsColor strokeColor = {0, 0, 100};
    int32_t shadowAngle = 45; // degrees
    int32_t shadowDistance = 5;
    float shadowOpacity = 0.5f;
    HlsColor shadowColor = {0, 0, 100};
    uint32_t gradientOn = 0;
    int32_t gradientAngle = 90; // degrees
    HlsColor gradientStart = {0, 0, 240};
    HlsColor gradientEnd = {0, 0, 0};
    float gradientStartOpacity = 1.0f;
    float gradientEndOpacity = 1.0f;
    GlyphStore outline; // present when kind is kOutlineKind

    // The line record, versions 0 to 3. 0 for another version, a float the
    // conversion uses that is not a number (or would overflow there), or a
    // refused outline record.
    int Read(CArchive& ar);
};

// The object record around a legacy line: its position and type code.
struct LegacyObj {
    LegacyLine line;
    std::string name; // not used
    int32_t type = 0; // 0 text, 1 shape, 2 bitmap
    float x = 0, y = 0;
    float reserved[2] = {1.0f, 1.0f};

    // Fewest bytes an object record can take (empty strings, a one-byte
    // font, no outline): 4 + 154 for the line + 1 + 16 + 4.
    static constexpr uint64_t kMinBytes = 179;

    // Record versions 0 and 1; 0 when the record must be refused.
    int Read(CArchive& ar);
};
