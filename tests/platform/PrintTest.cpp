/*
 * Tests the print dialog and the printer device context it returns. A script installed with
 * SetPrintDialogScript plays the user: it decides whether the dialog succeeds, what extended error
 * it leaves, and where pages go (memory images or a PDF file at a given dpi). Each test then makes
 * the job calls in their required order (StartDoc, then StartPage and EndPage for each page, then
 * EndDoc) and checks what reached the target.
 */
#include "TestApp.h"
#include "graphics/SImage.h"
#include "platform/ui/PrintDlg.h"

#include <gtest/gtest.h>

#include <QPagedPaintDevice>
#include <QTemporaryDir>

#include <filesystem>
#include <fstream>

namespace {

class PrintTest : public testing::Test {
protected:
    void SetUp() override { TestApp(); }
    // Clearing the script after each test keeps one test's scripted answer from reaching the tests
    // that follow.
    void TearDown() override { SetPrintDialogScript(nullptr); }
};

} // namespace

// Both cases make the dialog return false. A zero extended error marks a cancel and a nonzero one
// a failure. In either case no device context comes back, and CommDlgExtendedError reports exactly
// the script's value.
TEST_F(PrintTest, CancelAndFailureAreToldApart) {
    struct Case {
        bool ok;
        DWORD error;
    } cases[] = {{false, 0}, {false, 0x1007}};
    for (const auto& c : cases) {
        SetPrintDialogScript([&](PrintDialogCall& call) {
            call.extendedError = c.error;
            return c.ok;
        });
        PRINTDLG pd;
        pd.Flags = PD_RETURNDC;
        EXPECT_FALSE(PrintDlg(&pd));
        EXPECT_EQ(pd.hDC, nullptr);
        EXPECT_EQ(CommDlgExtendedError(), c.error);
    }
}

// At 10 dpi the expected 85 by 110 pixel page is 8.5 by 11 inches. RC_DIBTODEV is checked because
// the band drawn below goes straight to the device.
TEST_F(PrintTest, PagesGoIntoMemoryAtThePrintersResolution) {
    SetPrintDialogScript([](PrintDialogCall& call) {
        EXPECT_EQ(call.pd->Flags, PD_RETURNDC);
        call.target.kind = PrinterTarget::Memory;
        call.target.dpi = 10;
        return true;
    });
    PRINTDLG pd;
    pd.Flags = PD_RETURNDC;
    ASSERT_TRUE(PrintDlg(&pd));
    ASSERT_NE(pd.hDC, nullptr);
    auto* dc = dynamic_cast<CPrinterDC*>(pd.hDC);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(dc->GetDeviceCaps(HORZRES), 85);
    EXPECT_EQ(dc->GetDeviceCaps(VERTRES), 110);
    EXPECT_EQ(dc->GetDeviceCaps(LOGPIXELSX), 10);
    EXPECT_TRUE(dc->GetDeviceCaps(RASTERCAPS) & RC_DIBTODEV);

    EXPECT_EQ(dc->StartPage(), -1); // no job yet
    ASSERT_GT(dc->StartDoc("Vumo Document"), 0);
    ASSERT_GT(dc->StartPage(), 0);
    SImage band;
    band.Create(4, 2, 0x80402010); // premultiplied, half transparent
    // The band's four columns start at x 80, so they cover columns 80 to 83. The checks below
    // probe column 83 inside the band and columns 79 and 84 just outside it.
    EXPECT_EQ(band.ToDevice(dc, 80, 108), 1); // rows 108 and 109, the last two
    ASSERT_GT(dc->EndPage(), 0);
    ASSERT_GT(dc->EndDoc(), 0);
    ASSERT_EQ(dc->pages().size(), 1u);
    const QImage& page = dc->pages()[0];
    EXPECT_EQ(page.size(), QSize(85, 110));
    EXPECT_EQ(page.pixel(0, 0), 0xFFFFFFFFu); // white paper
    // The half-transparent band is expected as its colour channels made opaque (0xFF402010), not
    // as a blend with the white paper.
    EXPECT_EQ(page.pixel(83, 109), 0xFF402010u);
    EXPECT_EQ(page.pixel(84, 109), 0xFFFFFFFFu);
    EXPECT_EQ(page.pixel(79, 109), 0xFFFFFFFFu);
    EXPECT_TRUE(DeleteDC(pd.hDC));
}

// Two pages, each with a red square, are written through the PDF target. The file must begin with
// the PDF header, and its page tree must count two pages.
TEST_F(PrintTest, APdfTargetWritesAPdfFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.filePath(QStringLiteral("out.pdf")).toStdString();
    SetPrintDialogScript([&](PrintDialogCall& call) {
        call.target.kind = PrinterTarget::Pdf;
        call.target.pdfPath = path;
        call.target.dpi = 72;
        return true;
    });
    PRINTDLG pd;
    pd.Flags = PD_RETURNDC;
    ASSERT_TRUE(PrintDlg(&pd));
    auto* dc = dynamic_cast<CPrinterDC*>(pd.hDC);
    ASSERT_NE(dc, nullptr);
    ASSERT_GT(dc->StartDoc("Vumo Document"), 0);
    for (int p = 0; p < 2; ++p) {
        ASSERT_GT(dc->StartPage(), 0);
        dc->FillSolidRect(CRect(10, 10, 100, 100), RGB(255, 0, 0));
        ASSERT_GT(dc->EndPage(), 0);
    }
    ASSERT_GT(dc->EndDoc(), 0);
    DeleteDC(pd.hDC);
    std::ifstream in(path, std::ios::binary);
    std::string head(5, '\0');
    // The first five bytes are read for the header. The search for "/Count 2" then runs over the
    // bytes that follow them.
    in.read(head.data(), 5);
    EXPECT_EQ(head, "%PDF-");
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(all.find("/Count 2"), std::string::npos); // two pages
}

// StartDoc, StartPage, EndPage and EndDoc must fail on a screen memory DC and on a null DC, and
// StartDoc must fail on a null DOCINFO. On a printer DC, a second EndPage with no page open fails,
// while the finished page is still kept.
TEST_F(PrintTest, JobCallsTakeOnlyAPrintersDeviceContext) {
    CMemoryDC screen;
    DOCINFO di;
    di.lpszDocName = "Job";
    EXPECT_LE(StartDoc(&screen, &di), 0);
    EXPECT_LE(StartPage(&screen), 0);
    EXPECT_LE(EndPage(&screen), 0);
    EXPECT_LE(EndDoc(&screen), 0);
    EXPECT_LE(StartDoc(nullptr, &di), 0);

    PrinterTarget t;
    t.dpi = 4;
    CPrinterDC printer(t, nullptr);
    EXPECT_LE(StartDoc(&printer, nullptr), 0);
    ASSERT_GT(StartDoc(&printer, &di), 0);
    EXPECT_EQ(printer.docName(), "Job");
    ASSERT_GT(StartPage(&printer), 0);
    ASSERT_GT(EndPage(&printer), 0);
    EXPECT_LE(EndPage(&printer), 0) << "no page open";
    ASSERT_GT(EndDoc(&printer), 0);
    EXPECT_EQ(printer.pages().size(), 1u);
}
