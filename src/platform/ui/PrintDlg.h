#pragma once

#include "platform/ui/ImageDC.h"

#include <QImage>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CArchive;
class QBuffer;
class QPagedPaintDevice;
class Wnd;

inline constexpr DWORD PD_PRINTSETUP = 0x00000040;
inline constexpr DWORD PD_RETURNDC = 0x00000100;

// Where a printer's pages go: to the printer chosen in the print dialog, to
// a PDF file, or into memory (kept as images, for tests).
struct PrinterTarget {
    enum Kind { Memory, Pdf } kind = Memory;
    std::string pdfPath;
    int dpi = 300;
    double widthInches = 8.5, heightInches = 11.0;
    bool dibToDevice = true; // whether the printer takes device-independent bitmaps
    // Whether the print dialog chose the PDF file of the first job; each job
    // after it (and every job when not) asks for its file, proposing pdfPath.
    bool pdfPathChosen = true;
};

// A printer's device context: each page is drawn at the printer's
// resolution into a white page image, which EndPage sends on.
class CPrinterDC : public ImageDC {
public:
    // Pages go to out (a printer) when given, else to the target's PDF file
    // when it names one, else stay in memory.
    CPrinterDC(const PrinterTarget& target, std::unique_ptr<QPagedPaintDevice> out);
    ~CPrinterDC() override;

    int GetDeviceCaps(int index) const override;
    // Answer above 0 on success, as the platform's print-job calls do.
    int StartDoc(const std::string& docName);
    int StartPage();
    int EndPage();
    int EndDoc();
    // Ends the job without sending the page being drawn.
    int AbortDoc();

    const std::vector<QImage>& pages() const { return pages_; }
    const std::string& docName() const { return doc_; }
    const PrinterTarget& target() const { return target_; }
    // The system's error number when the last StartDoc or EndDoc failed on
    // the PDF file; 0 otherwise.
    int fileError() const { return fileError_; }
    // Whether the last StartDoc failed because the user gave no file.
    bool cancelled() const { return cancelled_; }

private:
    bool AskPdfPath();
    bool SavePdf();
    void DropPdf();

    PrinterTarget target_;
    // A PDF document is made in memory, in pdfBytes_, and written to pdfFile_,
    // which is opened beside the target at StartDoc and put in place at EndDoc.
    std::unique_ptr<CArchive> pdfFile_;
    std::unique_ptr<QBuffer> pdfBytes_;
    std::unique_ptr<QPagedPaintDevice> out_;
    std::unique_ptr<class QPainter> painter_;
    QImage page_;
    std::vector<QImage> pages_;
    std::string doc_;
    bool inDoc_ = false, inPage_ = false;
    int fileError_ = 0;
    bool cancelled_ = false;
};

// A print job's description.
struct DOCINFO {
    int cbSize = sizeof(DOCINFO);
    const char* lpszDocName = nullptr;
};

// The print-job calls on a printer's device context: each answers above 0
// on success, and 0 or less when it fails or dc is not a printer's.
int StartDoc(CDC* dc, const DOCINFO* di);
int StartPage(CDC* dc);
int EndPage(CDC* dc);
int EndDoc(CDC* dc);
int AbortDoc(CDC* dc);

// The print dialog record (only what the print code uses).
struct PRINTDLG {
    DWORD lStructSize = 66;
    Wnd* hwndOwner = nullptr;
    CDC* hDC = nullptr; // a CPrinterDC when PD_RETURNDC; the caller deletes it
    DWORD Flags = 0;
    WORD nFromPage = 0, nToPage = 0, nMinPage = 0, nMaxPage = 0, nCopies = 0;
};

// The print (or, with PD_PRINTSETUP, print setup) dialog. TRUE with a printer
// device context when the user confirms; FALSE when cancelled or failed
// (CommDlgExtendedError tells which: 0 for a cancel).
BOOL PrintDlg(PRINTDLG* pd);
DWORD CommDlgExtendedError();
// Deletes a device context made by PrintDlg.
BOOL DeleteDC(CDC* dc);

// Scripted answers for tests: the script gets the record and answers true
// with a target, or false with an extended error (0 = the user cancelled).
struct PrintDialogCall {
    const PRINTDLG* pd;
    PrinterTarget target;
    DWORD extendedError = 0;
};
using PrintDialogScript = std::function<bool(PrintDialogCall&)>;
PrintDialogScript SetPrintDialogScript(PrintDialogScript script);
