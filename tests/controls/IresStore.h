/*
 * Test helpers that build an interface image store in memory: SolidPng renders a one-colour PNG
 * through Qt, IresContents packs named files into the store's byte layout, and LoadAppResources
 * hands those bytes to the application's resource manager.
 */
#pragma once

#include "graphics/ResManager.h"

#include <QBuffer>
#include <QImage>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// A PNG of w x h pixels of one straight 0xAARRGGBB colour.
inline std::vector<uint8_t> SolidPng(int w, int h, uint32_t argb) {
    QImage img(w, h, QImage::Format_ARGB32);
    // fromRgba takes straight, not premultiplied, ARGB, matching Format_ARGB32.
    img.fill(QColor::fromRgba(argb));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// The contents of an interface image store holding the named files.
inline std::vector<uint8_t>
IresContents(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& files) {
    std::vector<uint8_t> index, data;
    // Writes a 32-bit value little-endian, lowest byte first.
    const auto put = [](std::vector<uint8_t>& out, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    // Each index entry is the name, a zero byte, then the file's offset into the data block and
    // its size.
    for (const auto& [name, bytes] : files) {
        index.insert(index.end(), name.begin(), name.end());
        index.push_back(0);
        put(index, static_cast<uint32_t>(data.size()));
        put(index, static_cast<uint32_t>(bytes.size()));
        data.insert(data.end(), bytes.begin(), bytes.end());
    }
    // Header of index size, data size and file count, then the index, then the data. One 5-byte
    // file "a" gives an index of 10 bytes and a header of 10, 5, 1.
    std::vector<uint8_t> contents;
    put(contents, static_cast<uint32_t>(index.size()));
    put(contents, static_cast<uint32_t>(data.size()));
    put(contents, static_cast<uint32_t>(files.size()));
    contents.insert(contents.end(), index.begin(), index.end());
    contents.insert(contents.end(), data.begin(), data.end());
    return contents;
}

// Loads the application's interface image store with the named files.
inline bool LoadAppResources(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& files) {
    const std::vector<uint8_t> contents = IresContents(files);
    return AppResources().ReadContents(contents.data(), contents.size());
}
