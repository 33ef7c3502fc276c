#include "scenario/ScenarioFixture.h"

#include "app/MenuCommands.h"
#include "app/print/PrintDlg2.h"
#include "support/DialogUser.h"

#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include <fstream>
#include <iterator>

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
