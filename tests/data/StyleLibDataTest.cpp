#include "LookData.h"

#include "graphics/Mat4.h"
#include "graphics/StrArray.h"
#include "scene/KxShape.h"
#include "support/MessageBoxRecorder.h"
#include "support/ReportRecorder.h"

#include <cstdlib>
#include <memory>
#include <set>
#include <utility>

namespace {

class StyleLibData : public LookData {
  protected:
    static void SetUpTestSuite() {
        LookData::SetUpTestSuite();
        MessageBoxRecorder boxes;
        loaded_ = StBase::stlib.LoadLib(kProgramDir + "/data/style.dat") == 1 && boxes.texts().empty();
    }
    static void TearDownTestSuite() {
        StBase::stlib.Clear();
        LookData::TearDownTestSuite();
    }
    static bool loaded_;
};

bool StyleLibData::loaded_ = false;

} // namespace

TEST_F(StyleLibData, HoldsThirtyNamedShapeStylesOrMore) {
    ASSERT_TRUE(loaded_);
    StrArray names;
    StBase::stlib.GetNames(names);
    EXPECT_GE(names.GetSize(), 30);
    ASSERT_EQ(size_t(names.GetSize()), StBase::stlib.objs.size());
    std::set<std::string> distinct;
    for (int i = 0; i < names.GetSize(); ++i) {
        EXPECT_FALSE(names[i].empty()) << i;
        EXPECT_TRUE(distinct.insert(names[i]).second) << "twice: " << names[i];
        EXPECT_NE(static_cast<KxShape*>(StBase::stlib.objs[size_t(i)])->shape.buf, nullptr) << names[i];
    }
}

namespace {

// A library entry's sample 120 pixels wide, centred in a 200 x 200 image.
bool RenderSample(KxObj* entry, SImage& img) {
    KxShape sample;
    entry->CopyTo(&sample);
    sample.mat = MatScale(120) * MatTranslateXY(100, 100);
    if (!img.Create(200, 200)) return false;
    const Mat4 id = MatIdentity();
    sample.Update(id, id, id);
    sample.Render(img, CPoint(0, 0));
    return true;
}

} // namespace

TEST_F(StyleLibData, EverySampleRendersItsLookWithoutAFailure) {
    ASSERT_TRUE(loaded_);
    ReportRecorder reports;
    for (KxObj* entry : StBase::stlib.objs) {
        SCOPED_TRACE(entry->name);
        SImage img;
        ASSERT_TRUE(RenderSample(entry, img));
        const Visible v = Measure(img);
        EXPECT_GT(v.solid, 800);
        EXPECT_GT(v.colours, 1u);
    }
    EXPECT_TRUE(reports.reports().empty()) << reports.reports().front();
}

// The styles window's grid: a colour variant of every entry in a 40-pixel
// cell, drawn as the window draws it.
TEST_F(StyleLibData, EveryEntryGivesVisibleVariantsInTheStylesWindowGrid) {
    ASSERT_TRUE(loaded_);
    ReportRecorder reports;
    for (int ns = 0; ns < int(StBase::stlib.objs.size()); ++ns) {
        SCOPED_TRACE(StBase::stlib.objs[size_t(ns)]->name);
        for (const auto& [column, row] : {std::pair{2, 0}, std::pair{0, 1}, std::pair{4, 3}}) {
            std::unique_ptr<KxShape> variant(StBase::stlib.MakeVariant(ns, column, row, 5, 4));
            ASSERT_NE(variant, nullptr);
            SImage cell;
            ASSERT_TRUE(cell.Create(40, 40));
            KxStyleLib::DrawItem(cell, CPoint(20, 20), variant.get());
            const Visible v = Measure(cell);
            EXPECT_GT(v.solid, 60) << column << "," << row;
            EXPECT_GT(v.colours, 1u) << column << "," << row;
        }
    }
    EXPECT_TRUE(reports.reports().empty()) << reports.reports().front();
}

namespace {

// Pixels of img laid on a plain ground whose brightness differs from the
// ground's by more than a sixth of the range.
int64_t StandsOut(const SImage& img, uint32_t ground) {
    const auto luma = [](uint32_t r, uint32_t g, uint32_t b) { return (r * 3 + g * 6 + b) / 10; };
    const uint32_t gr = ground >> 16 & 255, gg = ground >> 8 & 255, gb = ground & 255;
    const int ground_luma = int(luma(gr, gg, gb));
    int64_t n = 0;
    for (int32_t y = 0; y < img.h; ++y)
        for (int32_t x = 0; x < img.w; ++x) {
            const uint32_t p = *img.PixelPtr(x, y), keep = 255 - (p >> 24);
            const int l = int(luma((p >> 16 & 255) + gr * keep / 255, (p >> 8 & 255) + gg * keep / 255,
                                   (p & 255) + gb * keep / 255));
            n += std::abs(l - ground_luma) > 42;
        }
    return n;
}

} // namespace

// The library draws its samples on white, and a style is as often put on
// text over a dark ground: on either, a fair part of the sample must show.
TEST_F(StyleLibData, EverySampleStandsOutOnWhiteAndOnADarkGround) {
    ASSERT_TRUE(loaded_);
    for (KxObj* entry : StBase::stlib.objs) {
        SCOPED_TRACE(entry->name);
        SImage img;
        ASSERT_TRUE(RenderSample(entry, img));
        // The sample covers about 120 x 72 pixels; a tenth of that must show.
        EXPECT_GT(StandsOut(img, 0xFFFFFF), 860) << "on white";
        EXPECT_GT(StandsOut(img, 0x1C2230), 860) << "on dark";
    }
}
