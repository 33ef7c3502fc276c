/*
 * Exercises the scene document through its public calls: canvas and export rectangles, selection
 * frames, picking, interactive transforms, style pages, the text caret, canvas records and file
 * round trips. Most tests build a document from the fixture's squares, call Update to refresh
 * bounds, then Render into an SImage and probe single pixels, where a square paints kRed and an
 * untouched pixel reads 0. Interactive transforms follow one order: select, set the pending matrix
 * mo with MoveSel, ScaleSel or TransformSel, then fold it in with CommitSel or a selection change.
 * Bitmaps live in the static StBase::bitman cache, so the test that caches one frees it at its
 * end.
 */
#include "scene/KxScene.h"

#include "CachedBitmap.h"
#include "SceneFixture.h"
#include "platform/core/CArchive.h"
#include "scene/KxBitmap.h"
#include "support/ReportRecorder.h"

#include <string>

namespace {

using KxSceneTest = SceneTest;

// Frame dash colours as PixelAt reads them; the text caret is drawn black too.
constexpr uint32_t kBlack = 0xFF000000, kWhite = 0xFFFFFFFF;

// Creates a shape child of g and makes it a square of the given side with its top-left at (x, y);
// its bounds come out one pixel wider on each side, so (10, 20, 30) gives (9, 19, 41, 51).
KxShape* AddSquare(KxGroup& g, float x, float y, float size) {
    auto* s = static_cast<KxShape*>(KxGroup::CreateObj(&g, KXT_SHAPE, 1));
    MakeSquareShape(*s, x, y, size);
    return s;
}

// A bitmap child of g showing the image cached under key, placed by m.
void AddBitmap(KxGroup& g, const std::string& key, const Mat4& m) {
    auto* b = static_cast<KxBitmap*>(KxGroup::CreateObj(&g, KXT_BITMAP, 1));
    b->bmid = key;
    b->mat = m;
}

TEST_F(KxSceneTest, CanvasRectangleAtScales) {
    struct {
        uint32_t fixed;
        int32_t w, h;
        float scale;
        CRect want;
    } cases[] = {
        {1, 801, 600, 1, {-400, -300, 401, 300}},
        {1, 801, 600, 0.5f, {-200, -150, 201, 150}}, // ceil(400.5) = 401
        {1, 800, 600, 2, {-800, -600, 800, 600}},
        {1, 1, 1, 1, {0, 0, 1, 1}},
        {1, 3, 5, 0.1f, {0, 0, 1, 1}},
    };
    // For a fixed canvas the width and height are scaled and rounded up, then split around the
    // origin with the smaller half on the left and top: 801 at 0.5 gives 401, so -200 and 201; 3 x
    // 5 at 0.1 rounds 0.3 and 0.5 up to 1, giving (0, 0, 1, 1).
    for (const auto& c : cases) {
        KxSceneHolder h;
        h.fixed = c.fixed;
        h.width = c.w;
        h.height = c.h;
        EXPECT_EQ(h.GetCanvasRect(c.scale), c.want) << c.w << "x" << c.h << " at " << c.scale;
    }

    // A free canvas is the objects' bounds from the last update.
    KxSceneHolder free;
    AddSquare(free, 10, 20, 30);
    SImage none;
    UpdateAndRender(free, none);
    // The square covers 10..40 by 20..50, and its bounds add a one-pixel margin on each side.
    EXPECT_EQ(free.GetCanvasRect(1), CRect(9, 19, 41, 51));
    EXPECT_EQ(free.GetCanvasRect(7), free.GetCanvasRect(1)) << "the scale is not applied again";
}

TEST_F(KxSceneTest, AFreeCanvasOfObjectsAtTheEndsOfTheRangeHasAWidthAndHeight) {
    // Pixel bounds stop 2^28 from the origin; a few pixels of margin lie
    // around them.
    constexpr int32_t kFar = (1 << 28) + 8;
    SImage img;
    img.Create(4, 4, 0xFF00FF00);
    CacheImage("g", img);
    struct Case {
        const char* name;
        void (*fill)(KxGroup&);
    } cases[] = {
        {"a bitmap reaching both ends", [](KxGroup& g) { AddBitmap(g, "g", MatScale(536870912.0f)); }},
        {"bitmaps at either end",
         [](KxGroup& g) {
             AddBitmap(g, "g", MatTranslateXY(-1.07e9f, -1.07e9f));
             AddBitmap(g, "g", MatTranslateXY(1.07e9f, 1.07e9f));
         }},
        {"shapes at either end",
         [](KxGroup& g) {
             AddSquare(g, -2e9f, -2e9f, 10);
             AddSquare(g, 2e9f, 2e9f, 10);
         }},
        {"a reflection far below its object",
         [](KxGroup& g) {
             KxShape* s = AddSquare(g, 0, -2e8f, 100);
             s->reflect.enable = 1;
             s->reflect.pos = 2.2e7f;
         }},
    };
    // Each case must still give a rectangle inside plus or minus kFar that has area, whichever way
    // the far objects are spread.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KxSceneHolder free;
        c.fill(free);
        SImage none;
        UpdateAndRender(free, none);
        const CRect r = free.GetCanvasRect(1);
        EXPECT_GE(r.left, -kFar);
        EXPECT_GE(r.top, -kFar);
        EXPECT_LE(r.right, kFar);
        EXPECT_LE(r.bottom, kFar);
        EXPECT_GT(r.Width(), 0);
        EXPECT_GT(r.Height(), 0);
    }
    // Drops the bitmap "g" cached above so the static cache does not carry it into later tests.
    StBase::bitman.FreeBitmaps({}, {});
}

TEST_F(KxSceneTest, ExportRectangleFollowsTheScale) {
    KxScene doc;
    // With no objects, a free canvas has nothing to bound.
    EXPECT_TRUE(doc.GetExportRect(1).IsRectEmpty()) << "an empty free canvas";
    doc.fixed = 1;
    // The default fixed canvas is 800 x 600, centred on the origin.
    EXPECT_EQ(doc.GetExportRect(1), CRect(-400, -300, 400, 300)) << "an empty fixed canvas";
    doc.fixed = 0;

    // Worked example: the square covers 10..40 by 20..50; scaled by 2 it covers 20..80 by 40..100,
    // and the margin is added after scaling, giving (19, 39, 81, 101), while the zoom of 3 plays
    // no part.
    AddSquare(doc, 10, 20, 30);
    doc.zoom = 3;
    doc.Update();
    EXPECT_EQ(doc.GetExportRect(2), CRect(19, 39, 81, 101)) << "the export scale, not the zoom";
    // Update alone renders nothing, so the document and the object's view cache stay unfilled.
    EXPECT_EQ(doc.IsCached(), 0);
    EXPECT_EQ(doc.objs[0]->cached, 0u) << "the view caches are rebuilt at the next paint";
}

// A document with a selected square A at (0, 0) of side 10 and a selected
// group G of two squares at (40, 0) and (70, 30), both of side 10.
struct FramedDoc {
    KxScene doc;
    KxShape* a;
    KxGroup* g;
    // Selecting the document marks its top-level objects, as the frame test shows for A and G.
    FramedDoc() {
        a = AddSquare(doc, 0, 0, 10);
        g = static_cast<KxGroup*>(KxGroup::CreateObj(&doc, KXT_GROUP, 1));
        AddSquare(*g, 40, 0, 10);
        AddSquare(*g, 70, 30, 10);
        doc.SetSelected(1);
    }
    // Updates first so bounds follow any change made since, then paints at offset (5, 5) with the
    // focus flag set into a blank image whose untouched pixels read 0.
    SImage Paint() {
        SImage img;
        img.Create(100, 60);
        doc.Update();
        doc.Render(img, {5, 5}, 1);
        return img;
    }
};

TEST_F(KxSceneTest, FramesOfTheSelectedTopLevelObjects) {
    FramedDoc f;
    SImage img = f.Paint();
    EXPECT_EQ(f.doc.rendered, 1u);
    // A's rectangle (-1, -1, 11, 11) and G's (39, -1, 81, 41), moved by (5, 5):
    // clockwise from the top-left, 4 black pixels then 6 white (the corner
    // itself is drawn again last, on the way up).
    EXPECT_EQ(PixelAt(img, 5, 4), kBlack);
    // Worked example: (5, 4) lies 1 pixel right of A's frame corner (4, 4), inside the first 4
    // black; (8, 4) is 4 along, the first white; (45, 4) is 1 along from G's corner (44, 4).
    EXPECT_EQ(PixelAt(img, 7, 4), kBlack);
    EXPECT_EQ(PixelAt(img, 8, 4), kWhite);
    EXPECT_EQ(PixelAt(img, 45, 4), kBlack);
    // G's frame runs 44..85 across; from its corner, (85, 30) is 41 pixels along the top and 26
    // down, 67 in all, and 67 mod 10 = 7 falls in the white part.
    EXPECT_EQ(PixelAt(img, 85, 30), kWhite) << "G's right side";
    // (74, 34) is where the inner square at (70, 30), bounds from (69, 29), would have its own
    // frame corner.
    EXPECT_EQ(PixelAt(img, 74, 34), 0u) << "a shape inside the group has no frame of its own";
    // (10, 10) is scene (5, 5), inside A.
    EXPECT_EQ(PixelAt(img, 10, 10), kRed);

    f.doc.phase = 3;
    img = f.Paint();
    // With phase 3 the dash count starts 3 along, so (5, 4), 1 along, becomes 4: the first white.
    EXPECT_EQ(PixelAt(img, 5, 4), kWhite) << "the dashes start at the phase";
    EXPECT_EQ(PixelAt(img, 45, 4), kWhite);

    f.a->SetSelected(0);
    img = f.Paint();
    EXPECT_EQ(PixelAt(img, 5, 4), 0u) << "unselected";
    // (46, 4) is 2 along G's corner, 5 with the phase: white, so G keeps its frame alone.
    EXPECT_EQ(PixelAt(img, 46, 4), kWhite);
}

TEST_F(KxSceneTest, NoFramesWhileHiddenOrTransforming) {
    struct {
        int32_t phase;
        uint32_t editing;
    } cases[] = {{-1, 0}, {0, 1}, {5, 1}};
    // A phase of -1 hides the frames, and editing 1 hides them at any phase; the objects are still
    // drawn and rendered is still set.
    for (const auto& c : cases) {
        FramedDoc f;
        f.doc.phase = c.phase;
        f.doc.editing = c.editing;
        SImage img = f.Paint();
        EXPECT_EQ(PixelAt(img, 5, 4), 0u) << c.phase << " " << c.editing;
        EXPECT_EQ(PixelAt(img, 45, 4), 0u) << c.phase << " " << c.editing;
        EXPECT_EQ(PixelAt(img, 10, 10), kRed);
        EXPECT_EQ(f.doc.rendered, 1u);
    }
}

TEST_F(KxSceneTest, ZoomAndTheInteractiveTransformReachTheObjects) {
    FramedDoc f;
    f.doc.zoom = 2;
    f.doc.mo = MatTranslateXY(3, 0);
    f.g->SetSelected(0);
    f.doc.Update();
    // Worked example: A, selected, covers 0..10, zoomed to 0..20, margin -1..21, then mo's 3
    // pixels give (2, -1, 24, 21); G, unselected, covers 40..80 by 0..40, zoomed to 80..160 by
    // 0..80, then the margin is added.
    EXPECT_EQ(f.a->bounds, CRect(2, -1, 24, 21)) << "selected: zoomed, then moved in view pixels";
    EXPECT_EQ(f.g->bounds, CRect(79, -1, 161, 81)) << "unselected: zoomed only";
}

TEST_F(KxSceneTest, RenderedFlagAndCaches) {
    FramedDoc f;
    f.Paint();
    EXPECT_EQ(f.doc.IsCached(), 1);
    f.doc.SetProp("styles.general.blend", 0);
    EXPECT_EQ(f.doc.IsCached(), 0) << "a property write needs a new render";
    f.Paint();
    // ClearCacheIfSel resets the document's rendered flag and the view caches of selected objects,
    // A among them.
    f.doc.ClearCacheIfSel();
    EXPECT_EQ(f.doc.rendered, 0u);
    EXPECT_EQ(f.a->cached, 0u);
    f.Paint();
    f.doc.ClearCache();
    EXPECT_EQ(f.doc.IsCached(), 0);
}

TEST_F(KxSceneTest, ExportRenderDrawsTheObjectsAloneAtItsScale) {
    FramedDoc f;
    f.Paint();
    const float scale = 0.5f;
    const CRect r = f.doc.GetExportRect(scale);
    // The objects span 0..80 by 0..40; at 0.5 that is 0..40 by 0..20, plus the one-pixel margin.
    EXPECT_EQ(r, CRect(-1, -1, 41, 21));
    SImage img;
    img.Create(r.Width(), r.Height());
    // Shifting by -TopLeft, here (1, 1), puts the rectangle's corner at the image's (0, 0); pixel
    // (37, 17) is then scene (36, 16), inside the halved square 35..40 by 15..20.
    EXPECT_EQ(f.doc.ExportRender(img, -r.TopLeft(), scale), 0);
    EXPECT_EQ(PixelAt(img, 0, 0), 0u) << "no frames";
    EXPECT_EQ(PixelAt(img, 3, 3), kRed);
    EXPECT_EQ(PixelAt(img, 37, 17), kRed) << "the square at (70, 30) halved";
    // Export leaves the rendered flag and the view caches as unset as before it.
    EXPECT_EQ(f.doc.IsCached(), 0);
    EXPECT_EQ(f.a->cached, 0u);
}

} // namespace

namespace {

// Three overlapping squares A (bottom), B and C (top) at (0, 0), (5, 5) and
// (10, 10), side 20, drawn at zpos (100, 100).
struct Stack {
    KxScene doc;
    KxShape *a, *b, *c;
    Stack() {
        a = AddSquare(doc, 0, 0, 20);
        b = AddSquare(doc, 5, 5, 20);
        c = AddSquare(doc, 10, 10, 20);
        // zpos offsets view points by (100, 100), so a view point minus 100 gives the scene point
        // used in the tests below.
        doc.zpos = {100, 100};
        doc.Update();
    }
    // Names the selected squares in A, B, C order, "" for none.
    std::string Sel() const {
        return std::string(a->selected ? "A" : "") + (b->selected ? "B" : "") + (c->selected ? "C" : "");
    }
};

TEST_F(KxSceneTest, ClicksCycleDownThroughOverlappingObjects) {
    Stack s;
    const CPoint spot{115, 115}, empty{300, 300};
    std::string seen;
    // Each plain click at scene (15, 15), inside all three squares, selects one object: the
    // topmost first, then stepping down and wrapping from A back to C.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(s.doc.SelectAt(spot, 0), 1u);
        seen += s.Sel() + " ";
    }
    EXPECT_EQ(seen, "C B A C ");
    // A click that hits nothing returns 0, resets the cycle offset clickofs and clears the
    // selection.
    EXPECT_EQ(s.doc.SelectAt(empty, 0), 0u);
    EXPECT_EQ(s.doc.clickofs, 0);
    EXPECT_EQ(s.Sel(), "");
    s.doc.SelectAt(spot, 0);
    EXPECT_EQ(s.Sel(), "C");
    s.doc.SelectAt(spot, 1);
    EXPECT_EQ(s.Sel(), "BC") << "add takes the next unselected object under the spot";

    KxScene none;
    EXPECT_EQ(none.SelectAt({0, 0}, 0), 0u);
    EXPECT_EQ(none.clickofs, 0);
}

TEST_F(KxSceneTest, PickingAndRubberBand) {
    Stack s;
    std::vector<KxObj*> under;
    // (107, 107) is scene (7, 7): inside A and B but short of C, which starts at 10; the list runs
    // bottom to top.
    s.doc.ObjectsAt({107, 107}, under);
    EXPECT_EQ(under, (std::vector<KxObj*>{s.a, s.b}));
    EXPECT_EQ(s.doc.IsOverSelection({107, 107}), 0);
    s.b->SetSelected(1);
    EXPECT_EQ(s.doc.IsOverSelection({107, 107}), 1);
    // (128, 128) is scene (28, 28), beyond B's square at 5..25.
    EXPECT_EQ(s.doc.IsOverSelection({128, 128}), 0) << "only C lies there";

    s.doc.SelectAll(0);
    // The corners may come in either order; the rectangle is scene -10..27, which touches C
    // without containing it, so touching is enough.
    EXPECT_EQ(s.doc.SelectInRect({127, 127, 90, 90}), 1u) << "a rectangle dragged up and left";
    EXPECT_EQ(s.Sel(), "ABC");
    s.doc.SelectAll(0);
    // Scene -5..6 reaches A and B but not C's square at 10.
    EXPECT_EQ(s.doc.SelectInRect({95, 95, 106, 106}), 1u);
    EXPECT_EQ(s.Sel(), "AB");
    // The document's selected flag follows whether anything is selected.
    EXPECT_EQ(s.doc.selected, 1u);
    s.doc.SelectAll(0);
    EXPECT_EQ(s.doc.selected, 0u);
    EXPECT_EQ(s.Sel(), "");
}

TEST_F(KxSceneTest, InteractiveTransformsReplaceMo) {
    Stack s;
    s.doc.MoveSel({10, 0});
    EXPECT_EQ(s.doc.editing, 0u) << "nothing selected: nothing happens";
    EXPECT_EQ(s.doc.mo, MatIdentity());

    // The object's flag and the document's flag are both set by hand here, without a selection
    // call.
    s.c->SetSelected(1);
    s.doc.selected = 1;
    s.doc.MoveSel({10, 0});
    s.doc.MoveSel({4, 6});
    EXPECT_EQ(s.doc.editing, 1u);
    EXPECT_EQ(s.doc.mo, MatTranslateXY(4, 6)) << "the whole offset, not accumulated";
    // A pending transform clears the moved object's view cache.
    EXPECT_EQ(s.c->cached, 0u);

    const float pi = 3.14159265f;
    struct {
        float flipx, flipy;
        Vec3 in, want;
    } flips[] = {
        {0, pi, {15, 3, 0}, {5, 3, 0}},   // mirrored left to right about x = 10
        {pi, 0, {15, 3, 0}, {15, 17, 0}}, // top to bottom about y = 10
        {pi / 2, 0, {15, 3, 0}, {15, 10, 0}}, // collapsed onto the line y = 10
    };
    // About the centre (10, 10) the angles act like scaling by their cosine: flipy of pi maps x =
    // 15 to 10 - 5 = 5, flipx of pi maps y = 3 to 17, and pi/2 gives 0 and flattens y to 10.
    for (const auto& f : flips) {
        s.doc.TransformSel({10, 10}, f.flipx, f.flipy, 0, 0, 0);
        const Vec3 p = MatTransformPoint(s.doc.mo, f.in);
        EXPECT_NEAR(p.x, f.want.x, 1e-4) << f.flipx << " " << f.flipy;
        EXPECT_NEAR(p.y, f.want.y, 1e-4) << f.flipx << " " << f.flipy;
    }
    // Worked example: (11, 11) is 1 off the centre (10, 10) in each axis, so factors 2 and 3 give
    // (12, 13); the scale replaces the flips instead of adding to them.
    s.doc.ScaleSel({10, 10}, 2, 3);
    const Vec3 p = MatTransformPoint(s.doc.mo, {11, 11, 0});
    EXPECT_FLOAT_EQ(p.x, 12);
    EXPECT_FLOAT_EQ(p.y, 13);
}

// A scale pending when the document is cleared (a new project) goes with
// the objects it was made on: the next object, selected and changed, keeps
// its place, and nothing is reported.
TEST_F(KxSceneTest, APendingTransformGoesWithTheClearedDocument) {
    ReportRecorder reports;
    KxScene doc;
    AddSquare(doc, 0, 0, 10)->SetSelected(1);
    doc.selected = 1;
    doc.ScaleSel({5, 5}, 3, 3);
    ASSERT_EQ(doc.editing, 1u);
    // Clear drops the pending scale together with the objects it was made on.
    doc.Clear();
    KxShape* next = AddSquare(doc, 40, 40, 10);
    const Mat4 placed = next->mat;
    doc.SelectIf(next);
    ASSERT_EQ(next->selected, 1u);
    // PushUndo is where a pending transform would be committed; next's unchanged matrix shows none
    // is left.
    doc.PushUndo();
    next->name = "changed";
    EXPECT_EQ(next->mat, placed);
    EXPECT_EQ(doc.editing, 0u);
    EXPECT_EQ(reports.reports(), std::vector<std::string>{});
}

TEST_F(KxSceneTest, AnObjectScaledFarDrawsItsVisiblePartWithoutAReport) {
    // Four times 1000 % about the middle of its right edge: the square reaches
    // 10^6 pixels to the left, its right edge stays at x = 100.
    ReportRecorder rec;
    KxScene doc;
    KxShape* a = AddSquare(doc, 0, 0, 100);
    a->SetSelected(1);
    doc.selected = 1;
    // Each commit folds the 10x scale into the square, so the next ScaleSel starts from the grown
    // square with mo reset.
    for (int n = 0; n < 4; ++n) {
        doc.ScaleSel({100, 50}, 10, 10);
        doc.CommitSel();
    }
    SImage img;
    img.Create(200, 60);
    doc.phase = -1; // no selection frame
    doc.Update();
    // Render returns 0 with no report although the square spans about 10^6 pixels; x = 0 and 98
    // lie inside it, 110 beyond its right edge at 100.
    EXPECT_EQ(doc.Render(img, {0, 0}, 0), 0);
    EXPECT_EQ(rec.expressions(), std::vector<std::string>{});
    for (int y : {0, 30, 59}) {
        EXPECT_EQ(PixelAt(img, 0, y), kRed) << y;
        EXPECT_EQ(PixelAt(img, 98, y), kRed) << y;
        EXPECT_EQ(PixelAt(img, 110, y), 0u) << y;
    }
}

TEST_F(KxSceneTest, EnabledStylesByPage) {
    KxScene doc;
    KxShape* s = AddSquare(doc, 0, 0, 10);
    struct {
        bool shapeSelected, glossOn;
        int want[12]; // pages 0 to 11
    } cases[] = {
        {false, false, {-1, 1, -1, -1, -1, -1, -1, -1, -1, 0, 0, -1}},
        {true, false, {-1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, -1}},
        {true, true, {-1, 1, 1, 0, 0, 0, 0, 0, 0, 1, 0, -1}},
    };
    // With nothing selected only page 1 reads 1 and pages 9 and 10 read 0; selecting the square
    // sets page 2 to 1 and pages 3 to 10 to 0, and page 9 reads 1 once its gloss is on; pages 0,
    // 11 and 12 stay -1 throughout.
    for (const auto& c : cases) {
        doc.SelectAll(c.shapeSelected);
        s->glitter.enable = c.glossOn;
        for (int page = 0; page < 12; ++page)
            EXPECT_EQ(doc.GetEnabledStyles(page), c.want[page]) << "page " << page << " " << c.shapeSelected;
    }
    EXPECT_EQ(doc.GetEnabledStyles(12), -1);
}

} // namespace

namespace {

TEST_F(KxSceneTest, CaretTextStepsThroughTheSelectedTexts) {
    KxScene doc;
    KxText* t[3];
    for (int i = 0; i < 3; ++i) {
        t[i] = static_cast<KxText*>(KxGroup::CreateObj(&doc, KXT_TEXT, 1));
        // Bounds set by hand, 20 pixels apart, stack the texts top to bottom with t[0] topmost.
        t[i]->bounds = {0, 20 * i, 10, 20 * i + 10};
    }
    // The square is selected as well but is skipped, not being a text.
    AddSquare(doc, 0, 0, 10);
    doc.SelectAll(1);
    EXPECT_EQ(doc.GetCurrent(), t[0]) << "the topmost text";
    // StepCurrent(1) moves down to the next selected text.
    EXPECT_EQ(doc.StepCurrent(1), t[1]);
    EXPECT_EQ(doc.StepCurrent(1), t[2]);
    EXPECT_EQ(doc.StepCurrent(1), t[0]) << "wraps to the top";
    EXPECT_EQ(doc.StepCurrent(0), t[2]) << "upwards from the top wraps to the bottom";
    // Page 11 reads 1 while there is a current text and -1 once there is none.
    EXPECT_EQ(doc.GetEnabledStyles(11), 1);

    t[2]->SetSelected(0);
    // GetCurrent returns null once the current text loses its selection; SelectAll(0) also resets
    // the current field.
    EXPECT_EQ(doc.GetCurrent(), nullptr) << "no longer selected";
    doc.SelectAll(0);
    EXPECT_EQ(doc.current, nullptr);
    EXPECT_EQ(doc.GetEnabledStyles(11), -1);
}

} // namespace

namespace {

TEST_F(KxSceneTest, CanvasSettingsFromAFileAreRangeChecked) {
    struct {
        int32_t w, h;
        uint32_t dpi;
        int want;
    } cases[] = {
        {801, 600, 300, 1}, {1, 65000, 1, 1}, {0, 600, 72, 0},  {801, 65001, 72, 0},
        {-5, 600, 72, 0},   {801, 600, 0, 0}, {65001, 1, 72, 0},
    };
    // ReadCanvas accepts width and height in 1..65000 with a nonzero dpi; 65001 in either axis, a
    // size of 0 or below, or dpi 0 is refused.
    for (const auto& c : cases) {
        KxSceneHolder src;
        src.fixed = 1;
        src.width = c.w;
        src.height = c.h;
        src.dpi = c.dpi;
        src.bkcolor = {10, 20, 30};
        src.units = 2;
        std::vector<uint8_t> bytes;
        {
            // The writing archive is closed before a reader opens the same bytes.
            CArchive ar(bytes);
            src.WriteCanvas(ar);
            ar.Close();
        }
        KxSceneHolder back;
        CArchive ar(bytes.data(), bytes.size());
        EXPECT_EQ(back.ReadCanvas(ar), c.want) << c.w << "x" << c.h << " at " << c.dpi;
        // An accepted record restores every field IsEqual compares; a refused one leaves the
        // defaults, 800 wide at dpi 72.
        if (c.want) {
            EXPECT_EQ(back.IsEqual(&src), 1);
        } else {
            EXPECT_EQ(back.width, 800) << "a refused record changes nothing";
            EXPECT_EQ(back.dpi, 72u);
        }
    }
}

} // namespace

namespace {

TEST_F(KxSceneTest, CaretShowsInPhasesSixToNineWithTheFocus) {
    struct {
        int32_t phase;
        int focus;
        bool shown;
    } cases[] = {{6, 1, true}, {9, 1, true}, {5, 1, false}, {0, 1, false}, {7, 0, false}, {-1, 1, false}};
    // The caret shows only for phase 6..9 with the focus flag set; phase 5, 0 or -1, or no focus,
    // leave it off.
    for (const auto& c : cases) {
        KxScene doc;
        auto* t = static_cast<KxText*>(KxGroup::CreateObj(&doc, KXT_TEXT, 1));
        doc.SelectIf(t);
        ASSERT_EQ(doc.GetCurrent(), t);
        // The caret is the vertical segment from (20, 30) to (20, 10), so (20, 20) lies on it and
        // (23, 20) three pixels off.
        t->caretPts[0] = {20, 30, 0};
        t->caretPts[1] = {20, 10, 0};
        doc.phase = c.phase;
        SImage img;
        img.Create(40, 40);
        doc.Render(img, CPoint(0, 0), c.focus);
        EXPECT_EQ(PixelAt(img, 20, 20) == kBlack, c.shown) << c.phase << " " << c.focus;
        EXPECT_EQ(PixelAt(img, 23, 20), 0u);
    }
}

} // namespace

namespace {

// A picture glossed as a whole: the root's gloss spans the square A at
// (0, 0) of side 100, as a file can hold it; B, of side 20, lies beside A.
struct GlossedDoc {
    KxScene doc;
    KxShape *a, *b;
    GlossedDoc() {
        a = AddSquare(doc, 0, 0, 100);
        b = AddSquare(doc, 150, 40, 20);
        doc.glitter.enable = 1;
        // The root matrix, built from a scale of 100 and a move to (50, 50), places the root's own
        // gloss: the test shows it over A's top while (50, 95) stays plain, and B at 150..170 is
        // outside A's area.
        doc.mat = MatScale(100) * MatTranslateXY(50, 50);
        doc.phase = -1; // no frames
    }
    SImage Paint() {
        SImage img;
        img.Create(200, 100);
        doc.Update();
        doc.Render(img, {0, 0}, 0);
        return img;
    }
};

// The first pixel of A's square where two paintings differ, as "x,y", or "".
std::string FirstChangeOverA(const SImage& was, const SImage& now) {
    // Scans row by row, left to right, over 0..99 in each axis, the area of A's square.
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            if (PixelAt(was, x, y) != PixelAt(now, x, y)) return std::to_string(x) + "," + std::to_string(y);
    return "";
}

// The root's matrix places the picture's own gloss: a transform of some
// objects, while dragged and once committed, leaves it where it was.
TEST_F(KxSceneTest, TransformsOfTheSelectionLeaveThePicturesGlossInPlace) {
    struct {
        const char* what;
        void (*transform)(KxScene&);
    } cases[] = {
        {"a move", [](KxScene& d) { d.MoveSel({0, 30}); }},
        {"a scale", [](KxScene& d) { d.ScaleSel({160, 50}, 0.5f, 2); }},
        {"a turn", [](KxScene& d) { d.TransformSel({160, 50}, 0, 0, 0.5f, 0, 0); }},
    };
    // Each case transforms B alone and compares A's pixels both while the transform is pending and
    // after CommitSel, then checks that the root matrix never moved.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GlossedDoc f;
        const SImage before = f.Paint();
        ASSERT_NE(PixelAt(before, 50, 10), kRed) << "glossed above the curve";
        ASSERT_EQ(PixelAt(before, 50, 95), kRed) << "plain below it";
        const Mat4 root = f.doc.mat;
        f.doc.SelectIf(f.b);
        c.transform(f.doc);
        EXPECT_EQ(FirstChangeOverA(before, f.Paint()), "") << "while dragged";
        f.doc.CommitSel();
        EXPECT_EQ(FirstChangeOverA(before, f.Paint()), "") << "committed";
        EXPECT_EQ(f.doc.mat, root);
        EXPECT_NE(f.b->bounds, CRect(150, 40, 170, 60)) << "B took the transform";
    }
}

// Select All on an empty document, then a drag: nothing changed, no step.
TEST_F(KxSceneTest, ADragOnAnEmptyDocumentIsNoStep) {
    KxScene doc;
    // SelectAll on no objects, then a move and a commit, must leave the root matrix alone and add
    // no undo step.
    doc.SelectAll(1);
    doc.MoveSel({20, 10});
    doc.CommitSel();
    EXPECT_EQ(doc.mat, MatIdentity());
    EXPECT_EQ(doc.CanUndo(), 0);
}

// Forty objects, each enlarged tenfold in a gesture of its own: the file
// saved then reads back as the same document.
TEST_F(KxSceneTest, ManyObjectsEnlargedOneByOneSaveAndReadBack) {
    KxScene doc;
    // 40 squares of side 2 in 8 columns 30 apart, 5 rows deep.
    for (int i = 0; i < 40; ++i) AddSquare(doc, float(i % 8) * 30, float(i / 8) * 30, 2);
    for (KxObj* o : doc.objs) {
        // Update refreshes bounds after the previous commit, so the centre taken below matches the
        // object's current place.
        doc.Update();
        doc.SelectAll(0);
        doc.SelectIf(o);
        const CPoint c = o->bounds.CenterPoint();
        doc.ScaleSel(c, 10, 10);
        doc.CommitSel();
    }
    // Writes the whole document to bytes, expecting Write to return 1.
    const auto record = [](KxSceneHolder& h) {
        std::vector<uint8_t> bytes;
        CArchive ar(bytes);
        EXPECT_EQ(h.Write(ar), 1);
        ar.Close();
        return bytes;
    };
    const std::vector<uint8_t> bytes = record(doc);
    KxSceneHolder back;
    CArchive ar(bytes.data(), bytes.size());
    ASSERT_EQ(back.Read(ar), 1);
    // Writing the read-back document again must give identical bytes, so the round trip loses or
    // changes nothing.
    EXPECT_TRUE(record(back) == bytes);
}

} // namespace
