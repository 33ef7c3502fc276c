/*
 * Tests of whole print runs, each built on PrintFixture: a test sets up the scripted printer and
 * the document, runs Print with a script that works the dialog, then checks what the run left
 * behind. That means the message boxes shown, the print dialog records, the pages of the held
 * memory printer, files on disk and recorded reports. The printer DC held in g_printDlg carries
 * over between runs, so tests with several cases call FreePrinterDC first to make each case ask
 * for a printer again.
 */
#include "PrintFixture.h"
#include "PdfEndFailure.h"

#include "app/AddressSpaceLimit.h"
#include "support/FileSizeLimit.h"
#include "support/UserInput.h"

#include <gmock/gmock.h>

#include <QDir>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using PrintJobTest = PrintFixture;

// Page pixels as QImage::pixel returns them; the canvas background these tests set is expected to
// print as kBlue.
constexpr QRgb kPaper = 0xFFFFFFFF, kShape = 0xFFFF0000, kBlue = 0xFF0000FF;

// Creates a shape inside g and shapes it as a square of the given size at (x, y). In the tests
// below, (-20, -10) with size 10 covers the left 10 by 10 pixels of a 40 by 20 canvas.
KxShape* AddSquare(KxGroup& g, float x, float y, float size) {
    auto* s = static_cast<KxShape*>(KxGroup::CreateObj(&g, KXT_SHAPE, 1));
    MakeSquareShape(*s, x, y, size);
    return s;
}

// A dialog ended with extended error 0 is a plain cancel and shows nothing; any other code is
// shown in decimal (0x1007 is 4103).
TEST_F(PrintJobTest, PrintDialogFailureIsToldAndCancelIsNot) {
    struct Case {
        DWORD error;
        std::vector<std::string> messages;
    } cases[] = {
        {0, {}},
        {0x1007, {"Common dialog function PrintDlg failed: 4103"}},
    };
    for (const auto& c : cases) {
        boxes.clear();
        // Returning false means the print dialog was not confirmed, so no printer is held.
        answer = [&](PrintDialogCall& call) {
            call.extendedError = c.error;
            return false;
        };
        // Without a printer, the "Print Image..." dialog must never come up.
        Print([](PrintDlg2&) { ADD_FAILURE() << "no dialog without a printer"; });
        std::vector<std::string> got;
        for (const auto& b : boxes) {
            got.push_back(b.text);
            EXPECT_EQ(b.caption, "Print Error");
            EXPECT_EQ(b.type & MB_ICONERROR, MB_ICONERROR);
            EXPECT_EQ(b.owner, &owner);
        }
        EXPECT_EQ(got, c.messages) << c.error;
        EXPECT_EQ(g_printDlg.hDC, nullptr);
    }
}

// The first printer chosen cannot take bitmaps, so it is refused with a box and the print dialog
// is asked for again; only a good second choice leads on to the picture dialog.
TEST_F(PrintJobTest, PrinterWithoutBitmapOutputIsRefusedAndTheDialogComesAgain) {
    struct Case {
        bool secondGood; // the printer chosen the second time takes bitmaps
        int shown;
    } cases[] = {{false, 0}, {true, 1}};
    for (const auto& c : cases) {
        dialogs.clear();
        boxes.clear();
        shown = 0;
        answer = [&](PrintDialogCall& call) {
            call.target = printer;
            // The fixture records the dialog before calling answer, so dialogs.size() is 1 on the
            // first call (no bitmap output, confirmed) and 2 on the second.
            call.target.dibToDevice = dialogs.size() > 1;
            return dialogs.size() == 1 || c.secondGood;
        };
        Print([&](PrintDlg2& d) { Click(d, IDCANCEL); });
        EXPECT_EQ(dialogs.size(), 2u);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text,
                  "Device doesn't support bits copying (RC_DIBTODEV), please choose different printer");
        EXPECT_EQ(boxes[0].caption, "Print Error");
        EXPECT_EQ(boxes[0].type & MB_ICONERROR, MB_ICONERROR);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(g_printDlg.hDC != nullptr, c.secondGood);
        // Drops the held printer so the next case asks from scratch.
        FreePrinterDC();
    }
}

// One confirmed print dialog holds its DC, and later Print calls reuse it without asking until
// Print Setup replaces or drops it.
TEST_F(PrintJobTest, PrinterIsKeptUntilPrintSetup) {
    doc.width = 10;
    doc.height = 10;
    const auto cancel = [](PrintDlg2& d) { Click(d, IDCANCEL); };
    Print(cancel);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].lStructSize, 66u);
    EXPECT_EQ(dialogs[0].Flags, PD_RETURNDC);
    EXPECT_EQ(dialogs[0].hwndOwner, &owner);
    EXPECT_EQ(dialogs[0].nFromPage, 1);
    EXPECT_EQ(dialogs[0].nToPage, 1);
    EXPECT_EQ(dialogs[0].nCopies, 1);
    Print(cancel);
    EXPECT_EQ(dialogs.size(), 1u) << "the held printer is used again";
    EXPECT_EQ(shown, 2);

    // Print setup confirmed: the printer chosen there is held and used.
    ASSERT_NE(g_printDlg.hDC, nullptr);
    // The scripted printer answers 300 dpi by default; 150 below tells the setup's DC apart from
    // the first.
    EXPECT_EQ(g_printDlg.hDC->GetDeviceCaps(LOGPIXELSX), 300);
    printer.dpi = 150;
    PrintDlg2 setup(&owner);
    EXPECT_EQ(setup.Setup(&owner), 1);
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(dialogs[1].Flags, PD_RETURNDC | PD_PRINTSETUP);
    ASSERT_NE(g_printDlg.hDC, nullptr);
    EXPECT_EQ(g_printDlg.hDC->GetDeviceCaps(LOGPIXELSX), 150);
    Print(cancel);
    EXPECT_EQ(dialogs.size(), 2u);

    // Print setup cancelled: none is held, so the next print asks again.
    answer = [](PrintDialogCall&) { return false; };
    // A cancelled setup releases the held DC, not just keeps the old one.
    setup.Setup(&owner);
    EXPECT_EQ(g_printDlg.hDC, nullptr);
    answer = [&](PrintDialogCall& call) {
        call.target = printer;
        return true;
    };
    Print(cancel);
    ASSERT_EQ(dialogs.size(), 4u);
    EXPECT_EQ(dialogs[3].Flags, PD_RETURNDC);
    EXPECT_EQ(shown, 4);
    EXPECT_TRUE(boxes.empty());
}

// A 40 by 20 canvas on blue with a red square over its left 10 by 10
// pixels, printed on a 200 by 150 page.
TEST_F(PrintJobTest, PicturePixelsLandWhereTheSettingsPutThem) {
    printer.dpi = 100;
    printer.widthInches = 2;
    printer.heightInches = 1.5;
    doc.width = 40;
    doc.height = 20;
    doc.bkcolor = {160, 240, 120};
    AddSquare(doc, -20, -10, 10);
    struct Pixel {
        int x, y;
        QRgb want;
    };
    struct Case {
        const char* name;
        const char *width, *left, *top; // in pixels
        uint32_t transparent;
        std::vector<Pixel> pixels;
    } cases[] = {
        {"at scale 1, one pixel in from the place",
         "40",
         "50",
         "30",
         0,
         {{56, 36, kShape},
          {51, 31, kShape},
          {81, 41, kBlue},
          {90, 50, kBlue},
          {50, 31, kPaper},
          {51, 30, kPaper},
          {91, 40, kPaper},
          {60, 51, kPaper}}},
        {"twice the size",
         "80",
         "0",
         "0",
         0,
         {{1, 1, kShape},
          {20, 20, kShape},
          {22, 10, kBlue},
          {80, 40, kBlue},
          {81, 10, kPaper},
          {10, 41, kPaper},
          {0, 0, kPaper}}},
        {"on a transparent canvas",
         "40",
         "50",
         "30",
         1,
         {{56, 36, kShape}, {81, 41, kPaper}, {90, 50, kPaper}}},
        {"partly off the page",
         "40",
         "-5",
         "140",
         0,
         {{0, 141, kShape},
          {5, 149, kShape},
          {6, 145, kBlue},
          {35, 149, kBlue},
          {36, 145, kPaper},
          {0, 140, kPaper}}},
        {"off the page", "40", "300", "0", 0, {{199, 0, kPaper}, {100, 75, kPaper}}},
    };
    // Each case frees the printer so its dialog starts from its defaults.
    for (const auto& c : cases) {
        doc.transparent = c.transparent;
        FreePrinterDC();
        Print([&](PrintDlg2& d) {
            // Two steps down the units list reach pixels, the unit the case values use.
            NextUnit(d);
            NextUnit(d);
            Type(d, PrintDlg2::IDC_WIDTH, c.width);
            Type(d, PrintDlg2::IDC_LEFT, c.left);
            Type(d, PrintDlg2::IDC_TOP, c.top);
            AdvanceTestClock(100);
            Click(d, PrintDlg2::IDC_PRINT);
        });
        ASSERT_NE(Printer(), nullptr) << c.name;
        // The memory printer records the job name the print run gives it.
        EXPECT_EQ(Printer()->docName(), "Vumo Document");
        ASSERT_EQ(Printer()->pages().size(), 1u) << c.name;
        const QImage& page = Printer()->pages()[0];
        // 2 by 1.5 inches at 100 dpi make 200 by 150.
        ASSERT_EQ(page.size(), QSize(200, 150));
        for (const auto& p : c.pixels)
            EXPECT_EQ(page.pixel(p.x, p.y), p.want) << c.name << ": " << p.x << "," << p.y;
    }
}

// At 100 dpi the 16 by 11 inch page is 1600 by 1100. The canvas spans -750..750 by -500..500, so
// the square from (-1000, -1500) of size 1500 covers canvas columns 0..1250 and rows 0..500.
TEST_F(PrintJobTest, LargePictureGoesOutInBandsThatMeetExactly) {
    // 1500 by 1000 pixels: three bands of about 333 rows. The top half is
    // red up to column 1250, the rest blue.
    printer.dpi = 100;
    printer.widthInches = 16;
    printer.heightInches = 11;
    doc.width = 1500;
    doc.height = 1000;
    doc.bkcolor = {160, 240, 120};
    AddSquare(doc, -1000, -1500, 1500);
    Print([&](PrintDlg2& d) {
        NextUnit(d);
        NextUnit(d);
        // Left 9 and top 19 put the canvas at page columns 10..1509 and rows 20..1019, one pixel
        // in, as in the previous test.
        Type(d, PrintDlg2::IDC_LEFT, "9");
        Type(d, PrintDlg2::IDC_TOP, "19");
        AdvanceTestClock(100);
        Click(d, PrintDlg2::IDC_PRINT);
    });
    ASSERT_NE(Printer(), nullptr);
    ASSERT_EQ(Printer()->pages().size(), 1u);
    const QImage& page = Printer()->pages()[0];
    int wrong = 0;
    for (int y = 0; y < 1000; ++y) {
        // Column 700 crosses the red and the blue halves; column 1300 lies right of the square and
        // stays blue in every row. A gap or overlap between bands shows up as a wrong row.
        const QRgb left = page.pixel(10 + 700, 20 + y), right = page.pixel(10 + 1300, 20 + y);
        if (left != (y < 500 ? kShape : kBlue) || right != kBlue) {
            // Only the first four wrong rows are reported, so a shifted band does not flood the
            // output.
            if (++wrong < 5) ADD_FAILURE() << "row " << y << ": " << std::hex << left << " " << right;
        }
    }
    EXPECT_EQ(wrong, 0);
    // The pixels just outside each edge of the picture must stay paper.
    EXPECT_EQ(page.pixel(10 + 700, 19), kPaper);
    EXPECT_EQ(page.pixel(10 + 700, 1020), kPaper);
    EXPECT_EQ(page.pixel(9, 500), kPaper);
    EXPECT_EQ(page.pixel(1510, 500), kPaper);
}

// Cases: a folder that does not exist (ENOENT, no size limit); an existing file with writes capped
// at 200 bytes (EFBIG, the old content must survive); a new file under the same cap (EFBIG,
// nothing may be left).
TEST_F(PrintJobTest, APdfFileThatCannotBeWrittenIsToldWithItsReasonAndTheOldFileStays) {
    // A missing folder is found when the job starts; a full disk when the
    // document is written at its end. Either is told as the file's failure.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string folder = dir.path().toStdString();
    printer.kind = PrinterTarget::Pdf;
    printer.dpi = 72;
    doc.width = 40;
    doc.height = 20;
    AddSquare(doc, -20, -10, 10);
    const struct {
        std::string path;
        bool oldFile;
        rlim_t room;
        int err;
    } cases[] = {
        {folder + "/missing/out.pdf", false, RLIM_INFINITY, ENOENT},
        {folder + "/full.pdf", true, 200, EFBIG},
        {folder + "/new.pdf", false, 200, EFBIG},
    };
    for (const auto& c : cases) {
        printer.pdfPath = c.path;
        FreePrinterDC();
        boxes.clear();
        // Gives the second case an old document to keep.
        if (c.oldFile) std::ofstream(c.path) << "the old document";
        {
            // The size limit lasts only for this block, so the checks below read and write freely.
            FileSizeLimit disk(c.room);
            Print([&](PrintDlg2& d) { Click(d, PrintDlg2::IDC_PRINT); });
        }
        ASSERT_EQ(boxes.size(), 1u) << c.path;
        EXPECT_EQ(boxes[0].text,
                  "The document could not be printed to the file: " + c.path + "\n" + std::strerror(c.err));
        EXPECT_EQ(boxes[0].caption, "Print Error");
        EXPECT_EQ(boxes[0].type & MB_ICONERROR, MB_ICONERROR);
        EXPECT_TRUE(reports.reports().empty()) << c.path;
        std::ifstream in(c.path);
        const std::string left((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(left, c.oldFile ? "the old document" : "") << c.path;
        EXPECT_EQ(std::filesystem::exists(c.path), c.oldFile) << c.path;
        // The folder may hold only the old file, if any: no temporary or partial output.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), c.oldFile ? 1 : 0)
            << "no partial file beside it";
        std::filesystem::remove(c.path);
    }
}

// PdfEndFailure makes ending the document fail; this shows up as a recorded report of the EndDoc
// check, not as a message box.
TEST_F(PrintJobTest, APdfDocumentThatCouldNotBeCompletedLeavesTheOldFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.path().toStdString() + "/old.pdf";
    std::ofstream(path) << "the old document";
    printer.kind = PrinterTarget::Pdf;
    printer.pdfPath = path;
    printer.dpi = 72;
    doc.width = 40;
    doc.height = 20;
    AddSquare(doc, -20, -10, 10);
    // The one report this failure makes, which TearDown then accepts.
    allowedReports = 1;
    {
        const PdfEndFailure failure;
        Print([&](PrintDlg2& d) { Click(d, PrintDlg2::IDC_PRINT); });
    }
    EXPECT_THAT(reports.expressions(), testing::Contains("EndDoc(pd.hDC)>0"));
    EXPECT_TRUE(boxes.empty());
    std::ifstream in(path);
    const std::string left((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A failed end must not overwrite the file the job was printing to.
    EXPECT_TRUE(left == "the old document") << "the old file replaced";
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1) << "no partial file beside it";
}

TEST_F(PrintJobTest, APictureThatCannotBeRenderedIsReportedAndNotPrinted) {
    // Skipped where AddressSpaceLimit cannot be relied on.
    if (!AddressSpaceLimit::Dependable()) GTEST_SKIP() << "the sanitizer records allocation stacks here";
    // A 500 x 500 page at 100 dpi takes the picture in one band of 1 MB.
    // Each of the forty squares keeps an image of the band's size, 50 MB in
    // all with their masks: 12 MB more than the program holds are enough for
    // the page and the band, not for the picture, whatever allocator serves it.
    printer.dpi = 100;
    printer.widthInches = 5;
    printer.heightInches = 5;
    doc.width = 500;
    doc.height = 500;
    for (int n = 0; n < 40; ++n)
        AddSquare(doc, -250, -250, 500);
    ReportRecorder recorder;
    Print([&](PrintDlg2& d) {
        // The limit is set inside the modal hook, so only the print started by the click runs
        // under it, and it ends when the script returns.
        const AddressSpaceLimit limit(12 << 20);
        ::Click(*d.GetDlgItem(PrintDlg2::IDC_PRINT));
    });
    // The local recorder must hold the failed render check, and the memory printer must get no
    // page.
    EXPECT_THAT(recorder.expressions(), testing::Contains("scene->ExportRender(img,-r1.TopLeft(),scale)"));
    ASSERT_NE(Printer(), nullptr);
    EXPECT_TRUE(Printer()->pages().empty());
    // The dialog came up once, so the failure came after the user's Print, not before it.
    EXPECT_EQ(shown, 1);
}

} // namespace
