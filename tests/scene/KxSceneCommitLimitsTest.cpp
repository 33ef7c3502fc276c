// Transforms committed again and again until the float's range ends, both
// ways: every file saved on the way opens again, every step draws without a
// report, and the history walks back and forth through what was shown.

#include "SceneFixture.h"
#include "scene/KxScene.h"
#include "support/MessageBoxRecorder.h"
#include "support/ReportRecorder.h"
#include "support/ProgramFolderFiles.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

struct Case {
    const char* what;
    std::function<void(KxScene&)> pend; // one pending transform of the selection
    int commits;
    bool grows; // else the y axis shrinks to nothing
};

const Case kCases[] = {
    {"scale up x10", [](KxScene& d) { d.ScaleSel({30, 30}, 10, 10); }, 45, true},
    {"scale down to 1 %", [](KxScene& d) { d.ScaleSel({30, 30}, 0.01f, 0.01f); }, 30, false},
    {"widen only", [](KxScene& d) { d.ScaleSel({30, 30}, 10, 1); }, 45, true},
    {"turn with a steep skew", [](KxScene& d) { d.TransformSel({30, 30}, 0, 0, 0.5f, 1000, -1000); }, 20, true},
    {"height down to 1 %", [](KxScene& d) { d.ScaleSel({30, 30}, 1, 0.01f); }, 30, false},
};

// Whether m went as far as the float allows: an axis entry near its top, or
// the y axis below its smallest normal steps.
bool AtTheEnd(const Mat4& m, bool grows) {
    if (!grows) return std::fabs(m.m[4]) < 1e-37f && std::fabs(m.m[5]) < 1e-37f;
    float top = 0;
    for (int i : {0, 1, 4, 5}) top = std::max(top, std::fabs(m.m[i]));
    return top > 1e34f;
}

bool Finite(const Mat4& m) {
    for (float v : m.m)
        if (!std::isfinite(v)) return false;
    return true;
}

bool Same(const Mat4& a, const Mat4& b) {
    for (int i = 0; i < 16; ++i)
        if (a.m[i] != b.m[i]) return false;
    return true;
}

TEST_F(SceneTest, CommittedTransformsAtTheFloatsEndsAreSavedAsTheReaderOpensThem) {
    TempProgramFolder folder;
    const std::string path = folder.path() + "/limits.vumo";
    MessageBoxRecorder boxes;
    ReportRecorder reports;
    SImage img;
    img.Create(60, 60);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        KxScene doc;
        auto* s = static_cast<KxShape*>(KxGroup::CreateObj(&doc, KXT_SHAPE, 1));
        MakeSquareShape(*s, 20, 20, 20);
        doc.SelectAll(1);
        std::vector<Mat4> shown{s->mat};
        for (int i = 0; i < c.commits; ++i) {
            SCOPED_TRACE("commit " + std::to_string(i + 1));
            const Mat4 before = s->mat;
            c.pend(doc);
            doc.CommitSel();
            ASSERT_FALSE(doc.editing);
            ASSERT_TRUE(Finite(s->mat));
            if (!Same(s->mat, before)) shown.push_back(s->mat);
            doc.Update();
            img.Fill(0);
            doc.Render(img, {0, 0}, 0);
            ASSERT_EQ(doc.Write(path), 1);
            KxScene read;
            ASSERT_EQ(read.Read(path), 1);
            ASSERT_EQ(read.objs.size(), 1u);
            ASSERT_TRUE(Same(read.objs[0]->mat, s->mat));
        }
        EXPECT_TRUE(AtTheEnd(s->mat, c.grows));
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{});
        EXPECT_EQ(reports.expressions(), std::vector<std::string>{});
        // Back through every placement shown, then forward again.
        for (size_t k = shown.size() - 1; k > 0; --k) {
            ASSERT_EQ(doc.Undo(), 1);
            ASSERT_TRUE(Same(doc.objs[0]->mat, shown[k - 1])) << "undo to " << k - 1;
        }
        EXPECT_EQ(doc.CanUndo(), 0);
        for (size_t k = 1; k < shown.size(); ++k) {
            ASSERT_EQ(doc.Redo(), 1);
            ASSERT_TRUE(Same(doc.objs[0]->mat, shown[k])) << "redo to " << k;
        }
        EXPECT_EQ(doc.CanRedo(), 0);
    }
}

// The writer's own check: a placement no commit would leave (set by hand)
// is refused with the reason, and the old file stays.
TEST_F(SceneTest, AProjectTheReaderWouldRefuseIsNotWritten) {
    TempProgramFolder folder;
    const std::string path = folder.path() + "/kept.vumo";
    MessageBoxRecorder boxes;
    KxScene doc;
    auto* s = static_cast<KxShape*>(KxGroup::CreateObj(&doc, KXT_SHAPE, 1));
    MakeSquareShape(*s, 20, 20, 20);
    ASSERT_EQ(doc.Write(path), 1);
    auto* g = static_cast<KxGroup*>(KxGroup::CreateObj(&doc, KXT_GROUP, 1));
    auto* inner = static_cast<KxShape*>(KxGroup::CreateObj(g, KXT_SHAPE, 1));
    MakeSquareShape(*inner, 0, 0, 10);
    inner->mat.m[5] = INFINITY;
    EXPECT_EQ(doc.Write(path), 0);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"File could not be saved: " + path +
                                                      "\nAn object is placed beyond what a project can hold"});
    KxScene read;
    ASSERT_EQ(read.Read(path), 1);
    EXPECT_EQ(read.objs.size(), 1u) << "the old file as it was";
}

} // namespace
