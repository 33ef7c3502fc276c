#include "platform/ui/NamedFileDialog.h"

#include "platform/core/FileExtension.h"
#include "platform/core/FileMessage.h"
#include "platform/core/PathText.h"

#include <QCompleter>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>

#include <cerrno>
#include <sys/stat.h>

namespace {

QString Alike(const QString& text) {
    return QStringLiteral("More than one file reads as: %1\nRename one of them to choose it.").arg(text);
}

} // namespace

NamedFileDialog::NamedFileDialog(QWidget* parent, const QString& title, Checks checks, std::string known,
                                 std::function<std::string(const QString&)> extension)
    : QFileDialog(parent, title), checks_(checks), known_(std::move(known)), extension_(std::move(extension)) {
    // The questions are this dialog's own, on the real name.
    setOption(DontConfirmOverwrite);
    setAcceptMode(checks.open ? AcceptOpen : AcceptSave);
    setFileMode(AnyFile);
}

void NamedFileDialog::accept() {
    auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    const QString chosen = selectedFiles().value(0);
    if (chosen.isEmpty() || (edit && edit->text() == QStringLiteral(".."))) {
        QFileDialog::accept();
        return;
    }
    const std::string typed = PathFromQString(chosen, known_);
    if (typed.empty()) return Tell(Alike(chosen));
    struct stat st;
    if (stat(typed.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return EnterFolder(typed, chosen);
    if (QFileInfo(chosen).fileName().isEmpty())
        return Tell(QStringLiteral("The name ends in a folder, not a file: %1").arg(chosen));

    const std::string ext = checks_.open ? std::string() : extension_(selectedNameFilter());
    const QString text = QString::fromStdString(WithDefaultExtension(chosen.toStdString(), ext));
    const std::string file = PathFromQString(text, known_);
    if (file.empty()) return Tell(Alike(text));
    const int err = stat(file.c_str(), &st) == 0 ? 0 : errno;
    if (err == 0 && S_ISDIR(st.st_mode)) return EnterFolder(file, text);
    if (err != 0 && err != ENOENT)
        return Tell(QString::fromStdString(
            FileFailureText(checks_.open ? "File could not be opened: " : "File could not be saved: ", file, err)));
    const QString name = QFileInfo(text).fileName();
    if (checks_.open && err == ENOENT && checks_.mustExist)
        return Tell(QFileDialog::tr("%1\nFile not found.\nPlease verify the correct file name was given.").arg(name));
    if (!checks_.open && err == 0 && checks_.askReplace &&
        Ask(QFileDialog::tr("%1 already exists.\nDo you want to replace it?").arg(name),
            QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    path_ = file;
    QDialog::accept();
}

void NamedFileDialog::EnterFolder(const std::string& folder, const QString& text) {
    if (QFileInfo(text).isDir()) {
        setDirectory(QFileInfo(text).absoluteFilePath());
        return;
    }
    // Qt lists no folder whose name is not UTF-8: the file's name is typed
    // after its path.
    known_ = folder + "/";
    if (auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) edit->setText(PathToQString(known_));
}

void NamedFileDialog::Tell(const QString& text) {
    Ask(text, QMessageBox::Ok);
}

int NamedFileDialog::Ask(const QString& text, QMessageBox::StandardButtons buttons) {
    // The list of completions, filled as the folder is read, would come up
    // over the question and keep the keyboard from it.
    auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    const QPointer<QCompleter> completer = edit ? edit->completer() : nullptr;
    if (edit) edit->setCompleter(nullptr);
    const int answer = QMessageBox::warning(this, windowTitle(), text, buttons,
                                            buttons & QMessageBox::No ? QMessageBox::No : QMessageBox::Ok);
    if (edit && completer) edit->setCompleter(completer);
    return answer;
}
