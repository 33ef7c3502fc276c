#include "scenario/ScenarioFixture.h"

#include "app/MenuCommands.h"
#include "app/print/PrintDlg2.h"
#include "app/print/PrintSettings.h"
#include "platform/ui/QtPrintDialog.h"
#include "support/DialogUser.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

std::string Contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The folder and name the file dialog up proposes.
DialogUser::Step Proposed(QString* folder, QString* name) {
    return [folder, name](QWidget* up) {
        auto* dlg = qobject_cast<QFileDialog*>(up);
        auto* edit = dlg ? dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
        if (!edit) return false;
        *folder = dlg->directory().absolutePath();
        *name = edit->text();
        return true;
    };
}

// A click on "Yes" of the question up, its text kept in asked.
DialogUser::Step ClickYes(QString* asked) {
    return [asked](QWidget* up) {
        auto* box = qobject_cast<QMessageBox*>(up);
        QAbstractButton* yes = box ? box->button(QMessageBox::Yes) : nullptr;
        if (!yes) return false;
        *asked = box->text();
        const QPoint at = yes->rect().center();
        QtMouseEvent(yes, QEvent::MouseButtonPress, at);
        QtMouseEvent(yes, QEvent::MouseButtonRelease, at);
        return true;
    };
}

// What Qt's print dialog up shows, as the user sees it.
struct PrintDialogSeen {
    QString title, button, printer, file;
};

// On the print dialog up: what it shows kept in seen, the file name typed
// into its "Output file" field (none: the name it shows kept), and Enter.
DialogUser::Step InPrintDialog(const QString& name, PrintDialogSeen* seen) {
    return [name, seen](QWidget* up) {
        auto* dlg = qobject_cast<QPrintDialog*>(up);
        auto* edit = dlg ? dlg->findChild<QLineEdit*>(QStringLiteral("filename")) : nullptr;
        auto* printers = dlg ? dlg->findChild<QComboBox*>(QStringLiteral("printers")) : nullptr;
        if (!edit || !printers) return false;
        seen->title = dlg->windowTitle();
        seen->printer = printers->currentText();
        seen->file = edit->text();
        for (auto* b : dlg->findChildren<QPushButton*>())
            if (b->isDefault()) seen->button = b->text();
        EnterFileName(edit, name);
        return true;
    };
}

// Escape on the print dialog up: cancelled.
DialogUser::Step CancelPrintDialog() {
    return [](QWidget* up) {
        if (!qobject_cast<QPrintDialog*>(up)) return false;
        QtKeyPress(up->focusWidget() ? up->focusWidget() : up, Qt::Key_Escape);
        return true;
    };
}

// The files in folder, by name.
std::vector<std::string> Names(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

// A printer that prints to a file, chosen once and kept: each job after the
// first asks for its file in the real file dialog, proposing the last one,
// and asks before it replaces a file.
class PrintToFileScenarioTest : public ScenarioTest {
  protected:
    void SetUp() override {
        ScenarioTest::SetUp();
        SetFileDialogScript(nullptr);
    }

    // "Print..." and "Print..." in the "Print Image..." dialog, with what
    // the user does in the windows that come up.
    void PrintJob(std::deque<DialogUser::Step> steps) {
        AnswerDialog<PrintDlg2>(PrintDlg2::IDC_PRINT);
        DialogUser user(std::move(steps));
        ASSERT_TRUE(Menu(0, kFilePrint));
        ExpectAllAnswered();
        EXPECT_TRUE(user.done());
    }

    // Qt's print dialog from here.
    void RealPrintDialog() { SetPrintDialogScript(nullptr); }
};

TEST_F(PrintToFileScenarioTest, EachLaterJobAsksForItsFileProposingTheLastAndAsksBeforeReplacing) {
    StartOnATemplate();
    const std::filesystem::path a = files / "a.pdf", b = files / "b.pdf";
    const QString folder = QDir(QString::fromStdString(files.string())).absolutePath();
    printDialogs.push_back([&](PrintDialogCall& c) {
        c.target.kind = PrinterTarget::Pdf;
        c.target.pdfPath = a.string();
        c.target.dpi = 72;
        return true;
    });
    {
        SCOPED_TRACE("the first job goes to the file named in the print dialog");
        PrintJob({});
        EXPECT_EQ(Contents(a).substr(0, 5), "%PDF-");
        if (WindowManaged()) {
            EXPECT_TRUE(Activated(main())) << "the keyboard back in the main window";
        }
    }
    std::ofstream(a, std::ios::binary) << "the first document";
    {
        SCOPED_TRACE("the next asks, proposing that file; No to the question and Cancel keep it");
        QString proposedIn, proposed, question;
        PrintJob({Proposed(&proposedIn, &proposed), TypeFileName(QString()),
                  AnswerBox(Qt::Key_Escape, &question), CancelFileDialog()});
        EXPECT_EQ(proposedIn, folder);
        EXPECT_EQ(proposed, QStringLiteral("a.pdf"));
        EXPECT_TRUE(question.contains(QStringLiteral("a.pdf"))) << question.toStdString();
        EXPECT_TRUE(Contents(a) == "the first document") << "the old file kept";
    }
    {
        SCOPED_TRACE("Yes to the question replaces it");
        QString question;
        PrintJob({TypeFileName(QString()), ClickYes(&question)});
        EXPECT_TRUE(question.contains(QStringLiteral("a.pdf"))) << question.toStdString();
        EXPECT_EQ(Contents(a).substr(0, 5), "%PDF-");
    }
    {
        SCOPED_TRACE("a new name is not asked about, and is proposed next");
        PrintJob({TypeFileName(QStringLiteral("b"))});
        EXPECT_EQ(Contents(b).substr(0, 5), "%PDF-");
        QString proposedIn, proposed;
        PrintJob({Proposed(&proposedIn, &proposed), CancelFileDialog()});
        EXPECT_EQ(proposed, QStringLiteral("b.pdf"));
        if (WindowManaged()) {
            EXPECT_TRUE(Activated(main())) << "the keyboard back in the main window";
        }
    }
}

// Qt's print dialog with no file to propose proposes one in the home
// folder, also when the program runs in a folder under home, as when it is
// started from its own folder there.
TEST_F(PrintToFileScenarioTest, WithNoFileToProposeTheFileIsAtHomeNotInTheWorkingFolder) {
    const std::filesystem::path home = std::getenv("HOME"), work = home / "program";
    std::filesystem::create_directories(work);
    const std::filesystem::path was = std::filesystem::current_path();
    std::filesystem::current_path(work);
    QString file;
    DialogUser user({[&](QWidget* up) {
                         auto* edit = qobject_cast<QPrintDialog*>(up)
                                          ? up->findChild<QLineEdit*>(QStringLiteral("filename"))
                                          : nullptr;
                         if (edit) file = edit->text();
                         return edit != nullptr;
                     },
                     CancelPrintDialog()});
    QPrinter printer;
    std::string pdfPath;
    EXPECT_FALSE(RunPrintDialog(printer, nullptr, false, "pdf", &pdfPath));
    EXPECT_TRUE(user.done());
    std::filesystem::current_path(was);
    EXPECT_EQ(file, QString::fromStdString((home / "print.pdf").string()));
}

// Print setup chooses the printer: it says so, confirms with "OK" and asks
// nothing about the file it names, which it does not write; the job after
// it asks for its file, proposing that one.
TEST_F(PrintToFileScenarioTest, PrintSetupChoosesThePrinterAndAsksNothingAboutAFile) {
    StartOnATemplate();
    RealPrintDialog();
    const std::filesystem::path pdf = files / "print.pdf";
    std::ofstream(pdf, std::ios::binary) << "the first document";
    {
        SCOPED_TRACE("print setup on an existing file: no question");
        PrintDialogSeen seen;
        DialogUser user({InPrintDialog(QString::fromStdString(pdf.string()), &seen)});
        ASSERT_TRUE(Menu(0, kFilePrintSetup));
        EXPECT_TRUE(user.done());
        EXPECT_EQ(seen.printer, QStringLiteral("Print to File (PDF)"));
        EXPECT_EQ(seen.title, QStringLiteral("Print Setup"));
        EXPECT_EQ(seen.button, QStringLiteral("OK"));
        EXPECT_NE(g_printDlg.hDC, nullptr) << "the printer chosen, nothing asked";
    }
    {
        SCOPED_TRACE("the job asks for its file, proposing that one");
        QString proposedIn, proposed;
        PrintJob({Proposed(&proposedIn, &proposed), CancelFileDialog()});
        EXPECT_EQ(proposed, QStringLiteral("print.pdf"));
    }
    EXPECT_TRUE(Contents(pdf) == "the first document") << "nothing written";
}

// The name typed into the print dialog gets its extension as a save's does,
// before the question whether to replace that file: the file asked about is
// the file written and the one the next job proposes.
TEST_F(PrintToFileScenarioTest, TheFileNamedInThePrintDialogIsTheFileWrittenAndProposedNext) {
    StartOnATemplate();
    RealPrintDialog();
    const std::filesystem::path doc = files / "doc.pdf";
    std::ofstream(doc, std::ios::binary) << "the first document";
    PrintDialogSeen seen, again;
    QString no, yes;
    PrintJob({InPrintDialog(QString::fromStdString((files / "doc").string()), &seen),
              AnswerBox(Qt::Key_Escape, &no), InPrintDialog(QString(), &again), ClickYes(&yes)});
    const QString question = QStringLiteral("doc.pdf already exists.\nDo you want to replace it?");
    EXPECT_EQ(seen.title, QStringLiteral("Print"));
    EXPECT_EQ(seen.button, QStringLiteral("&Print"));
    EXPECT_EQ(no, question);
    EXPECT_EQ(again.title, QStringLiteral("Print")) << "the print dialog stayed after No";
    EXPECT_EQ(yes, question);
    EXPECT_EQ(Contents(doc).substr(0, 5), "%PDF-");
    EXPECT_EQ(Names(files), std::vector<std::string>{"doc.pdf"}) << "no other file written";

    QString proposedIn, proposed;
    PrintJob({Proposed(&proposedIn, &proposed), CancelFileDialog()});
    EXPECT_EQ(proposed, QStringLiteral("doc.pdf")) << "the next job proposes the file written";
}

// Print setup and the print dialog propose the file the last job wrote, or
// the one print setup chose since; the job after setup proposes the file
// setup kept.
TEST_F(PrintToFileScenarioTest, PrintSetupAndThePrintDialogProposeTheLastFileWritten) {
    StartOnATemplate();
    RealPrintDialog();
    const std::filesystem::path folder = files / "x";
    std::filesystem::create_directory(folder);
    const QString job1 = QString::fromStdString((folder / "job1.pdf").string());
    const QString job2 = QString::fromStdString((folder / "job2.pdf").string());
    const auto setup = [&](std::deque<DialogUser::Step> steps) {
        DialogUser user(std::move(steps));
        EXPECT_TRUE(Menu(0, kFilePrintSetup));
        EXPECT_TRUE(user.done());
    };
    PrintDialogSeen first;
    PrintJob({InPrintDialog(job1, &first)});
    ASSERT_EQ(Contents(folder / "job1.pdf").substr(0, 5), "%PDF-");
    {
        SCOPED_TRACE("print setup proposes the file the job wrote and keeps it");
        PrintDialogSeen seen;
        setup({InPrintDialog(QString(), &seen)});
        EXPECT_EQ(seen.title, QStringLiteral("Print Setup"));
        EXPECT_EQ(seen.file, job1);
        ASSERT_NE(g_printDlg.hDC, nullptr);
        QString proposedIn, proposed;
        PrintJob({Proposed(&proposedIn, &proposed), TypeFileName(QStringLiteral("job2"))});
        EXPECT_EQ(proposedIn, QDir(QString::fromStdString(folder.string())).absolutePath());
        EXPECT_EQ(proposed, QStringLiteral("job1.pdf"));
        EXPECT_EQ(Contents(folder / "job2.pdf").substr(0, 5), "%PDF-");
    }
    {
        SCOPED_TRACE("after a cancelled setup, the print dialog proposes the last file written");
        PrintDialogSeen seen, again;
        setup({InPrintDialog(QString(), &seen)});
        EXPECT_EQ(seen.file, job2);
        setup({CancelPrintDialog()});
        EXPECT_EQ(g_printDlg.hDC, nullptr);
        QString question;
        PrintJob({InPrintDialog(QString(), &again), ClickYes(&question)});
        EXPECT_EQ(again.title, QStringLiteral("Print"));
        EXPECT_EQ(again.file, job2);
        EXPECT_EQ(question, QStringLiteral("job2.pdf already exists.\nDo you want to replace it?"));
    }
    {
        SCOPED_TRACE("a file setup names is proposed next, by the job and by setup");
        const QString named = QString::fromStdString((folder / "setup.pdf").string());
        PrintDialogSeen seen, again;
        setup({InPrintDialog(QString::fromStdString((folder / "setup").string()), &seen)});
        setup({InPrintDialog(QString(), &again)});
        EXPECT_EQ(again.file, named);
        QString proposedIn, proposed;
        PrintJob({Proposed(&proposedIn, &proposed), CancelFileDialog()});
        EXPECT_EQ(proposed, QStringLiteral("setup.pdf"));
    }
    EXPECT_EQ(Names(folder), (std::vector<std::string>{"job1.pdf", "job2.pdf"}));
}
