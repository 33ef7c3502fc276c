#include "platform/ui/QtPrintDialog.h"

#include "platform/core/DialogFolders.h"
#include "platform/core/FileExtension.h"
#include "platform/core/PathText.h"
#include "platform/ui/NamedFileDialog.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

bool RunPrintDialog(QPrinter& printer, QWidget* parent, bool setup, const std::string& ext, std::string* pdfPath) {
    const std::string proposed = *pdfPath;
    if (!proposed.empty()) printer.setOutputFileName(PathToQString(proposed));
    QPrintDialog dlg(&printer, parent);
    auto* buttons = dlg.findChild<QDialogButtonBox*>();
    auto* name = dlg.findChild<QLineEdit*>(QStringLiteral("filename"));
    QPushButton* ok = buttons ? buttons->button(QDialogButtonBox::Ok) : nullptr;
    if (!ok || !name) return false;
    // Qt proposes its file in the working folder when that lies under home,
    // which the program's folder may: the file is proposed where a save's
    // dialog would open.
    if (proposed.empty()) {
        const std::string folder = DialogFolder("printed");
        name->setText(PathToQString((folder == "/" ? "" : folder) + "/print." + ext));
    }
    if (setup) {
        dlg.setWindowTitle(QStringLiteral("Print Setup"));
        ok->setText(QStringLiteral("OK"));
    }
    // The questions on the file are ours, on the file written: Qt's are
    // on the name as typed, and come in setup too.
    QObject::disconnect(buttons, &QDialogButtonBox::accepted, &dlg, nullptr);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, [&] {
        pdfPath->clear();
        if (printer.outputFormat() == QPrinter::PdfFormat) {
            // A relative name is in the home folder, as Qt takes it.
            QString typed = name->text();
            if (QDir::isRelativePath(typed)) typed = QDir::homePath() + QLatin1Char('/') + typed;
            if (setup) {
                *pdfPath = PathFromQString(
                    QString::fromStdString(WithDefaultExtension(typed.toStdString(), ext)), proposed);
            } else {
                const NamedFileDialog::Named named =
                    NamedFileDialog::Check(&dlg, name, typed, proposed, {false, false, true}, ext, false);
                if (named.kind != NamedFileDialog::Named::File) return;
                *pdfPath = named.path;
            }
        }
        dlg.accept();
    });
    return dlg.exec() == QDialog::Accepted;
}
