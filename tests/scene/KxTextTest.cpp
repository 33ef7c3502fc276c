/*
 * Tests text layout and editing, and the warp geometry under it. Each fixture test starts with two
 * fonts loaded into FtLib and ends by resetting the library. LayOut lays text out left aligned at
 * one view unit per font unit, so expected positions built from raw FreeType metrics compare
 * directly with carets. ImageBox reads the laid-out outline's box in 26.6 image space, which tests
 * divide by 64. The TextWarp tests run WarpText on hand-built point sets, with no fixture.
 */
#include "scene/KxText.h"

#include "BlockRecord.h"
#include "LibFiles.h"
#include "SceneFixture.h"
#include "scene/FtLib.h"
#include "scene/TextWarp.h"
#include "support/ReportRecorder.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Entry 0 (the fallback) is DejaVu Sans Mono, entry 1 DejaVu Sans.
class KxTextTest : public SceneTest {
  protected:
    // Face(n) indexes FtLib::fonts in the order the fonts are added here, so swapping these two
    // calls swaps which font every test measures.
    void SetUp() override {
        ASSERT_EQ(FtLib::InitLibrary(), 0);
        ASSERT_EQ(FtLib::AddFont(nullptr, (kDejaVu + "DejaVuSansMono.ttf").c_str(), false, -1), 0);
        ASSERT_EQ(FtLib::AddFont(nullptr, (kDejaVu + "DejaVuSans.ttf").c_str(), false, -1), 0);
    }
    // Freeing and initialising again leaves the library empty for the next SetUp, even after a
    // test replaced or altered its fonts.
    void TearDown() override {
        FtLib::FreeFt();
        ASSERT_EQ(FtLib::InitLibrary(), 0);
    }

    // No bounds check: n must be an index of a loaded font.
    static FT_Face Face(int n) { return FtLib::fonts[n].face; }
    // The font's box height in font units, used as the layout scale in most tests.
    static int32_t Height(int n) { return static_cast<int32_t>(Face(n)->bbox.yMax - Face(n)->bbox.yMin); }
    // Advance and kerning of characters in font units.
    static FT_Pos Advance(int n, FT_ULong ch) {
        // FT_LOAD_NO_SCALE leaves the advance in font units; EXPECT rather than ASSERT because
        // fatal assertions only work in void functions.
        EXPECT_EQ(FT_Load_Glyph(Face(n), FT_Get_Char_Index(Face(n), ch), FT_LOAD_NO_SCALE), 0);
        return Face(n)->glyph->advance.x;
    }
    static FT_Pos Kerning(int n, FT_ULong a, FT_ULong b) {
        // Zero-initialised, so a failed call yields no kerning rather than garbage.
        FT_Vector d{};
        EXPECT_EQ(FT_Get_Kerning(Face(n), FT_Get_Char_Index(Face(n), a), FT_Get_Char_Index(Face(n), b),
                                 FT_KERNING_UNSCALED, &d),
                  0);
        return d.x;
    }
};

// Lays text out left aligned with one view unit per font unit of font n.
void LayOut(KxText& t, int32_t fontHeight) {
    // KXT_LEFT is forced here, so tests that need another alignment set flags afterwards and lay
    // out again.
    t.flags = KXT_LEFT;
    t.mat = MatScale(static_cast<float>(fontHeight));
    // Clearing the cache makes Update rebuild even when the same object is laid out twice.
    t.ClearCache();
    const Mat4 id = MatIdentity();
    // A failing ASSERT here returns only from LayOut, not from the calling test, which goes on.
    ASSERT_EQ(t.Update(id, id, id), 0);
}

// The control box of the laid-out outline in image space, 26.6.
FT_BBox ImageBox(const KxText& t) {
    // The control box covers control points too, so it can exceed the inked area on curves; the
    // outline's dx, dy offset moves it into image space.
    FT_BBox cb;
    FT_Outline_Get_CBox(&t.ol, &cb);
    cb.xMin += t.ol.dx;
    cb.xMax += t.ol.dx;
    cb.yMin += t.ol.dy;
    cb.yMax += t.ol.dy;
    return cb;
}

// With spacing s each gap grows by trunc(s * H) font units, and a caret before a character sits
// half a gap earlier. At s = 0.5, caret 1 lands at adv + trunc(0.5H) - 0.25H. Caret 4, at the end,
// still subtracts the quarter. Carets past the end or negative fall back to x = 0.
TEST_F(KxTextTest, CaretSitsInTheMiddleOfTheSpacingBeforeItsCharacter) {
    const int32_t H = Height(0);
    const float adv = static_cast<float>(Advance(0, 'a')); // every glyph of the mono font
    ASSERT_EQ(Advance(0, 'b'), Advance(0, 'a'));
    struct Case {
        float spacing;
        int32_t caret;
        float want; // font units
    } cases[] = {
        {0, 0, 0},
        {0, 1, adv},
        {0, 4, 4 * adv},
        {0.5f, 0, 0}, // at the start no spacing precedes
        {0.5f, 1, adv + std::trunc(0.5f * H) - 0.25f * H},
        {0.5f, 3, 3 * (adv + std::trunc(0.5f * H)) - 0.25f * H},
        {0.5f, 4, 4 * (adv + std::trunc(0.5f * H)) - 0.25f * H}, // the end
        {0.5f, 5, 0}, // beyond the text
        {0, -1, 0},
    };
    for (const Case& c : cases) {
        KxText t;
        t.text = "abab";
        t.spacing = c.spacing;
        t.caret = c.caret;
        LayOut(t, H);
        // Expected positions are truncated to whole font units.
        const float want = std::trunc(c.want);
        EXPECT_NEAR(t.caretPts[0].x, want, 0.05) << c.spacing << " " << c.caret;
        EXPECT_NEAR(t.caretPts[1].x, want, 0.05) << c.spacing << " " << c.caret;
        // Bottom and top ends span the font's box, y downward.
        EXPECT_NEAR(t.caretPts[0].y - t.caretPts[1].y, H, 0.05);
    }
}

// DejaVu Sans kerns 'A' before 'V' inward, which the assertions below confirm before relying on
// it.
TEST_F(KxTextTest, KerningPullsPairsTogether) {
    const int32_t H = Height(1);
    const FT_Pos kern = Kerning(1, 'A', 'V');
    ASSERT_TRUE(FT_HAS_KERNING(Face(1)));
    ASSERT_LT(kern, 0);
    KxText t;
    // This name selects font entry 1; without it the text uses the fallback, entry 0.
    t.font = "DejaVu Sans Book";
    t.text = "AV";
    t.caret = 2;
    LayOut(t, H);
    // The caret after both glyphs is the sum of the two advances plus the negative kerning.
    EXPECT_NEAR(t.caretPts[0].x, Advance(1, 'A') + Advance(1, 'V') + kern, 0.05);
    // The second glyph moved left by the kerning: the line is narrower.
    const FT_BBox kerned = ImageBox(t);
    t.text = "A";
    LayOut(t, H);
    const FT_Pos aRight = Advance(1, 'A');
    t.text = "V";
    LayOut(t, H);
    // The lone "V" starts at the pen origin, so the kerned pair's right edge should be V's right
    // edge moved by A's advance plus the kerning.
    const FT_BBox v = ImageBox(t);
    // Dividing by 64 turns the 26.6 box into font units.
    EXPECT_NEAR(static_cast<double>(kerned.xMax) / 64, static_cast<double>(v.xMax) / 64 + aRight + kern, 0.1);
}

// Two glyphs with spacing 1 gain one gap of H font units. Left alignment keeps the first glyph and
// pushes the last by H. Right alignment keeps the last and pulls the first by H, so no spacing
// trails the line. Centred alignment splits the gap.
TEST_F(KxTextTest, SpacingOfOneFontHeightAndRightAlignment) {
    const int32_t H = Height(0);
    struct Case {
        uint32_t flags;
        float shiftFirst; // font heights the first glyph moves with spacing 1
        float shiftLast;
    } cases[] = {
        {KXT_LEFT, 0, 1},     // the pen start stays
        {KXT_RIGHT, -1, 0},   // the pen end stays: no trailing spacing
        {KXT_CENTER, -0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        FT_BBox box[2];
        for (int s = 0; s < 2; ++s) {
            KxText t;
            t.text = "ii";
            t.spacing = static_cast<float>(s);
            // LayOut forces left alignment, so the case's flags are applied after it and the text
            // is laid out again.
            LayOut(t, H);
            t.flags = c.flags;
            t.ClearCache();
            const Mat4 id = MatIdentity();
            // The return value is not checked; the previous LayOut already asserted success for
            // the same text.
            t.Update(id, id, id);
            box[s] = ImageBox(t);
        }
        EXPECT_NEAR(static_cast<double>(box[1].xMin - box[0].xMin) / 64, c.shiftFirst * H, 0.1) << c.flags;
        EXPECT_NEAR(static_cast<double>(box[1].xMax - box[0].xMax) / 64, c.shiftLast * H, 0.1) << c.flags;
    }
}

// Italic 0.5 is expected to shear the glyph by a quarter of its height. It does so horizontally
// only, around the baseline.
TEST_F(KxTextTest, ItalicSlantsByAQuarterOfTheHeightAtHalf) {
    const int32_t H = Height(1);
    FT_BBox box[2];
    for (int s = 0; s < 2; ++s) {
        KxText t;
        t.font = "DejaVu Sans Book";
        t.text = "I";
        t.italic = 0.5f * static_cast<float>(s);
        LayOut(t, H);
        box[s] = ImageBox(t);
    }
    // 'I' is a bar on the baseline: its foot stays, its top moves by top / 4.
    FT_Load_Glyph(Face(1), FT_Get_Char_Index(Face(1), 'I'), FT_LOAD_NO_SCALE);
    FT_BBox g;
    FT_Outline_Get_CBox(&Face(1)->glyph->outline, &g);
    // The test holds only if the stem's foot is on the baseline, so that its bottom does not move.
    ASSERT_EQ(g.yMin, 0);
    // The top of the stem moves right by trunc(yMax / 4) font units.
    EXPECT_NEAR(static_cast<double>(box[1].xMax - box[0].xMax) / 64, std::trunc(g.yMax * 0.25), 0.1);
    EXPECT_NEAR(static_cast<double>(box[1].xMin - box[0].xMin) / 64, 0, 0.1);
    EXPECT_EQ(box[1].yMin, box[0].yMin);
    EXPECT_EQ(box[1].yMax, box[0].yMax);
}

// The line is the first stem's advance, one font height of spacing and the second stem's ink
// width. Centred on the origin, the first stem's middle lies half a line left plus half an ink
// width, and the second mirrors it.
TEST_F(KxTextTest, RenderedTextCoversItsGlyphs) {
    // Two stems one font height apart, the pair centred on the origin.
    const int32_t H = Height(1);
    FT_Load_Glyph(Face(1), FT_Get_Char_Index(Face(1), 'I'), FT_LOAD_NO_SCALE);
    FT_BBox g;
    FT_Outline_Get_CBox(&Face(1)->glyph->outline, &g);
    const double adv = static_cast<double>(Face(1)->glyph->advance.x);
    // The 50 pixels are the line height that UpdateAndRender is expected to give the font box.
    const double scale = 50.0 / H; // pixels per font unit
    const double lineW = adv + H + g.xMax - g.xMin;
    const double stem1 = (-lineW / 2 + (g.xMax - g.xMin) / 2) * scale;

    KxText t;
    t.font = "DejaVu Sans Book";
    t.text = "II";
    t.spacing = 1;
    SImage img;
    img.Create(200, 100, 0, 1);
    // The 200 by 100 image is drawn with the text origin at its centre, (100, 50).
    UpdateAndRender(t, img, {100, 50});
    // The stems' middles, on the line's vertical centre.
    EXPECT_EQ(PixelAt(img, static_cast<int>(std::floor(100 + stem1)), 50), kRed);
    EXPECT_EQ(PixelAt(img, static_cast<int>(std::floor(100 - stem1)), 50), kRed);
    EXPECT_EQ(PixelAt(img, 100, 50), 0u); // the gap
    // Nothing beyond the stems' box, nothing above or below the glyph.
    const int x0 = static_cast<int>(std::floor(100 - lineW / 2 * scale)) - 1;
    const int x1 = static_cast<int>(std::ceil(100 + lineW / 2 * scale)) + 1;
    const int y0 = static_cast<int>(std::floor(50 - (g.yMax - g.yMin) / 2.0 * scale)) - 1;
    const int y1 = static_cast<int>(std::ceil(50 + (g.yMax - g.yMin) / 2.0 * scale)) + 1;
    int outside = 0, inside = 0;
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x) {
            if (PixelAt(img, x, y) == 0) continue;
            if (x < x0 || x > x1 || y < y0 || y > y1)
                ++outside;
            else
                ++inside;
        }
    EXPECT_EQ(outside, 0);
    // Requiring over 100 lit pixels keeps an empty render from passing the outside check alone.
    EXPECT_GT(inside, 100);
}

// Text with nothing to draw must report success, set empty and leave empty bounds. Missing fonts
// must leave the image untouched and record no reports.
TEST_F(KxTextTest, EmptyTextAndMissingFontsLayOutNothing) {
    ReportRecorder reports;
    const Mat4 id = MatIdentity();
    KxText empty;
    EXPECT_EQ(empty.Update(id, id, id), 0);
    // A default KxText has no text.
    EXPECT_EQ(empty.empty, 1u);
    EXPECT_TRUE(empty.bounds.IsRectEmpty());

    // Nothing loaded: no face to fall back to.
    FtLib::FreeFt();
    ASSERT_EQ(FtLib::InitLibrary(), 0);
    KxText t;
    t.text = "abc";
    SImage img;
    img.Create(50, 50, 0, 1);
    // A nonzero fill shows that nothing, not even a clear, was written.
    img.Fill(0x12345678);
    UpdateAndRender(t, img, {25, 25});
    EXPECT_EQ(t.empty, 1u);
    EXPECT_TRUE(t.ol.IsEmpty());
    EXPECT_EQ(PixelAt(img, 25, 25), 0x12345678u);
    EXPECT_TRUE(reports.expressions().empty());
}

// With a zero-height font box, the layout is expected to use units_per_EM as the font size. Laying
// out at that scale keeps one view unit per font unit.
TEST_F(KxTextTest, ZeroFontBoxFallsBackToTheEmSize) {
    const FT_BBox saved = Face(0)->bbox;
    Face(0)->bbox.yMin = Face(0)->bbox.yMax = 0;
    KxText t;
    t.text = "ab";
    t.caret = 1;
    LayOut(t, Face(0)->units_per_EM);
    // Restored right after layout; TearDown also frees the font.
    Face(0)->bbox = saved;
    EXPECT_EQ(t.empty, 0u);
    EXPECT_NEAR(t.caretPts[0].x, Advance(0, 'a'), 0.05);
    EXPECT_FALSE(t.bounds.IsRectEmpty());
}

// A result of 0 means the key was handled, and clears cached even when the text and caret stay the
// same. A result of 1 leaves everything, cached included, unchanged. The caret is clamped to the
// text length before the key acts: caret 7 in "abc" becomes 3, and left then gives 2.
TEST_F(KxTextTest, EditKeysMoveAndDelete) {
    struct Case {
        const char* text;
        int32_t caret;
        uint32_t key;
        int isChar;
        int result;
        const char* wantText;
        int32_t wantCaret;
    } cases[] = {
        {"abc", 1, 'x', 1, 0, "axbc", 2},
        {"abc", 9, 'x', 1, 0, "abcx", 4},  // the position is clamped
        {"abc", 2, 8, 0, 0, "ac", 1},      // backspace
        {"abc", 0, 8, 0, 0, "abc", 0},
        {"abc", 1, 46, 0, 0, "ac", 1},     // delete
        {"abc", 3, 46, 0, 0, "abc", 3},
        {"abc", 1, 35, 0, 0, "abc", 3},    // end
        {"abc", 2, 36, 0, 0, "abc", 0},    // home
        {"abc", 0, 37, 0, 0, "abc", 0},    // left stops at 0
        {"abc", 3, 39, 0, 0, "abc", 3},    // right stops at the end
        {"abc", 7, 37, 0, 0, "abc", 2},    // clamped first
        {"abc", 1, 65, 0, 1, "abc", 1},    // not an editing key
    };
    for (const Case& c : cases) {
        KxText t;
        t.text = c.text;
        t.caret = c.caret;
        // Marking the cache valid lets each case see whether EditKey invalidated it.
        t.cached = 1;
        EXPECT_EQ(t.EditKey(c.key, c.isChar), c.result) << c.text << " " << c.key;
        EXPECT_EQ(t.text, c.wantText) << c.key;
        EXPECT_EQ(t.caret, c.wantCaret) << c.key;
        EXPECT_EQ(t.cached, c.result == 0 ? 0u : 1u) << c.key;
    }
    KxText t;
    t.text = "hello";
    t.cached = 1;
    // SetCaretEnd puts the caret at the byte length and invalidates the layout.
    t.SetCaretEnd();
    EXPECT_EQ(t.caret, 5);
    EXPECT_EQ(t.cached, 0u);
}

// Carets count bytes, so after "x" and the two-byte character the caret is 3. Moving, backspace
// and delete must skip or remove both bytes together.
TEST_F(KxTextTest, CaretStepsOverWholeDoubleByteCharacters) {
    // Changes the fallback font's entry for this test only; TearDown frees the fonts.
    FtLib::fonts[0].charset = 932;
    const std::string a = "\x82\xA0"; // one character of two bytes
    struct Case {
        std::string text;
        int32_t caret;
        uint32_t key;
        std::string wantText;
        int32_t wantCaret;
    } cases[] = {
        {"x" + a + "y", 3, 37, "x" + a + "y", 1},
        {"x" + a + "y", 1, 39, "x" + a + "y", 3},
        {"x" + a + "y", 3, 8, "xy", 1},
        {"x" + a + "y", 1, 46, "xy", 1},
        {a + a, 4, 8, a, 2},
        {"\x82", 0, 46, "", 0}, // a lead byte without its second byte
    };
    for (const Case& c : cases) {
        KxText t;
        t.text = c.text;
        t.caret = c.caret;
        EXPECT_EQ(t.EditKey(c.key, 0), 0);
        EXPECT_EQ(t.text, c.wantText) << c.key;
        EXPECT_EQ(t.caret, c.wantCaret) << c.key;
    }
    // The caret after the two-byte character sits after its glyph.
    KxText t;
    t.text = "x" + a + "y";
    t.caret = 3;
    LayOut(t, Height(0));
    // In the mono font every glyph has the same advance, so two advances of 'x' place the caret
    // after the two-byte glyph.
    EXPECT_NEAR(t.caretPts[0].x, 2 * Advance(0, 'x'), 0.05);
}

// While selected, the text answers keys whatever their case. Strings pass by pointer, and numbers
// pass as integer percentages stored as fractions: 25 becomes 0.25.
TEST_F(KxTextTest, PropertiesInFormUnitsWhileSelected) {
    KxText t;
    t.selected = 1;
    const std::string hello = "Hello", font = "DejaVu Sans Book";
    t.SetProp("text.text", PropFromPtr(&hello));
    t.SetProp("TEXT.Font", PropFromPtr(&font));
    EXPECT_EQ(t.text, hello);
    EXPECT_EQ(t.font, font);
    struct Case {
        const char* key;
        PropValue set;
        // A null member pointer stands for embolden, which the bold key sets.
        float KxText::*field;
        float stored;
    } cases[] = {
        {"text.bold", 25, nullptr, 0.25f},
        {"text.italic", 50, &KxText::italic, 0.5f},
        {"text.spacing", -10, &KxText::spacing, -0.1f},
        {"text.warp1", 33, &KxText::warp1, 0.33f},
        {"text.warp2", -100, &KxText::warp2, -1.0f},
    };
    for (const Case& c : cases) {
        t.cached = 1;
        t.SetProp(c.key, c.set);
        EXPECT_EQ(t.cached, 0u) << c.key;
        EXPECT_FLOAT_EQ(c.field ? t.*c.field : t.embolden, c.stored) << c.key;
        PropValue v = 0;
        EXPECT_EQ(t.GetProp(c.key, v), 1) << c.key;
        // Reading back gives the integer that was set, so the percent conversion round-trips for
        // these values.
        EXPECT_EQ(v, c.set) << c.key;
    }
    t.SetProp("text.warp0", 5);
    // warp0 is stored unscaled, as a kind number.
    EXPECT_EQ(t.warp0, 5u);
    PropValue v = 0;
    EXPECT_EQ(t.GetProp("text.text", v), 1);
    // The text property hands out the member's own address.
    EXPECT_EQ(PropToPtr<std::string>(v), &t.text);
    // Half-way values go away from zero.
    t.italic = 0.125f;
    t.GetProp("text.italic", v);
    EXPECT_EQ(v, 13);
    t.italic = -0.125f;
    t.GetProp("text.italic", v);
    EXPECT_EQ(v, -13);

    // Unselected, the keys go to the shape, which ignores them.
    t.selected = 0;
    t.cached = 1;
    t.SetProp("text.italic", 10);
    EXPECT_FLOAT_EQ(t.italic, -0.125f);
    EXPECT_EQ(t.cached, 1u);
    EXPECT_EQ(t.GetProp("text.italic", v), 0);
}

TEST_F(KxTextTest, RecordRoundTripAndRefusedVersion) {
    KxText src;
    src.text = "Logo";
    src.font = "DejaVu Sans Book";
    src.spacing = 0.2f;
    src.italic = -0.3f;
    src.warp0 = 4;
    src.warp1 = 0.4f;
    src.warp2 = -0.5f;
    src.flags = KXT_LEFT; // not stored
    src.caret = 3;
    // Write must return 1 and the bytes must read back into an equal object.
    const auto bytes = ArchiveBytes([&](CArchive& ar) { EXPECT_EQ(src.Write(ar), 1); });
    KxText back;
    // Starting left at 1 shows that ReadBlock sets it, to 0 once every byte is consumed.
    uint64_t left = 1;
    ASSERT_EQ(ReadBlock(back, bytes, &left), 1);
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(back.IsEqual(&src), 1);
    // Flags and caret are not stored, so the read object has the default flags and caret 0.
    EXPECT_EQ(back.flags, uint32_t(KXT_OUTLINE_VC));
    EXPECT_EQ(back.caret, 0);

    // The text block follows the shape's own bytes, so its offset is the size of the shape part
    // written alone.
    const auto shapePart = ArchiveBytes([&](CArchive& ar) { src.KxShape::Write(ar); });
    const size_t at = shapePart.size();
    // Offset of spacing: 4 version bytes, then text and font, each after a one-byte length.
    const size_t spacingAt = at + 4 + 1 + src.text.size() + 1 + src.font.size(); // short strings: one length byte
    struct Case {
        const char* what;
        size_t offset;
        uint32_t word;
    } cases[] = {
        {"version 2", at, 2},
        {"spacing NaN", spacingAt, 0x7FC00000},
        {"warp origin infinite", spacingAt + 12, 0x7F800000},
    };
    for (const Case& c : cases) {
        auto bad = bytes;
        std::memcpy(bad.data() + c.offset, &c.word, 4);
        KxText b;
        EXPECT_EQ(ReadBlock(b, bad), 0) << c.what;
    }
}

TEST_F(KxTextTest, CopyAndCompareCarryTheTextSettingsOnly) {
    KxText src;
    src.text = "ab";
    src.warp0 = 2;
    src.caret = 2;
    src.flags = KXT_RIGHT;
    KxText dst;
    // CopyTo copies the text settings but not caret or flags, which stay at their defaults in dst.
    src.CopyTo(&dst);
    EXPECT_EQ(dst.IsEqual(&src), 1);
    EXPECT_EQ(dst.caret, 0);
    EXPECT_EQ(dst.flags, uint32_t(KXT_OUTLINE_VC));
    struct Case {
        const char* what;
        void (*change)(KxText&);
    } cases[] = {
        {"text", [](KxText& t) { t.text = "aB"; }},
        {"font", [](KxText& t) { t.font = "x"; }},
        {"spacing", [](KxText& t) { t.spacing = 0.01f; }},
        {"italic", [](KxText& t) { t.italic = 0.01f; }},
        {"warp0", [](KxText& t) { t.warp0 = 3; }},
        {"warp1", [](KxText& t) { t.warp1 = 0.5f; }},
        {"warp2", [](KxText& t) { t.warp2 = 0.5f; }},
    };
    for (const Case& c : cases) {
        KxText other;
        src.CopyTo(&other);
        c.change(other);
        EXPECT_EQ(other.IsEqual(&src), 0) << c.what;
    }
}

// FindSelText returns the object only when it is selected and is the object asked about. The menu
// label prefers the name over the text.
TEST_F(KxTextTest, FindSelTextAnswersForItselfWhenSelected) {
    KxText t, other;
    EXPECT_EQ(t.FindSelText(&t), nullptr);
    t.selected = 1;
    EXPECT_EQ(t.FindSelText(&t), &t);
    EXPECT_EQ(t.FindSelText(&other), nullptr);
    t.text = "Hello";
    EXPECT_EQ(t.GetMenuLabel(), "Text Hello");
    t.name = "Title";
    EXPECT_EQ(t.GetMenuLabel(), "Text Title");
}

// A rectangle of width w and height h with probes on its middle line.
struct PointSet {
    std::vector<FT_Vector> pts;
    FT_Outline Outline() {
        FT_Outline o{};
        o.points = pts.data();
        o.n_points = static_cast<short>(pts.size());
        return o;
    }
};

// On a 4000 by 1000 rectangle, each edge warp must leave every point within one unit at its flat
// size. At size 0.75 it must move the top middle (point 4) and bottom middle (point 5) in the
// signs listed, and never in x.
TEST(TextWarp, EdgeWarpsAreFlatAtTheirNeutralSize) {
    struct Case {
        uint32_t kind;
        float flatSize;
        int topMoves;    // sign of the top middle's move at size 0.75
        int bottomMoves; // of the bottom middle
    } cases[] = {
        {3, 1.0f / 3, 0, -1}, // arc lower
        {4, 1.0f / 3, 1, 0},  // arc upper
        {5, 1.0f / 3, 1, -1}, // bulge
        {6, 0.5f, 1, 1},      // arch
    };
    const int32_t H = 1000;
    for (const Case& c : cases) {
        PointSet flat{{{0, 0}, {4000, 0}, {4000, 1000}, {0, 1000}, {2000, 1000}, {2000, 0}, {1000, 500}}};
        const PointSet orig = flat;
        PointSet bent = flat;
        FT_Outline of = flat.Outline(), ob = bent.Outline();
        WarpText(c.kind, c.flatSize, 0, H, of, nullptr, 0);
        WarpText(c.kind, 0.75f, 0, H, ob, nullptr, 0);
        for (size_t i = 0; i < flat.pts.size(); ++i) {
            EXPECT_EQ(flat.pts[i].x, orig.pts[i].x) << c.kind << " point " << i;
            EXPECT_NEAR(flat.pts[i].y, orig.pts[i].y, 1) << c.kind << " point " << i;
        }
        // Moves within 2 units count as none, to allow for rounding.
        auto sign = [](FT_Pos v) { return v > 2 ? 1 : v < -2 ? -1 : 0; };
        EXPECT_EQ(sign(bent.pts[4].y - 1000), c.topMoves) << c.kind;
        EXPECT_EQ(sign(bent.pts[5].y - 0), c.bottomMoves) << c.kind;
        EXPECT_EQ(bent.pts[4].x, 2000) << c.kind; // x stays
    }
}

// The radius of the circle through three points.
double Circumradius(const FT_Vector& a, const FT_Vector& b, const FT_Vector& c) {
    const double ab = std::hypot(double(a.x - b.x), double(a.y - b.y));
    const double bc = std::hypot(double(b.x - c.x), double(b.y - c.y));
    const double ca = std::hypot(double(c.x - a.x), double(c.y - a.y));
    const double cross = double(b.x - a.x) * double(c.y - a.y) - double(b.y - a.y) * double(c.x - a.x);
    return ab * bc * ca / (2 * std::fabs(cross));
}

// At size 0.75 the middle line bends on a circle of about 1.055 H: 1 + 100 e^-7.5. For H = 2000
// that is about 2110, whose circumference is about 13260. An 8000-wide line fits and keeps that
// radius. A 20000-wide line does not, and its radius becomes 20000 / 2π, about 3183.
TEST(TextWarp, CircleRadiusFollowsTheSizeOrTheLineLength) {
    const int32_t H = 2000;
    const double r75 = H * (1 + 100 * std::exp(-7.5)); // about 1.055 H
    struct Case {
        uint32_t kind;
        FT_Pos width;
        double radius;
    } cases[] = {
        {1, 8000, r75},
        {2, 8000, r75},
        {1, 20000, 20000 / (2 * 3.1415927)}, // the line is longer than the circle
    };
    for (const Case& c : cases) {
        const FT_Pos w = c.width;
        // Probes on the middle line, which keeps the radius.
        PointSet s{{{0, 0}, {w, 0}, {w, 1000}, {0, 1000}, {w / 10, 500}, {w / 2, 500}, {w * 8 / 10, 500}}};
        FT_Outline o = s.Outline();
        WarpText(c.kind, 0.75f, 0, H, o, nullptr, 0);
        EXPECT_NEAR(Circumradius(s.pts[4], s.pts[5], s.pts[6]), c.radius, 3) << c.kind << " " << w;
        // The middle of the line is the warp's fixed point.
        EXPECT_EQ(s.pts[5].x, w / 2) << c.kind; // the middle stays
        EXPECT_EQ(s.pts[5].y, 500) << c.kind;
    }
    EXPECT_NEAR(r75 / H, 1.055, 0.001);
}

// A height-zero line must still bend, with no division by its height. Sizes below the range must
// give exactly what size 0 gives.
TEST(TextWarp, GuardsAgainstFlatLinesAndHugeRadii) {
    // A line without height bends without dividing by it.
    PointSet flat{{{0, 0}, {3000, 0}, {1500, 0}}};
    FT_Outline of = flat.Outline();
    WarpText(5, 0.75f, 0, 1000, of, nullptr, 0);
    // It follows the bottom curve: the middle sinks deepest, the ends alike.
    EXPECT_LT(flat.pts[2].y, flat.pts[0].y - 100);
    // Ends at equal distance from the middle stay level, since the curve is symmetric about it.
    EXPECT_EQ(flat.pts[0].y, flat.pts[1].y);

    // Sizes below the settings' range keep the radius of size 0.
    PointSet low{{{0, 0}, {4000, 0}, {4000, 1000}, {0, 1000}, {500, 500}}};
    PointSet zero = low;
    FT_Outline ol = low.Outline(), oz = zero.Outline();
    WarpText(1, -50.0f, 0, 1000, ol, nullptr, 0);
    WarpText(1, 0.0f, 0, 1000, oz, nullptr, 0);
    for (size_t i = 0; i < low.pts.size(); ++i) {
        EXPECT_EQ(low.pts[i].x, zero.pts[i].x) << i;
        EXPECT_EQ(low.pts[i].y, zero.pts[i].y) << i;
    }
}

// Kinds 0, 7 and 100 must leave the box's vertical extent as in a line laid out without a warp.
// Kind 6 must raise the top by over one font unit, 64 in 26.6; y grows downward.
TEST_F(KxTextTest, WarpKindsOutsideTheRangeLeaveTheLineStraight) {
    const int32_t H = Height(0);
    KxText straight;
    straight.text = "abc";
    LayOut(straight, H);
    const FT_BBox want = ImageBox(straight);
    for (uint32_t kind : {0u, 7u, 100u}) {
        KxText t;
        t.text = "abc";
        t.warp0 = kind;
        LayOut(t, H);
        const FT_BBox got = ImageBox(t);
        EXPECT_EQ(got.yMin, want.yMin) << kind;
        EXPECT_EQ(got.yMax, want.yMax) << kind;
    }
    KxText bent;
    bent.text = "abc";
    bent.warp0 = 6;
    LayOut(bent, H);
    EXPECT_LT(ImageBox(bent).yMin, want.yMin - 64); // the arch rises
}

} // namespace

namespace {

// Huge or out-of-range settings, as a damaged file could hold, must still give finite caret
// points. Each case's reports are collected and dropped, so renderer reports do not fail the test.
TEST_F(KxTextTest, ExtremeSettingsFromAFileLayOutWithoutFault) {
    struct Case {
        float spacing, italic, warp1, warp2;
        uint32_t warp0;
    } cases[] = {
        {1e30f, 0, 0.75f, 0, 0}, {-1e30f, 0, 0.75f, 0, 2}, {0, 1e30f, 0.75f, 0, 0},
        {0, 0, -1e30f, 1e30f, 1}, {0, 0, 1e30f, -1e30f, 6}, {5, -5, 0.2f, 3, 3},
    };
    for (const Case& c : cases) {
        KxText t;
        t.text = "Wave";
        t.spacing = c.spacing;
        t.italic = c.italic;
        t.warp1 = c.warp1;
        t.warp2 = c.warp2;
        t.warp0 = c.warp0;
        SImage img;
        img.Create(64, 64, 0, 1);
        ReportRecorder reports; // far-off outlines may be reported by the renderer
        UpdateAndRender(t, img, {32, 32});
        for (const Vec3& p : t.caretPts)
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << c.spacing << " " << c.italic;
    }
}

} // namespace

namespace {

// The columns from the leftmost to the rightmost one with anything drawn.
int DrawnWidth(const SImage& img) {
    int left = img.w, right = -1;
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x)
            if (PixelAt(img, x, y) != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    // Counts both end columns.
    return right < left ? 0 : right - left + 1;
}

} // namespace

// A line longer than one outline holds (about 1500 characters of these) is
// drawn whole, with its effects: twice the words, twice the width.
TEST_F(KxTextTest, ALineLongerThanOneOutlineIsDrawnWhole) {
    // Each case applies one drawing effect to the text before it is rendered.
    struct Case {
        const char* what;
        std::function<void(KxText&)> dress;
    } cases[] = {
        {"plain", [](KxText&) {}},
        {"stroked", [](KxText& t) { t.stroke.enable = 1, t.stroke.size = 100; }},
        {"with an outer glow", [](KxText& t) { t.outglow.enable = 1, t.outglow.spread = 100; }},
        {"bold and italic", [](KxText& t) { t.embolden = 0.5f, t.italic = 0.5f; }},
    };
    // One recorder spans all cases, so a report from any case fails the final check.
    ReportRecorder reports;
    for (const Case& c : cases) {
        int width[2];
        for (int n : {0, 1}) {
            KxText t;
            t.font = "DejaVu Sans Book";
            // 125 repetitions of these 12 characters are 1500 characters; n = 1 doubles that.
            for (int i = 0; i < 125 * (n + 1); ++i) t.text += "Logo Design ";
            t.mat = MatScale(1.5f);
            c.dress(t);
            SImage img;
            // The image is only 12 rows high, so only a strip through the line's middle is
            // measured, with the origin at its centre.
            img.Create(3000, 12, 0, 1);
            UpdateAndRender(t, img, {1500, 6});
            width[n] = DrawnWidth(img);
        }
        EXPECT_GT(width[0], 500) << c.what;
        // Doubling the text must double the drawn width, to within 12 pixels.
        EXPECT_NEAR(width[1], 2 * width[0], 12) << c.what;
    }
    EXPECT_EQ(reports.expressions(), std::vector<std::string>{});
}
