#pragma once

#include "LibFiles.h"
#include "SceneFixture.h"
#include "scene/FtLib.h"

// A scene test with DejaVu Sans as the one font of the library.
class DejaVuSansTest : public SceneTest {
  protected:
    void SetUp() override {
        ASSERT_EQ(FtLib::InitLibrary(), 0);
        ASSERT_EQ(FtLib::AddFont(nullptr, (kDejaVu + "DejaVuSans.ttf").c_str(), false, -1), 0);
    }
    void TearDown() override {
        FtLib::FreeFt();
        ASSERT_EQ(FtLib::InitLibrary(), 0);
    }
};
