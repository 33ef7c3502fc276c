#pragma once

#include "platform/ui/PrintDlg.h"

// The program's print settings: one print dialog record. The printer device
// context it gets from the first confirmed print dialog serves every later
// print until print setup replaces it, the printer is rejected or the
// program ends.
extern PRINTDLG g_printDlg;

// Zero-fills the record (when the application object is made).
void InitPrintDlgGlobal();
// Deletes the record's printer device context, if one is held.
void FreePrinterDC();
