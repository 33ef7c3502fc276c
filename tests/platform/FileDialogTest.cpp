// The real save dialog, driven by typing: the name a user types gets its
// extension before the dialog asks whether to replace a file, and the
// extension follows the file type the user chose.

#include "TestApp.h"
#include "platform/core/MessageBox.h"
#include "platform/ui/CFileDialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

namespace {

void Press(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = QString()) {
    const QPointer<QWidget> q = w;
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(q, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    if (q) QApplication::sendEvent(q, &release);
}

// Replaces the text of an edit as the user types it.
void Type(QWidget* edit, const QString& s) {
    Press(edit, Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01"));
    for (QChar c : s) {
        const int key = c.isLetter() ? Qt::Key_A + (c.toUpper().unicode() - 'A') : c == '.' ? Qt::Key_Period : 0;
        Press(edit, key, Qt::NoModifier, QString(c));
    }
}

// Steps a user takes, each on the dialog or message box that is up when it
// comes: a step answers false when the window up is not the one it wants
// yet. Whatever is still up when the steps end or time runs out is closed.
class User {
public:
    using Step = std::function<bool(QWidget*)>;
    explicit User(std::deque<Step> steps) : steps_(std::move(steps)) { Poll(); }
    ~User() { *alive_ = false; }
    bool done() const { return steps_.empty(); }

private:
    void Poll() {
        std::shared_ptr<bool> alive = alive_;
        QTimer::singleShot(10, [this, alive] {
            if (*alive) Poll();
        });
        QWidget* up = QApplication::activeModalWidget();
        if (!up) return;
        if (steps_.empty() || deadline_.hasExpired()) {
            if (auto* d = qobject_cast<QDialog*>(up)) d->reject();
            return;
        }
        // Taken off first: a step's key may bring up the next window at once.
        Step step = std::move(steps_.front());
        steps_.pop_front();
        if (!step(up)) steps_.push_front(std::move(step));
    }
    std::deque<Step> steps_;
    QDeadlineTimer deadline_{10000};
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

User::Step TypeName(const QString& name) {
    return [name](QWidget* up) {
        auto* dlg = qobject_cast<QFileDialog*>(up);
        if (!dlg) return false;
        auto* edit = dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!edit) return false;
        Type(edit, name);
        // Enter goes to the list of completions when one came up.
        QWidget* list = QApplication::activePopupWidget();
        Press(list ? list : edit, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        return true;
    };
}

class FileDialogTest : public testing::Test {
protected:
    void SetUp() override {
        TestApp();
        std::string pattern = (std::filesystem::temp_directory_path() / "vz-save-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::filesystem::path dir;
};

} // namespace

TEST_F(FileDialogTest, ATypedNameGetsItsExtensionBeforeTheReplaceQuestion) {
    struct Case {
        const char* typed;
        bool asked;
        const char* saved; // empty: the user said no and cancelled
    } cases[] = {
        {"logo", true, ""},
        {"logo.vumo", true, ""},
        {"fresh", false, "fresh.vumo"},
    };
    std::ofstream(dir / "logo.vumo") << "old";
    for (const auto& c : cases) {
        QString question;
        std::deque<User::Step> steps{TypeName(QString::fromLatin1(c.typed))};
        if (c.asked) {
            steps.push_back([&](QWidget* up) {
                auto* box = qobject_cast<QMessageBox*>(up);
                if (!box) return false;
                question = box->text();
                Press(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Escape); // no
                return true;
            });
            steps.push_back([](QWidget* up) {
                if (!qobject_cast<QFileDialog*>(up)) return false;
                Press(up->focusWidget() ? up->focusWidget() : up, Qt::Key_Escape);
                return true;
            });
        }
        User user(std::move(steps));
        CFileDialog dlg(FALSE, "vumo", (dir / "untitled").string().c_str(),
                        OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR, "Vumo Project (*.vumo)|*.vumo||");
        const intptr_t result = dlg.DoModal();
        EXPECT_TRUE(user.done()) << c.typed;
        if (c.asked) {
            EXPECT_TRUE(question.contains(QStringLiteral("logo.vumo"))) << c.typed << ": " << question.toStdString();
            EXPECT_EQ(result, IDCANCEL) << c.typed;
        } else {
            EXPECT_EQ(result, IDOK) << c.typed;
            EXPECT_EQ(dlg.GetPathName(), (dir / c.saved).string()) << c.typed;
        }
    }
    std::ifstream in(dir / "logo.vumo");
    std::string kept;
    in >> kept;
    EXPECT_EQ(kept, "old");
}

TEST_F(FileDialogTest, TheChosenFileTypeGivesTheExtensionAndEachTypeShowsItsPatternOnce) {
    QStringList shown;
    User user({
        [&](QWidget* up) {
            auto* dlg = qobject_cast<QFileDialog*>(up);
            auto* types = dlg ? dlg->findChild<QComboBox*>(QStringLiteral("fileTypeCombo")) : nullptr;
            if (!types) return false;
            for (int i = 0; i < types->count(); ++i) shown << types->itemText(i);
            Press(types, Qt::Key_Down); // from PNG to Jpeg
            return true;
        },
        TypeName(QStringLiteral("logo")),
    });
    CFileDialog dlg(FALSE, "png", (dir / "untitled").string().c_str(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                    "For Web or Print, PNG files (*.png)|*.png|For Web or Print, Jpeg Files (*.jpg)|*.jpg|"
                    "Uncompressed Bitmap (*.bmp)|*.bmp||");
    dlg.m_ofn.nFilterIndex = 1;
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(user.done());
    EXPECT_EQ(dlg.GetPathName(), (dir / "logo.jpg").string());
    EXPECT_EQ(dlg.m_ofn.nFilterIndex, 2u);
    EXPECT_EQ(shown, (QStringList{"For Web or Print, PNG files (*.png)", "For Web or Print, Jpeg Files (*.jpg)",
                                  "Uncompressed Bitmap (*.bmp)"}));
}
