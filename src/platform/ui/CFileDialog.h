#pragma once

#include "platform/core/WinTypes.h"

#include <QStringList>

#include <functional>
#include <string>

class Wnd;

inline constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
inline constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
inline constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
inline constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
inline constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;

// Filters in the "description|patterns|description|patterns||" form (patterns
// separated by ';') as Qt's name filters: "description (pattern pattern)".
QStringList ConvertFileFilter(const std::string& filter);

// The extension a save dialog adds to a name typed without one: that of
// the chosen filter (1-based index) when its first pattern is "*.ext", else
// defExt; none when defExt is empty or a pattern.
std::string SaveExtension(const QStringList& filters, DWORD index, const std::string& defExt);

// The open or save dialog. DoModal answers IDOK with the chosen path, in the
// file system's bytes (PathText.h: fileName, a path, keeps its bytes where
// the user kept its name), or IDCANCEL. A save path gets the SaveExtension
// by WithDefaultExtension, before the question whether to replace an
// existing file (NamedFileDialog.h); an open path names an existing file
// under OFN_FILEMUSTEXIST. The dialog opens in the folder of the proposed
// file when it names one, else in the folder last used for its kind of file
// (DialogFolders.h), else in the home folder; a name typed without a folder
// is in the folder shown.
class CFileDialog {
public:
    CFileDialog(BOOL open, const char* defExt = nullptr, const char* fileName = nullptr,
                DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, const char* filter = nullptr,
                Wnd* parent = nullptr);
    intptr_t DoModal();
    std::string GetPathName() const { return path_; }
    std::string GetFileName() const;
    std::string GetFileExt() const;
    // The file name without folder and extension.
    std::string GetFileTitle() const;
    // The kind of file the dialog is for: it opens in the folder last
    // chosen for that kind, and keeps the one chosen now.
    void SetFolderKind(std::string kind) { folderKind_ = std::move(kind); }

    struct OPENFILENAME {
        DWORD Flags;
        DWORD nFilterIndex; // 1-based, in and out
        std::string lpstrTitle;
    } m_ofn;

private:
    bool open_;
    std::string defExt_, fileName_, filter_, path_, folderKind_;
    Wnd* parent_;
};

// Scripted answers for tests: while set, the script gets each dialog and
// answers true (OK, with path and the 1-based filter index set) or false.
struct FileDialogCall {
    bool open;
    std::string title;
    QStringList filters;
    std::string defExt;
    std::string fileName;
    DWORD flags;
    std::string folder;    // the folder shown first
    std::string path;      // out; a name without a folder is in folder
    DWORD filterIndex = 1; // in and out
};
using FileDialogScript = std::function<bool(FileDialogCall&)>;
FileDialogScript SetFileDialogScript(FileDialogScript script);
