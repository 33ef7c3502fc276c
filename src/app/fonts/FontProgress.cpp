/*
 * Lays out the "Please Wait..." box: a caption above a read-only edit into which the font listing
 * writes each family name as it is added.
 */
#include "app/fonts/FontProgress.h"

#include "platform/ui/CEdit.h"

const DialogTemplate FontProgress::kTemplate = {
    "Please Wait...",
    0,
    0,
    123,
    41,
    WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_SETFONT,
    0,
    "MS Shell Dlg",
    8,
    {
        {"Edit", IDC_FPROGRESS_FONT, "", 7, 20, 109, 14,
         WS_CHILD | WS_VISIBLE | WS_BORDER | ES_READONLY | ES_AUTOHSCROLL},
        {"Static", -1, "Updating Font:", 7, 7, 49, 8, WS_CHILD | WS_VISIBLE},
    },
};
