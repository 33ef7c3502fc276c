#pragma once

#include "BlockRecord.h"
#include "graphics/SImage.h"
#include "scene/StBase.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

// Puts img into the shared bitmap cache under key, through a bitmap section.
inline void CacheImage(const std::string& key, const SImage& img) {
    const auto bytes = ArchiveBytes([&](CArchive& ar) {
        ar << int32_t(1) << int32_t(1) << int32_t(1) << key;
        img.Write(ar);
    });
    CArchive ar(bytes.data(), bytes.size());
    ASSERT_EQ(StBase::bitman.Read(ar), 1);
    ASSERT_NE(StBase::bitman.Find(key), nullptr);
}
