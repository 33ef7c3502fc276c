#include "platform/ui/CFileDialog.h"

#include "platform/core/MessageBox.h"
#include "platform/core/CodePage.h"
#include "platform/ui/Wnd.h"

#include <QFileDialog>

#include <filesystem>

namespace {
FileDialogScript g_script;
} // namespace

FileDialogScript SetFileDialogScript(FileDialogScript script) {
    FileDialogScript old = std::move(g_script);
    g_script = std::move(script);
    return old;
}

QStringList ConvertFileFilter(const std::string& filter) {
    QStringList parts = AnsiToQString(filter).split(QLatin1Char('|'));
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty()) break; // the closing "||"
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (auto& p : patterns) p = p.trimmed();
        out << parts[i] + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return out;
}

CFileDialog::CFileDialog(BOOL open, const char* defExt, const char* fileName, DWORD flags, const char* filter,
                         Wnd* parent)
    : m_ofn{flags, 1, std::string()}, open_(open), defExt_(defExt ? defExt : ""),
      fileName_(fileName ? fileName : ""), filter_(filter ? filter : ""), parent_(parent) {}

intptr_t CFileDialog::DoModal() {
    ReleaseCapture();
    FileDialogCall call{open_, m_ofn.lpstrTitle, ConvertFileFilter(filter_), defExt_, fileName_, m_ofn.Flags,
                        std::string(), m_ofn.nFilterIndex ? m_ofn.nFilterIndex : 1};
    bool ok = false;
    if (g_script) {
        ok = g_script(call);
    } else {
        Wnd* owner = parent_ ? parent_ : AfxGetMainWnd();
        QFileDialog dlg(owner && owner->widget() ? owner->widget()->window() : nullptr,
                        AnsiToQString(call.title));
        dlg.setAcceptMode(open_ ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
        dlg.setFileMode(open_ && (m_ofn.Flags & OFN_FILEMUSTEXIST) ? QFileDialog::ExistingFile
                                                                   : QFileDialog::AnyFile);
        if (!(m_ofn.Flags & OFN_OVERWRITEPROMPT)) dlg.setOption(QFileDialog::DontConfirmOverwrite);
        dlg.setNameFilters(call.filters);
        if (call.filterIndex >= 1 && call.filterIndex <= static_cast<DWORD>(call.filters.size()))
            dlg.selectNameFilter(call.filters[static_cast<qsizetype>(call.filterIndex - 1)]);
        if (!fileName_.empty()) dlg.selectFile(AnsiToQString(fileName_));
        if (dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty()) {
            ok = true;
            call.path = QStringToAnsi(dlg.selectedFiles().first());
            call.filterIndex = static_cast<DWORD>(call.filters.indexOf(dlg.selectedNameFilter()) + 1);
        }
    }
    if (!ok || call.path.empty()) return IDCANCEL;
    path_ = call.path;
    std::filesystem::path p(path_);
    if (!open_ && !p.has_extension() && !defExt_.empty() && defExt_.find('*') == std::string::npos)
        path_ += "." + defExt_;
    m_ofn.nFilterIndex = call.filterIndex;
    return IDOK;
}

std::string CFileDialog::GetFileName() const { return std::filesystem::path(path_).filename().string(); }

std::string CFileDialog::GetFileTitle() const { return std::filesystem::path(path_).stem().string(); }

std::string CFileDialog::GetFileExt() const {
    std::string ext = std::filesystem::path(path_).extension().string();
    return ext.empty() ? ext : ext.substr(1);
}
