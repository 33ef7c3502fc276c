/*
 * Drives the PrintDlg2 print dialog as a user would and checks what it holds and prints. Print
 * runs a callback on the dialog while it is modal. Type, Click and NextUnit work its fields and
 * buttons, and AdvanceTestClock lets its timer take typed text. The dialog keeps the printed
 * rectangle in printer pixels (lw, lh, lx, ly), shows it in the chosen unit, and its preview
 * mirrors those values.
 */
#include "PrintFixture.h"

#include "platform/core/SysColors.h"
#include "platform/ui/DialogTemplate.h"

#include <QApplication>
#include <QFont>

namespace {

using PrintDlg2Test = PrintFixture;

// Unit 0 is inches, 1 centimetres and 2 pixels. At 600 dpi, 1290 pixels is 2.15 inches and 1200 is
// 1200 / 236.22 = 5.08 cm. Pixels are cut toward zero, so 1200.9 shows 1200 and -0.5 shows 0, and
// 3e9 stops at the int maximum.
TEST(PrintUnits, InchesCentimetresAndPrinterPixels) {
    PrintDlg2 d(nullptr);
    d.dpi = 600;
    d.dpcm = 600 / 2.54f;
    struct Case {
        float pixels;
        int unit;
        const char* shown;
    } cases[] = {
        {1200, 0, "2.00"},    {1200, 1, "5.08"}, {1200, 2, "1200"},      {1290, 0, "2.15"},
        {1200.9f, 2, "1200"}, {-0.5f, 2, "0"},   {-1200.9f, 2, "-1200"}, {3e9f, 2, "2147483647"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(d.FormatUnits(c.pixels, c.unit), c.shown) << c.pixels << " unit " << c.unit;

    struct Parse {
        const char* text;
        int unit;
        float pixels;
    } parses[] = {
        {"2", 0, 1200},        {"0.5", 0, 300}, {"2.54", 1, 600}, {"1200", 2, 1200}, {"12.75", 2, 12.75f},
        {"3 inches", 0, 1800}, {"x", 0, 0},     {"", 1, 0},       {"-1", 0, -600},
    };
    // Only a leading number is read: "3 inches" is 3 × 600 = 1800, while "x" and an empty field
    // read as 0.
    for (const auto& p : parses)
        EXPECT_FLOAT_EQ(d.ParseUnits(p.text, p.unit), p.pixels) << p.text << " unit " << p.unit;
}

// At one printer pixel per picture pixel the picture is centred. Its left edge is (5100 − 1200) /
// 2 = 1950, which is 3.25 in or 8.26 cm, and its top is (6600 − 600) / 2 = 3000.
TEST_F(PrintDlg2Test, OpensAtOnePixelAPixelCentredAndSwitchesUnits) {
    printer.dpi = 600; // a page of 5100 by 6600 pixels
    doc.width = 1200;
    doc.height = 600;
    Print([&](PrintDlg2& d) {
        EXPECT_EQ(d.GetWindowText(), "Print Image...");
        EXPECT_EQ(d.iw, 1200);
        EXPECT_EQ(d.ih, 600);
        EXPECT_FLOAT_EQ(d.hre, 5100);
        EXPECT_FLOAT_EQ(d.vre, 6600);
        EXPECT_FLOAT_EQ(d.dpcm, 600 / 2.54f);
        struct Step {
            const char* unit;
            const char* width;
            const char* height;
            const char* left;
            const char* top;
        } steps[] = {
            {"inches", "2.00", "1.00", "3.25", "5.00"},
            {"cm", "5.08", "2.54", "8.26", "12.70"},
            {"pixels", "1200", "600", "1950", "3000"},
        };
        for (const auto& s : steps) {
            EXPECT_EQ(Text(d, PrintDlg2::IDC_WIDTH), s.width) << s.unit;
            EXPECT_EQ(Text(d, PrintDlg2::IDC_HEIGHT), s.height) << s.unit;
            EXPECT_EQ(Text(d, PrintDlg2::IDC_LEFT), s.left) << s.unit;
            EXPECT_EQ(Text(d, PrintDlg2::IDC_TOP), s.top) << s.unit;
            for (int id : {PrintDlg2::IDC_LEFT_UNIT, PrintDlg2::IDC_TOP_UNIT, PrintDlg2::IDC_WIDTH_UNIT,
                           PrintDlg2::IDC_HEIGHT_UNIT})
                EXPECT_EQ(Text(d, id), s.unit);
            // Rewriting the fields in a new unit is not a change by the user.
            AdvanceTestClock(100);
            // The fields hold rounded text, so a tick that re-read them would move lx: 8.26 cm
            // parses back to about 1951.2 pixels, not 1950.
            EXPECT_FLOAT_EQ(d.lw, 1200) << s.unit;
            EXPECT_FLOAT_EQ(d.lx, 1950) << s.unit;
            // The unit cycles inches, centimetres, pixels, in the order of the steps table.
            NextUnit(d);
        }
        Click(d, IDCANCEL);
    });
    // The dialog was shown exactly once. After Cancel the printer exists but got no page and no
    // document name.
    EXPECT_EQ(shown, 1);
    ASSERT_NE(Printer(), nullptr);
    EXPECT_TRUE(Printer()->pages().empty()) << "Cancel prints nothing";
    EXPECT_TRUE(Printer()->docName().empty());
}

TEST_F(PrintDlg2Test, TypedFieldsAreTakenAtTheNextTickKeepingTheProportions) {
    printer.dpi = 600;
    doc.width = 1200;
    doc.height = 600;
    Print([&](PrintDlg2& d) {
        struct Case {
            int field;
            const char* typed;
            const char* width;
            const char* height;
            float lw, lh, lx, ly;
        } cases[] = {
            {PrintDlg2::IDC_WIDTH, "4", "4", "2.00", 2400, 1200, 1950, 3000},
            {PrintDlg2::IDC_HEIGHT, "1.5", "3.00", "1.5", 1800, 900, 1950, 3000},
            {PrintDlg2::IDC_LEFT, "1", "3.00", "1.5", 1800, 900, 600, 3000},
            {PrintDlg2::IDC_TOP, "0.25", "3.00", "1.5", 1800, 900, 600, 150},
            {PrintDlg2::IDC_WIDTH, "x", "x", "0.00", 0, 0, 600, 150}, // not a number reads as 0
        };
        // The typed field keeps its text, while the other size is rewritten to keep the 2:1
        // proportions: width 4 in gives lw 2400, lh 1200 and height "2.00". Left or top moves only
        // that coordinate.
        for (const auto& c : cases) {
            const float lwBefore = d.lw, lxBefore = d.lx, lyBefore = d.ly;
            Type(d, c.field, c.typed);
            // Typing alone leaves the stored rectangle as it was; only the tick from
            // AdvanceTestClock(100) applies it.
            EXPECT_EQ(d.lw, lwBefore) << "nothing is taken before the tick";
            EXPECT_EQ(d.lx, lxBefore);
            EXPECT_EQ(d.ly, lyBefore);
            AdvanceTestClock(100);
            EXPECT_EQ(Text(d, PrintDlg2::IDC_WIDTH), c.width) << c.typed;
            EXPECT_EQ(Text(d, PrintDlg2::IDC_HEIGHT), c.height) << c.typed;
            EXPECT_FLOAT_EQ(d.lw, c.lw) << c.typed;
            EXPECT_FLOAT_EQ(d.lh, c.lh) << c.typed;
            EXPECT_FLOAT_EQ(d.lx, c.lx) << c.typed;
            EXPECT_FLOAT_EQ(d.ly, c.ly) << c.typed;
            // The preview follows.
            EXPECT_FLOAT_EQ(d.m_preview.lw, c.lw) << c.typed;
            EXPECT_FLOAT_EQ(d.m_preview.lx, c.lx) << c.typed;
            EXPECT_FLOAT_EQ(d.m_preview.ly, c.ly) << c.typed;
        }
        Click(d, IDCANCEL);
    });
}

TEST_F(PrintDlg2Test, APrintedSizeBeyondTheBoundIsRefusedAndTheDialogStays) {
    printer.dpi = 600;
    doc.width = 120;
    doc.height = 60;
    for (const char* width : {"99999999", "nan", "108.34"}) { // inches; 108.34 is 65004 pixels
        boxes.clear();
        bool open = false;
        Print([&](PrintDlg2& d) {
            Type(d, PrintDlg2::IDC_WIDTH, width);
            AdvanceTestClock(100);
            Click(d, PrintDlg2::IDC_PRINT);
            // IsModal still true after Print shows the refusal kept the dialog up, and Cancel then
            // ends it so Print returns.
            open = d.IsModal();
            if (open) Click(d, IDCANCEL);
        });
        ASSERT_NE(Printer(), nullptr);
        EXPECT_TRUE(Printer()->pages().empty()) << width;
        EXPECT_TRUE(open) << width;
        ASSERT_EQ(boxes.size(), 1u) << width;
        EXPECT_EQ(boxes[0].text, "The printed size is too large. Please enter a smaller width and height.");
    }
}

TEST_F(PrintDlg2Test, FitToPageFillsTheNarrowerWayAndCentres) {
    printer.dpi = 600; // 5100 by 6600
    struct Case {
        int32_t w, h;
        float lw, lh, lx, ly;
    } cases[] = {
        {1200, 600, 5100, 2550, 0, 2025}, // wide: the page's width
        {600, 1200, 3300, 6600, 900, 0},  // tall: the page's height
        {510, 660, 5100, 6600, 0, 0},     // the page's proportions
    };
    // Fit takes the smaller page-to-picture ratio. For 1200 by 600 that is min(5100/1200,
    // 6600/600) = 4.25, giving 5100 by 2550 with top (6600 − 2550) / 2 = 2025. For 600 by 1200 it
    // is 5.5, giving 3300 by 6600 with left 900.
    for (const auto& c : cases) {
        doc.width = c.w;
        doc.height = c.h;
        Print([&](PrintDlg2& d) {
            Click(d, PrintDlg2::IDC_FIT);
            EXPECT_FLOAT_EQ(d.lw, c.lw) << c.w << "x" << c.h;
            EXPECT_FLOAT_EQ(d.lh, c.lh) << c.w << "x" << c.h;
            EXPECT_FLOAT_EQ(d.lx, c.lx) << c.w << "x" << c.h;
            EXPECT_FLOAT_EQ(d.ly, c.ly) << c.w << "x" << c.h;
            EXPECT_FLOAT_EQ(d.m_preview.lh, c.lh);
            // Two steps from inches reach pixels, so the width field shows lw as a whole number.
            NextUnit(d);
            NextUnit(d);
            EXPECT_EQ(Text(d, PrintDlg2::IDC_WIDTH), std::to_string(static_cast<int>(c.lw)));
            // The fields hold what was set: the next tick changes nothing.
            AdvanceTestClock(100);
            EXPECT_FLOAT_EQ(d.lw, c.lw);
            Click(d, IDCANCEL);
        });
    }
}

// With no objects the picture is 0 by 0, and the height derived from the width stays 0. Fit keeps
// the typed 200 pixels (2 inches at 100 dpi). Printing still yields one page, opaque white at
// (100, 100).
TEST_F(PrintDlg2Test, EmptyPictureDividesByNothing) {
    doc.fixed = 0; // no objects: an empty picture
    printer.dpi = 100;
    Print([&](PrintDlg2& d) {
        EXPECT_EQ(d.iw, 0);
        Type(d, PrintDlg2::IDC_WIDTH, "2");
        AdvanceTestClock(100);
        EXPECT_FLOAT_EQ(d.lh, 0);
        Click(d, PrintDlg2::IDC_FIT);
        EXPECT_FLOAT_EQ(d.lw, 200) << "nothing to fit";
        Click(d, PrintDlg2::IDC_PRINT);
    });
    ASSERT_NE(Printer(), nullptr);
    ASSERT_EQ(Printer()->pages().size(), 1u);
    EXPECT_EQ(Printer()->pages()[0].pixel(100, 100), 0xFFFFFFFFu) << "a blank page";
}

TEST_F(PrintDlg2Test, PreviewShowsThePageAndWhereThePictureGoes) {
    // The pixels below are those of dialog units of 6 x 13: the dialog font
    // is one of that size while the test runs.
    struct DialogFont6x13 {
        QFont before = QApplication::font();
        DialogFont6x13() { QApplication::setFont(QFont(QStringLiteral("Comic Neue"))); }
        ~DialogFont6x13() { QApplication::setFont(before); }
    } font;
    // Every preview pixel position below rests on these base units, so the test stops if the font
    // did not give them.
    ASSERT_EQ(DialogBaseUnits(8), CSize(6, 13));
    // 770 by 1000 printer pixels in a 174 by 255 preview: 5 printer pixels
    // a preview pixel, the page 154 by 200 at (10, 27).
    printer.dpi = 100;
    printer.widthInches = 7.7;
    printer.heightInches = 10;
    doc.width = 200;
    doc.height = 100;
    Print([&](PrintDlg2& d) {
        CRect r;
        d.m_preview.GetClientRect(&r);
        ASSERT_EQ(r, CRect(0, 0, 174, 255));
        d.m_preview.UpdateWindow(); // painted once shown, as it was hidden before
        const QImage& img = d.m_preview.backing();
        const COLORREF face = GetSysColor(COLOR_BTNFACE);
        const QRgb faceRgb = qRgb(GetRValue(face), GetGValue(face), GetBValue(face));
        const QRgb white = qRgb(255, 255, 255), shadow = qRgb(50, 50, 50), hatch = qRgb(200, 200, 200),
                   back = qRgb(230, 230, 230);
        // The picture (200 by 100, centred at (285, 450)): from (59, 92) to
        // (95, 108) on the page, 2 pixels in on every side.
        struct Pixel {
            int x, y;
            QRgb want;
        } pixels[] = {
            {0, 0, faceRgb},   {9, 27, faceRgb},  {10, 27, white},    {163, 226, white},  {164, 28, faceRgb},
            {164, 29, shadow}, {11, 228, shadow}, {10, 228, faceRgb}, {164, 227, shadow}, {68, 119, white},
            {69, 118, white},  {69, 119, back},   {70, 121, hatch},   {104, 134, back},   {104, 135, white},
            {105, 134, white}, {77, 122, hatch},  {78, 127, back},
        };
        // The page's last pixel is (163, 226) = (10 + 154 − 1, 27 + 200 − 1), where 27 is (255 −
        // 200) / 2 rounded down. The shadow lies right of it and below it. The picture's box runs
        // from page (59, 92) + (10, 27) = (69, 119) up to (105, 135), where white resumes.
        for (const auto& p : pixels)
            EXPECT_EQ(img.pixel(p.x, p.y), p.want) << p.x << "," << p.y;

        // A picture too small to see still shows 2 by 2 pixels.
        NextUnit(d);
        NextUnit(d);
        Type(d, PrintDlg2::IDC_WIDTH, "1");
        Type(d, PrintDlg2::IDC_LEFT, "0");
        Type(d, PrintDlg2::IDC_TOP, "0");
        AdvanceTestClock(100);
        // The box still covers (12, 29) to (13, 30), the page origin plus the 2-pixel inset, with
        // white just beyond it.
        EXPECT_EQ(img.pixel(12, 29), back);
        EXPECT_EQ(img.pixel(13, 30), back);
        EXPECT_EQ(img.pixel(14, 29), white);
        EXPECT_EQ(img.pixel(12, 31), white);
        Click(d, IDCANCEL);
    });
}

} // namespace
