#include "LookData.h"

#include "graphics/Mat4.h"
#include "graphics/StrArray.h"
#include "scene/KxShape.h"
#include "support/MessageBoxRecorder.h"
#include "support/ReportRecorder.h"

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

TEST_F(StyleLibData, EverySampleRendersItsLookWithoutAFailure) {
    ASSERT_TRUE(loaded_);
    ReportRecorder reports;
    const Mat4 id = MatIdentity();
    for (KxObj* entry : StBase::stlib.objs) {
        SCOPED_TRACE(entry->name);
        KxShape sample;
        entry->CopyTo(&sample);
        sample.mat = MatScale(120) * MatTranslateXY(100, 100);
        SImage img;
        ASSERT_TRUE(img.Create(200, 200));
        sample.Update(id, id, id);
        sample.Render(img, CPoint(0, 0));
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
