#pragma once

#include "graphics/FtLib.h"
#include "graphics/GlyphStore.h"
#include "graphics/KxOutline.h"
#include "graphics/Mat4.h"
#include "graphics/OutlineTestUtil.h"
#include "graphics/SImage.h"
#include "scene/KxShape.h"

#include <gtest/gtest.h>

#include <cstdint>

// Every scene test runs with the font engine's handle.
class SceneTest : public testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_EQ(FtLib::InitLibrary(), 0); }
};

// Gives shape a square outline of side 10 pixels in its own units and a
// matrix that fits its unit box to size x size with the top-left at (x, y).
inline void MakeSquareShape(KxShape& shape, float x, float y, float size) {
    KxOutline ol;
    MakeOutline(ol, {Square(0, 0, 640)});
    shape.SetOutline(ol);
    shape.mat = MatScale(size) * MatTranslateXY(x + size / 2, y + size / 2);
}

// Updates obj for a view without zoom and renders it into img at zpos.
inline void UpdateAndRender(KxObj& obj, SImage& img, CPoint zpos = {}) {
    const Mat4 id = MatIdentity();
    obj.Update(id, id, id);
    obj.Render(img, zpos);
}

inline uint32_t PixelAt(const SImage& img, int x, int y) {
    return *img.PixelPtr(x, y);
}

// Pure red, the shape fill's default colour, as composed.
constexpr uint32_t kRed = 0xFFFF0000;
