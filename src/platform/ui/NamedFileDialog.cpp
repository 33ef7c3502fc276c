/*
 * Takes over the accept step of Qt's file dialog. accept reads the chosen name and hands it to
 * Check. Check resolves it to file-system bytes with PathFromQString and asks its questions
 * through Ask. The result either accepts with path_ set, goes into a folder through EnterFolder,
 * or leaves the dialog open. Check is static, so the print dialog's file field puts the same
 * questions. known_ holds the path typing started from, and EnterFolder rewrites it when it enters
 * a folder Qt cannot list.
 */
#include "platform/ui/NamedFileDialog.h"

#include "platform/core/DialogFolders.h"
#include "platform/core/FileExtension.h"
#include "platform/core/FileMessage.h"
#include "platform/core/PathText.h"

#include <QCompleter>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>

namespace {

QString Alike(const QString& text) {
    return QStringLiteral("More than one file reads as: %1\nRename one of them to choose it.").arg(text);
}

QString EndsInFolder(const QString& text) {
    return QStringLiteral("The name ends in a folder, not a file: %1").arg(text);
}

} // namespace

NamedFileDialog::NamedFileDialog(QWidget* parent, const QString& title, Checks checks, std::string known,
                                 const std::string& folder, std::function<std::string(const QString&)> extension)
    : QFileDialog(parent, title), checks_(checks), known_(std::move(known)), extension_(std::move(extension)) {
    // The questions are this dialog's own, on the real name.
    setOption(DontConfirmOverwrite);
    // AnyFile lets a name that does not exist yet be typed; Check alone decides whether a missing
    // file is allowed.
    setAcceptMode(checks.open ? AcceptOpen : AcceptSave);
    setFileMode(AnyFile);
    // With no proposed file the dialog starts in folder, through EnterFolder so a folder Qt cannot
    // list is still reached.
    if (known_.empty())
        EnterFolder(folder, PathToQString(folder));
    else
        selectFile(PathToQString(known_));
}

void NamedFileDialog::accept() {
    auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    const QString chosen = selectedFiles().value(0);
    // An empty choice, or ".." typed into the field, is left to Qt's own accept.
    if (chosen.isEmpty() || (edit && edit->text() == QStringLiteral(".."))) {
        QFileDialog::accept();
        return;
    }
    // An open adds no extension; a save asks extension_ for the one belonging to the chosen name
    // filter.
    const std::string ext = checks_.open ? std::string() : extension_(selectedNameFilter());
    const Named named = Check(this, edit, chosen, known_, checks_, ext, true);
    // Entering a folder, or a Told answer, leaves the dialog open.
    if (named.kind == Named::Folder) return EnterFolder(named.path, named.text);
    if (named.kind != Named::File) return;
    path_ = named.path;
    // QDialog::accept rather than QFileDialog::accept, so Qt's own checks on the typed name are
    // skipped and the dialog closes with path_ set.
    QDialog::accept();
}

NamedFileDialog::Named NamedFileDialog::Check(QWidget* dialog, QLineEdit* edit, const QString& typed,
                                              const std::string& known, Checks checks, const std::string& ext,
                                              bool intoFolders) {
    // Shows a warning with only OK and yields a default Named, whose kind is Told.
    auto told = [&](const QString& text) {
        Ask(dialog, edit, text, QMessageBox::Ok);
        return Named{};
    };
    auto folder = [&](const std::string& path, const QString& text) {
        return intoFolders ? Named{Named::Folder, path, text} : told(EndsInFolder(text));
    };
    const std::string path = PathFromQString(typed, known);
    // An empty path is taken as a name that reads as more than one entry.
    if (path.empty()) return told(Alike(typed));
    struct stat st;
    // The name as typed is tested for a folder before any extension is added, so typing a folder's
    // name enters it instead of naming a file with the extension.
    if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return folder(path, typed);
    // A name ending in a separator that is not an existing folder, such as "a/b/", has an empty
    // file name.
    if (QFileInfo(typed).fileName().isEmpty()) return told(EndsInFolder(typed));

    // With the save's extension added the name may point at a different entry, so it is resolved
    // and tested again.
    const QString text = QString::fromStdString(WithDefaultExtension(typed.toStdString(), ext));
    const std::string file = PathFromQString(text, known);
    if (file.empty()) return told(Alike(text));
    // errno is read right after stat, before any other call can change it.
    const int err = stat(file.c_str(), &st) == 0 ? 0 : errno;
    if (err == 0 && S_ISDIR(st.st_mode)) return folder(file, text);
    // Any failure other than a missing entry, such as a name too long, is told with the system's
    // text and the dialog stays.
    if (err != 0 && err != ENOENT)
        return told(QString::fromStdString(
            FileFailureText(checks.open ? "File could not be opened: " : "File could not be saved: ", file, err)));
    const QString name = QFileInfo(text).fileName();
    // A missing file is refused only for an open with mustExist; for a save it is the usual case.
    if (checks.open && err == ENOENT && checks.mustExist)
        return told(QFileDialog::tr("%1\nFile not found.\nPlease verify the correct file name was given.").arg(name));
    // Any answer but Yes to the replace question keeps the dialog open.
    if (!checks.open && err == 0 && checks.askReplace &&
        Ask(dialog, edit, QFileDialog::tr("%1 already exists.\nDo you want to replace it?").arg(name),
            QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return Named{};
    return Named{Named::File, file, text};
}

void NamedFileDialog::EnterFolder(const std::string& folder, const QString& text) {
    if (QFileInfo(text).isDir()) {
        setDirectory(QFileInfo(text).absoluteFilePath());
        return;
    }
    // Qt lists no folder whose name is not UTF-8: the nearest folder above
    // it that Qt lists is shown, where a name typed alone goes, and the
    // file's name is typed after the folder's path.
    std::filesystem::path shown = std::filesystem::path(folder).parent_path();
    // Climbs toward the root until Qt lists the folder: for /a/b/c with b not listed, it tries
    // /a/b, then stops at /a. It stops at the root or an empty path.
    while (!shown.empty() && shown != shown.root_path() && !QFileInfo(PathToQString(shown.string())).isDir())
        shown = shown.parent_path();
    // An empty path falls back to the home folder.
    setDirectory(PathToQString(shown.empty() ? HomeFolder() : shown.string()));
    // known_ becomes the folder's bytes with a trailing "/", and the field shows it, so the next
    // Check resolves what is typed after it from those bytes.
    known_ = folder + "/";
    if (auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) edit->setText(PathToQString(known_));
}

int NamedFileDialog::Ask(QWidget* dialog, QLineEdit* edit, const QString& text, QMessageBox::StandardButtons buttons) {
    // The list of completions, filled as the folder is read, would come up
    // over the question and keep the keyboard from it.
    const QPointer<QCompleter> completer = edit ? edit->completer() : nullptr;
    if (edit) edit->setCompleter(nullptr);
    // No is the default whenever it is offered, so pressing Enter does not replace a file.
    const int answer = QMessageBox::warning(dialog, dialog->windowTitle(), text, buttons,
                                            buttons & QMessageBox::No ? QMessageBox::No : QMessageBox::Ok);
    if (edit && completer) edit->setCompleter(completer);
    return answer;
}
