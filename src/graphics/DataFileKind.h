#pragma once

#include <cstdint>

// The kinds of file the program and the data tools wrap in the data-file
// envelope: each has its magic number and its own keystream step. Files
// written with other constants cannot be read.

enum class DataFileKind {
    Project,         // "*.vumo", "*.tv8", "outm.dat"
    StyleLib,        // "style.dat"
    Template,        // "tmpf/<category>.dat"
    GradientPresets, // "gset.dat"
    InterfaceImages, // "ires.dat"
    FontLib,         // "stdfs.dat"
    ShapePoints,     // "outf.dat"
};

inline constexpr uint32_t kKeystreamSeed = 0x5C3A91E7u;

struct DataFileKey {
    uint32_t magic;
    uint32_t step;
};

constexpr DataFileKey KeyOf(DataFileKind kind) {
    switch (kind) {
    case DataFileKind::Project: return {0x39DFu, 0x9E3779B1u};
    case DataFileKind::StyleLib: return {0xA934B209u, 0x7F4A7C15u};
    case DataFileKind::Template: return {0xF039A2B4u, 0x2545F491u};
    case DataFileKind::GradientPresets: return {0x34915099u, 0xC13FA9A9u};
    case DataFileKind::InterfaceImages: return {0x8D6Au, 0x6C8E9CF5u};
    case DataFileKind::FontLib: return {0x2D97u, 0xB5297A4Du};
    case DataFileKind::ShapePoints: return {0xAC92u, 0x3C6EF372u};
    }
    return {0, 0};
}
