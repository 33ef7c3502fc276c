#pragma once

#include <string>

class QPrinter;
class QWidget;

// Qt's print dialog on printer as the print dialog, or with setup as the
// print setup dialog ("Print Setup", confirmed with "OK"). The file of a
// printer to a file is a save's, its extension ext added as a save dialog
// adds it: the print dialog asks before it replaces that file, as the save
// dialog does (NamedFileDialog.h); the setup dialog only proposes it, with no
// question, since each job then asks for its file. The dialog proposes the
// file *pdfPath names, when it names one, else "print" in the folder the
// Print to File dialog opens in (DialogFolders.h), never in the working
// folder. Whether the user confirmed, with the chosen file in the file
// system's bytes in pdfPath.
bool RunPrintDialog(QPrinter& printer, QWidget* parent, bool setup, const std::string& ext, std::string* pdfPath);
