/*
 * Runs the open or save dialog through NamedFileDialog, or through a test script while one is set,
 * and answers IDOK with the chosen path or IDCANCEL. DoModal builds a FileDialogCall from m_ofn
 * and the constructor's strings. The script or the dialog then fills its path and filter index. On
 * OK both are stored and the folder is kept for the kind of file. ConvertFileFilter, FilterIndex
 * and SaveExtension translate between the "description|patterns" filters, Qt's name filters and
 * 1-based indices.
 */
#include "platform/ui/CFileDialog.h"

#include "platform/core/CodePage.h"
#include "platform/core/DialogFolders.h"
#include "platform/core/FileExtension.h"
#include "platform/core/MessageBox.h"
#include "platform/core/PathText.h"
#include "platform/ui/NamedFileDialog.h"
#include "platform/ui/Wnd.h"

#include <filesystem>

namespace {

FileDialogScript g_script;

// The 1-based index of the filter the dialog names as chosen, in full or,
// with its patterns hidden, by its description; 0 when none.
DWORD FilterIndex(const QStringList& filters, const QString& chosen) {
    // A filter matches the chosen one in full or by the text before its last '(': "Text (*.txt)"
    // matches "Text" and answers 1.
    for (qsizetype i = 0; i < filters.size(); ++i) {
        const QString& f = filters[i];
        if (f == chosen || f.left(f.lastIndexOf(QLatin1Char('('))).trimmed() == chosen.trimmed())
            return static_cast<DWORD>(i + 1);
    }
    return 0;
}

} // namespace

FileDialogScript SetFileDialogScript(FileDialogScript script) {
    FileDialogScript old = std::move(g_script);
    g_script = std::move(script);
    return old;
}

QStringList ConvertFileFilter(const std::string& filter) {
    QStringList parts = AnsiToQString(filter).split(QLatin1Char('|'));
    QStringList out;
    // Takes parts in pairs and stops at an empty description: "Text|*.txt;*.log||" gives "Text
    // (*.txt *.log)", and an odd last part is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty()) break; // the closing "||"
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (auto& p : patterns) p = p.trimmed();
        out << parts[i] + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return out;
}

std::string SaveExtension(const QStringList& filters, DWORD index, const std::string& defExt) {
    if (defExt.empty() || defExt.find('*') != std::string::npos) return std::string();
    if (index >= 1 && index <= static_cast<DWORD>(filters.size())) {
        const QString& f = filters[static_cast<qsizetype>(index - 1)];
        const qsizetype open = f.lastIndexOf(QLatin1Char('('));
        // The first pattern inside the last parentheses: for "Text (*.txt *.log)" it is "*.txt",
        // its ext "txt"; patterns such as "*.*" or "*" fail the checks below and defExt is
        // answered.
        const QString first = f.mid(open + 1).chopped(1).section(QLatin1Char(' '), 0, 0);
        const QString ext = first.mid(2);
        if (open >= 0 && f.endsWith(QLatin1Char(')')) && first.startsWith(QStringLiteral("*.")) && !ext.isEmpty() &&
            !ext.contains(QLatin1Char('*')) && !ext.contains(QLatin1Char('?')))
            return QStringToAnsi(ext);
    }
    return defExt;
}

CFileDialog::CFileDialog(BOOL open, const char* defExt, const char* fileName, DWORD flags, const char* filter,
                         Wnd* parent)
    : m_ofn{flags, 1, std::string()}, open_(open), defExt_(defExt ? defExt : ""),
      fileName_(fileName ? fileName : ""), filter_(filter ? filter : ""), parent_(parent) {}

intptr_t CFileDialog::DoModal() {
    ReleaseCapture();
    // Without a folder kind the dialog starts in the home folder.
    const std::string folder = folderKind_.empty() ? HomeFolder() : DialogFolder(folderKind_);
    // A name without a folder is in the folder shown.
    auto inFolder = [&](const std::string& name) {
        // Empty and absolute names stay as they are; in the root folder a name becomes "/name",
        // not "//name".
        return name.empty() || name[0] == '/' ? name : (folder == "/" ? "" : folder) + "/" + name;
    };
    FileDialogCall call{open_,         m_ofn.lpstrTitle, ConvertFileFilter(filter_), defExt_, inFolder(fileName_),
                        m_ofn.Flags,   folder,           std::string(), m_ofn.nFilterIndex ? m_ofn.nFilterIndex : 1};
    bool ok = false;
    if (g_script) {
        ok = g_script(call);
        // The script's path gets the same folder rule, and a save the script accepts gets the
        // extension here; the real dialog is given it as the extension callback instead.
        call.path = inFolder(call.path);
        if (ok && !open_)
            call.path = WithDefaultExtension(call.path, SaveExtension(call.filters, call.filterIndex, defExt_));
    } else {
        Wnd* owner = parent_ ? parent_ : AfxGetMainWnd();
        // A save's name gets the chosen filter's extension.
        auto extension = [&](const QString& filter) {
            return open_ ? std::string() : SaveExtension(call.filters, FilterIndex(call.filters, filter), defExt_);
        };
        const NamedFileDialog::Checks checks{open_ != FALSE, (m_ofn.Flags & OFN_FILEMUSTEXIST) != 0,
                                             (m_ofn.Flags & OFN_OVERWRITEPROMPT) != 0};
        // The dialog's owner is the top-level window of the parent, or else of the main window;
        // with neither it has none.
        NamedFileDialog dlg(owner && owner->widget() ? owner->widget()->window() : nullptr,
                            AnsiToQString(call.title), checks, call.fileName, folder, extension);
        // Each filter shows its description as given, its patterns once.
        dlg.setOption(QFileDialog::HideNameFilterDetails);
        dlg.setNameFilters(call.filters);
        if (call.filterIndex >= 1 && call.filterIndex <= static_cast<DWORD>(call.filters.size()))
            dlg.selectNameFilter(call.filters[static_cast<qsizetype>(call.filterIndex - 1)]);
        ok = dlg.exec() == QDialog::Accepted;
        call.path = dlg.path();
        // 0 when the chosen filter matches none in the list.
        call.filterIndex = FilterIndex(call.filters, dlg.selectedNameFilter());
    }
    // On cancel path_ and nFilterIndex keep their earlier values, and no folder is kept.
    if (!ok || call.path.empty()) return IDCANCEL;
    path_ = call.path;
    m_ofn.nFilterIndex = call.filterIndex;
    if (!folderKind_.empty()) KeepDialogFolder(folderKind_, path_);
    return IDOK;
}

std::string CFileDialog::GetFileName() const { return std::filesystem::path(path_).filename().string(); }

std::string CFileDialog::GetFileTitle() const { return std::filesystem::path(path_).stem().string(); }

std::string CFileDialog::GetFileExt() const {
    std::string ext = std::filesystem::path(path_).extension().string();
    // Drops the dot: "/x/a.tar.gz" answers "gz", a name without extension an empty string.
    return ext.empty() ? ext : ext.substr(1);
}
