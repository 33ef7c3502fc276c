/*
 * Loads the shipped template file and checks its entries after the program's start-up has loaded
 * the fonts that the texts use. The suite setup loads the file once and keeps the result in
 * loaded_. Each test asserts that flag first, then walks the entries. The checks cover count and
 * aspect order, rendering inside the canvas, and menu labels that are unique within each group.
 */
#include "LookData.h"
#include "StartUpData.h"

#include "graphics/Mat4.h"
#include "scene/KxText.h"
#include "scene/TemplateFile.h"
#include "support/MessageBoxRecorder.h"
#include "support/ReportRecorder.h"

#include <functional>
#include <memory>
#include <set>
#include <string>

namespace {

class TemplateData : public StartUpData {
  protected:
    static void SetUpTestSuite() {
        StartUpData::SetUpTestSuite(); // the texts' fonts
        MessageBoxRecorder boxes;
        ReportRecorder reports;
        file_ = std::make_unique<TemplateFile>();
        // A load that returns 1 but raises a message box or report still counts as failed; each
        // test then stops at its first assertion rather than the suite setup aborting.
        loaded_ = file_->Load(kProgramDir + "/tmpf/free.dat") == 1 && boxes.texts().empty() &&
                  reports.reports().empty();
    }
    static void TearDownTestSuite() {
        // The templates are released before the base suite frees the font library.
        file_.reset();
        StartUpData::TearDownTestSuite();
    }

    static bool loaded_;
    static std::unique_ptr<TemplateFile> file_;
};

bool TemplateData::loaded_ = false;
std::unique_ptr<TemplateFile> TemplateData::file_;

} // namespace

TEST_F(TemplateData, HoldsFortyTemplatesByAspectOnFixedCanvasesWithLibraryFonts) {
    ASSERT_TRUE(loaded_);
    EXPECT_GE(file_->entries.size(), 40u);
    float aspect = 0;
    // Entries must come in non-decreasing aspect order; aspect starts at 0, so the first entry
    // always passes.
    for (const auto& s : file_->entries) {
        SCOPED_TRACE(s->name);
        EXPECT_EQ(s->fixed, 1u);
        // Aspect must equal width over height, for example 1.333 for an 800 x 600 canvas.
        EXPECT_FLOAT_EQ(s->Aspect(), float(s->width) / float(s->height));
        EXPECT_GE(s->Aspect(), aspect);
        aspect = s->Aspect();
        EXPECT_GE(s->objs.size(), 2u);
        int texts = 0;
        for (KxObj* o : s->objs)
            if (o->type == KXT_TEXT) {
                ++texts;
                const auto* t = static_cast<const KxText*>(o);
                EXPECT_FALSE(t->text.empty());
                EXPECT_TRUE(FtLib::IsFont(t->font)) << t->font;
            }
        EXPECT_GE(texts, 1);
    }
}

// Each template drawn on its canvas: no failure, every object inside the
// canvas, and a picture with solid parts in several colours.
TEST_F(TemplateData, EveryTemplateRendersInsideItsCanvas) {
    ASSERT_TRUE(loaded_);
    ReportRecorder reports;
    const Mat4 id = MatIdentity();
    for (const auto& s : file_->entries) {
        SCOPED_TRACE(s->name);
        s->Update(id, id, id);
        const CRect canvas = s->GetCanvasRect(1);
        ASSERT_EQ(canvas.Width(), s->width);
        for (KxObj* o : s->objs) {
            const CRect r = o->GetRect(0);
            // The bounds are inclusive, so an object may touch the canvas edge but not cross it.
            EXPECT_TRUE(r.left >= canvas.left && r.top >= canvas.top && r.right <= canvas.right &&
                        r.bottom <= canvas.bottom)
                << o->name << " reaches " << r.left << "," << r.top << " " << r.right << "," << r.bottom;
        }
        SImage img;
        ASSERT_TRUE(img.Create(canvas.Width(), canvas.Height()));
        // Offsetting by minus the canvas corner maps the canvas top-left to pixel 0, 0 of the
        // image.
        s->Render(img, CPoint(-canvas.left, -canvas.top));
        const Visible v = Measure(img);
        // More than a twentieth of the canvas must be at least half opaque, for example over 24000
        // pixels on 800 x 600.
        EXPECT_GT(v.solid, int64_t(canvas.Width()) * canvas.Height() / 20);
        EXPECT_GT(v.colours, 8u);
    }
    EXPECT_TRUE(reports.reports().empty()) << reports.reports().front();
}

// The context menu lists the objects under the pointer by name, a text
// without one by its words: no two objects of a group read alike there.
TEST_F(TemplateData, NoGroupHoldsTwoObjectsListedAlike) {
    ASSERT_TRUE(loaded_);
    // Held in a std::function so that the lambda can call itself for nested groups.
    const std::function<void(const KxGroup&)> check = [&check](const KxGroup& g) {
        std::set<std::string> labels, names;
        for (const KxObj* o : g.objs) {
            EXPECT_TRUE(labels.insert(o->GetMenuLabel()).second) << o->GetMenuLabel();
            // Only non-empty names must be distinct; objects without a name fall back to their
            // menu label, which the line above already checks.
            EXPECT_TRUE(o->name.empty() || names.insert(o->name).second) << o->name;
            // Each nested group is checked on its own, so uniqueness holds only among the direct
            // children of one group.
            if (o->type == KXT_GROUP) check(static_cast<const KxGroup&>(*o));
        }
    };
    for (const auto& s : file_->entries) {
        SCOPED_TRACE(s->name);
        check(*s);
    }
}
