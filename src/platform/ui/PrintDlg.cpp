/*
 * Gives the program a printer device context and a print dialog. PrintDlg runs a test script or
 * Qt's print dialog, and with PD_RETURNDC it makes a CPrinterDC whose target holds the resolution
 * and page size in inches. The job calls must come in order: StartDoc, then StartPage and EndPage
 * for each page, then EndDoc or AbortDoc. Each page is drawn through ImageDC into the white page_
 * image, and EndPage paints it onto the Qt output or keeps it in pages_. A PDF job is built in a
 * QBuffer and written to its CArchive only when EndDoc completes; g_lastPdfPath carries the file
 * to the next dialog.
 */
#include "platform/ui/PrintDlg.h"

#include "platform/core/CArchive.h"
#include "platform/core/CodePage.h"
#include "platform/core/MessageBox.h"
#include "platform/ui/CFileDialog.h"
#include "platform/ui/QtPrintDialog.h"
#include "platform/ui/Wnd.h"

#include <QBuffer>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include <cerrno>
#include <cmath>

namespace {

PrintDialogScript g_script;
// The extended error of the last PrintDlg; 0 after a success or a cancel.
DWORD g_error = 0;
// The file the last job printed to a file wrote, or print setup chose since:
// the file the next print dialog proposes.
std::string g_lastPdfPath;
constexpr const char* kPdf = "pdf"; // the extension of a printer's file

// Rounds to the nearest dot: 8.5 inches at 300 dpi gives 2550.
int Pixels(double inches, int dpi) { return static_cast<int>(std::lround(inches * dpi)); }

// The system's error number of a failed file operation.
int ErrorOf(const CFileException& e) { return e.m_lOsError > 0 ? e.m_lOsError : EIO; }

// The resolution is the target's dpi and the margins are zero, so the PDF page measures the same
// number of dots as the page image.
std::unique_ptr<QPagedPaintDevice> PdfWriter(const PrinterTarget& t, QIODevice* bytes) {
    auto pdf = std::make_unique<QPdfWriter>(bytes);
    pdf->setResolution(t.dpi);
    pdf->setPageSize(QPageSize(QSizeF(t.widthInches, t.heightInches), QPageSize::Inch));
    pdf->setPageMargins(QMarginsF(0, 0, 0, 0));
    return pdf;
}

} // namespace

CPrinterDC::CPrinterDC(const PrinterTarget& target, std::unique_ptr<QPagedPaintDevice> out)
    : ImageDC(&page_), target_(target), out_(std::move(out)) {}

CPrinterDC::~CPrinterDC() {
    // Destroying the context inside a document ends it, so drawn pages are still sent and a PDF
    // saved.
    if (inDoc_) EndDoc();
}

int CPrinterDC::GetDeviceCaps(int index) const {
    switch (index) {
    case HORZRES:
    case PHYSICALWIDTH: return Pixels(target_.widthInches, target_.dpi);
    case VERTRES:
    case PHYSICALHEIGHT: return Pixels(target_.heightInches, target_.dpi);
    case LOGPIXELSX:
    case LOGPIXELSY: return target_.dpi;
    case RASTERCAPS: return target_.dibToDevice ? RC_BITBLT | RC_DIBTODEV : RC_BITBLT;
    default: return 0;
    }
}

int CPrinterDC::StartDoc(const std::string& docName) {
    // A second StartDoc before EndDoc or AbortDoc fails.
    if (inDoc_) return -1;
    doc_ = docName;
    pages_.clear();
    fileError_ = 0;
    cancelled_ = false;
    // A PDF target gets its output here rather than from PrintDlg, which passes no output for it;
    // a memory target keeps out_ null and gets no painter.
    if (!out_ && target_.kind == PrinterTarget::Pdf) {
        // pdfPathChosen holds only for the first job after the print dialog; clearing it makes
        // every later job on this context ask for its file.
        if (!target_.pdfPathChosen && !AskPdfPath()) {
            cancelled_ = true;
            return -1;
        }
        target_.pdfPathChosen = false;
        try {
            pdfFile_ = std::make_unique<CArchive>(target_.pdfPath, CArchive::store);
        } catch (const CFileException& e) {
            // A file that cannot be opened fails the job with its error number kept for fileError.
            fileError_ = ErrorOf(e);
            return -1;
        }
        pdfBytes_ = std::make_unique<QBuffer>();
        pdfBytes_->open(QIODevice::WriteOnly);
        out_ = PdfWriter(target_, pdfBytes_.get());
    }
    if (out_) {
        if (auto* pdf = dynamic_cast<QPdfWriter*>(out_.get())) pdf->setTitle(AnsiToQString(docName));
        if (auto* printer = dynamic_cast<QPrinter*>(out_.get())) printer->setDocName(AnsiToQString(docName));
        painter_ = std::make_unique<QPainter>();
        // If painting cannot begin, the painter is discarded and a PDF job is dropped, so no file
        // is written.
        if (!painter_->begin(out_.get())) {
            painter_.reset();
            if (pdfFile_) DropPdf();
            return -1;
        }
    }
    inDoc_ = true;
    return 1;
}

int CPrinterDC::StartPage() {
    if (!inDoc_ || inPage_) return -1;
    // The page is sized in dots from GetDeviceCaps; a null image, as when it cannot be allocated,
    // fails the page.
    QImage page(GetDeviceCaps(HORZRES), GetDeviceCaps(VERTRES), QImage::Format_RGB32);
    if (page.isNull()) return -1;
    page.fill(Qt::white);
    page_ = std::move(page);
    inPage_ = true;
    return 1;
}

int CPrinterDC::EndPage() {
    if (!inPage_) return -1;
    // inPage_ is cleared before the output is tried, so a failed newPage still leaves no page
    // open.
    inPage_ = false;
    if (painter_) {
        // The output starts on its first page, so newPage is called only from the second page on.
        if (!pages_.empty() && !out_->newPage()) return -1;
        // The page image fills the page of the output, one image pixel per
        // printer dot.
        QRect full(0, 0, painter_->device()->width(), painter_->device()->height());
        painter_->drawImage(full, page_);
        pages_.push_back(QImage()); // counts the page; its pixels went out
    } else {
        pages_.push_back(page_);
    }
    page_ = QImage();
    return 1;
}

int CPrinterDC::EndDoc() {
    if (!inDoc_) return -1;
    // A page still open is sent before the document ends.
    if (inPage_) EndPage();
    inDoc_ = false;
    if (painter_) {
        bool ok = painter_->end();
        painter_.reset();
        // Only a complete document replaces the file.
        if (pdfFile_ && ok)
            ok = SavePdf();
        else if (pdfFile_)
            DropPdf();
        // A memory target always answers 1 here.
        return ok ? 1 : -1;
    }
    return 1;
}

// Asks for the file of a job, proposing the last one, with the question
// whether to replace one that exists; false when the user gives none.
bool CPrinterDC::AskPdfPath() {
    // OFN_OVERWRITEPROMPT puts the replace question; the dialog proposes the current pdfPath.
    CFileDialog dlg(FALSE, kPdf, target_.pdfPath.c_str(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                    "PDF Files (*.pdf)|*.pdf||");
    dlg.m_ofn.lpstrTitle = "Print to File";
    dlg.SetFolderKind("printed");
    if (dlg.DoModal() != IDOK) return false;
    target_.pdfPath = dlg.GetPathName();
    return true;
}

// Writes the PDF document made in memory to its file and puts it in place;
// false with fileError_ set when it cannot.
bool CPrinterDC::SavePdf() {
    bool saved = false;
    try {
        pdfFile_->Write(pdfBytes_->data().constData(), static_cast<size_t>(pdfBytes_->data().size()));
        pdfFile_->Close();
        saved = true;
        // Only a file written in full becomes the one the next print dialog proposes.
        g_lastPdfPath = target_.pdfPath;
    } catch (const CFileException& e) {
        fileError_ = ErrorOf(e);
    }
    // The PDF state is dropped whether the write worked or not.
    DropPdf();
    return saved;
}

// Forgets the PDF document; a file not put in place is removed.
void CPrinterDC::DropPdf() {
    out_.reset();
    pdfBytes_.reset();
    pdfFile_.reset();
}

int CPrinterDC::AbortDoc() {
    if (!inDoc_) return -1;
    // The page being drawn is discarded unsent.
    inDoc_ = inPage_ = false;
    page_ = QImage();
    if (painter_) {
        // A printer job is cancelled at the printer; a PDF job is dropped below.
        if (auto* printer = dynamic_cast<QPrinter*>(out_.get())) printer->abort();
        painter_->end();
        painter_.reset();
        // An aborted document leaves no file.
        if (pdfFile_) DropPdf();
    }
    return 1;
}

int StartDoc(CDC* dc, const DOCINFO* di) {
    auto* p = dynamic_cast<CPrinterDC*>(dc);
    // Any device context that is not a printer's, or a null description, answers 0; a null
    // document name becomes empty.
    if (!p || !di) return 0;
    return p->StartDoc(di->lpszDocName ? di->lpszDocName : "");
}

int StartPage(CDC* dc) {
    auto* p = dynamic_cast<CPrinterDC*>(dc);
    return p ? p->StartPage() : 0;
}

int EndPage(CDC* dc) {
    auto* p = dynamic_cast<CPrinterDC*>(dc);
    return p ? p->EndPage() : 0;
}

int EndDoc(CDC* dc) {
    auto* p = dynamic_cast<CPrinterDC*>(dc);
    return p ? p->EndDoc() : 0;
}

int AbortDoc(CDC* dc) {
    auto* p = dynamic_cast<CPrinterDC*>(dc);
    return p ? p->AbortDoc() : 0;
}

PrintDialogScript SetPrintDialogScript(PrintDialogScript script) {
    PrintDialogScript old = std::move(g_script);
    g_script = std::move(script);
    return old;
}

DWORD CommDlgExtendedError() { return g_error; }

BOOL PrintDlg(PRINTDLG* pd) {
    // Cleared on each call so an earlier error does not outlive a later success or cancel.
    g_error = 0;
    if (!pd) return FALSE;
    ReleaseCapture();
    // hDC is cleared first, so every failure leaves none.
    pd->hDC = nullptr;
    if (g_script) {
        PrintDialogCall call{pd, PrinterTarget{}, 0};
        // The script may fill call.target; when it refuses, its extendedError becomes what
        // CommDlgExtendedError answers.
        if (!g_script(call)) {
            g_error = call.extendedError;
            return FALSE;
        }
        // The script's target is given no output: a Memory target keeps its pages, and a Pdf one
        // writes its file at StartDoc.
        if (pd->Flags & PD_RETURNDC) pd->hDC = new CPrinterDC(call.target, nullptr);
        return TRUE;
    }
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    Wnd* owner = pd->hwndOwner ? pd->hwndOwner : AfxGetMainWnd();
    const bool setup = (pd->Flags & PD_PRINTSETUP) != 0;
    // The dialog proposes the last file and, when confirmed, leaves the chosen file's bytes in
    // pdfPath.
    std::string pdfPath = g_lastPdfPath;
    if (!RunPrintDialog(*printer, owner && owner->widget() ? owner->widget()->window() : nullptr, setup, kPdf,
                        &pdfPath))
        return FALSE;
    if (pd->Flags & PD_RETURNDC) {
        // Full-page mode makes the paper's full rectangle the printable area, matching the
        // margin-free page image.
        printer->setFullPage(true);
        PrinterTarget t;
        t.dpi = printer->resolution();
        QSizeF inches = printer->pageLayout().fullRect(QPageLayout::Inch).size();
        t.widthInches = inches.width();
        t.heightInches = inches.height();
        // Printed to a file, the document is written as every file is.
        if (printer->outputFormat() == QPrinter::PdfFormat) {
            t.kind = PrinterTarget::Pdf;
            t.pdfPath = pdfPath;
            // After the print dialog the file is chosen and the first job does not ask; after
            // setup it is only remembered as the next proposal.
            t.pdfPathChosen = !setup;
            if (setup) g_lastPdfPath = pdfPath;
            // With no printer passed, the context builds its own PDF writer at StartDoc.
            printer.reset();
        }
        pd->hDC = new CPrinterDC(t, std::move(printer));
    }
    return TRUE;
}

BOOL DeleteDC(CDC* dc) {
    auto* p = dynamic_cast<CPrinterDC*>(dc);
    // Only a printer's device context is deleted; any other answers FALSE.
    if (!p) return FALSE;
    delete p;
    return TRUE;
}
