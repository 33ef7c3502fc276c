#include "Decoders.h"
#include "ExportFixture.h"
#include "graphics/SampleImages.h"
#include "scene/KxBitmap.h"

#include <png.h>

namespace {

// Pixels that differ from their neighbours, with alpha from 255 down to
// about 128 when translucent is set.
std::vector<uint32_t> Pattern(int w, int h, bool translucent = false) {
    std::vector<uint32_t> px(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t a = translucent ? 255 - uint32_t(x + y) % 128 : 255;
            px[size_t(y) * w + x] =
                a << 24 | uint32_t(x * 7 % 256) << 16 | uint32_t(y * 13 % 256) << 8 | uint32_t((x ^ y) % 256);
        }
    return px;
}

std::vector<uint8_t> Indices(int w, int h, int colours) {
    std::vector<uint8_t> idx(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            idx[size_t(y) * w + x] = uint8_t((x / 3 + y / 5) % colours);
    return idx;
}

const std::vector<uint32_t> kPalette = {0xFFFF0000, 0xFF00C000, 0xFF0000FF, 0x80FFFF00, 0xFF202020};

// A document without a fixed canvas, its pictures imported as "Import
// Image..." does; the bitmap cache is emptied after each test.
class ProjectPicturesTest : public ExportTest {
  protected:
    void SetUp() override {
        ExportTest::SetUp();
        doc->Clear();
        doc->fixed = 0;
        doc->transparent = 1;
    }
    void TearDown() override {
        doc->Clear();
        StBase::bitman.FreeBitmaps({}, {});
        ExportTest::TearDown();
    }

    // The picture of bytes as file name, placed with its centre at (x, y).
    KxBitmap* Import(const std::string& name, const sample::Bytes& bytes, float x, float y) {
        const std::string path = Path(name);
        sample::WriteFile(path, bytes);
        std::string key;
        EXPECT_EQ(StBase::bitman.LoadBitmap(path, key), 1) << name;
        auto* b = static_cast<KxBitmap*>(KxGroup::CreateObj(doc.get(), KXT_BITMAP, 1));
        b->bmid = key;
        b->name = name;
        b->mat = MatTranslateXY(x, y);
        return b;
    }
    Decoded Exported(const std::string& name) {
        EXPECT_EQ(Export(name), 0) << name;
        return ReadPng(Path(name));
    }
};

} // namespace

// Five pictures of as many kinds, four of them at the corners and a gloss of
// a changed shape on the fifth: the project saved and opened again, in the
// same run and with every cached picture gone as after a restart, exports
// the same picture.
TEST_F(ProjectPicturesTest, FivePicturesExportTheSameAfterASaveAndAnOpen) {
    // Moved by whole even amounts, as a drag at 50 % zoom moves them.
    Import("photo.jpg", sample::Jpeg(720, 477, Pattern(720, 477)), -500, -300);
    Import("rgba16.png", sample::Png16(300, 200, Pattern(300, 200, true)), 560, -560);
    Import("palette.png", sample::PngPalette(200, 133, Indices(200, 133, 5), kPalette), -560, 440);
    Import(
        "anim.gif",
        sample::Gif(100, 100, Indices(100, 100, 4), {0xFF000000, 0xFFFF8000, 0xFF0080FF, 0xFFFFFFFF}, -1, 3),
        600, 440);
    KxBitmap* cmyk = Import("cmyk.jpg", sample::JpegCmyk(720, 477, Pattern(720, 477)), 40, 60);
    cmyk->glitter.enable = 1;
    cmyk->glitter.points[1] = {-420.5f, -730.25f, 0};
    ASSERT_EQ(doc->objs.size(), 5u);

    const Decoded before = Exported("before.png");
    ASSERT_GT(before.w, 0);
    ASSERT_EQ(before.colourType, PNG_COLOR_TYPE_RGBA);
    const std::string project = Path("five.vumo");
    ASSERT_EQ(doc->Write(project), 1);

    for (const bool restart : {false, true}) {
        SCOPED_TRACE(restart ? "opened with the pictures read from the file" : "opened in the same run");
        if (restart) {
            doc->Clear();
            ASSERT_EQ(StBase::bitman.GetCount(), 0);
        }
        ASSERT_EQ(doc->Open(project), 1);
        const Decoded after = Exported("after.png");
        EXPECT_EQ(after.w, before.w);
        EXPECT_EQ(after.h, before.h);
        EXPECT_TRUE(after.pixels == before.pixels) << "the pixels differ";
    }
    EXPECT_TRUE(boxes.texts().empty());
    EXPECT_TRUE(reports.reports().empty());
}
