/*
 * Holds the program's single print dialog record and releases its printer device context.
 */
#include "app/print/PrintSettings.h"

PRINTDLG g_printDlg;

void InitPrintDlgGlobal() {
    g_printDlg = PRINTDLG{};
    g_printDlg.lStructSize = 0;
}

void FreePrinterDC() {
    if (!g_printDlg.hDC) return;
    DeleteDC(g_printDlg.hDC);
    g_printDlg.hDC = nullptr;
}
