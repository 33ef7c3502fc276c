// "Cancel" clicked on the real failure report ends the program with a
// failure code, but a modified document is first written to a new
// recovery file in the user's data folder, which File > Open reads back,
// and the report names it, or tells why it could not be written.

#include "scenario/ScenarioFixture.h"

#include "app/MenuCommands.h"
#include "app/tools/ObjLibCtrl.h"
#include "platform/core/DataFolders.h"
#include "platform/core/FileMessage.h"
#include "platform/ui/VeriDlg.h"
#include "support/ChildProcess.h"
#include "support/ReadOnlyFolder.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> FilesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

// A fault reported in a run of the program of its own (a child process,
// forked with this one's state), whose report the user cancels with a click.
struct Cancelled {
    int code = -1;    // the exit code; -1 when the run did not end by itself within 30 s
    std::string text; // the report as shown
};

Cancelled CancelAReport() {
    ChildProcess run([] {
        SetErrorDialog(ShowErrorDialog);
        SetModalHook([](CDialog& d) {
            const std::string text = d.GetDlgItem(1000)->GetWindowText();
            std::fwrite(text.data(), 1, text.size(), stdout);
            std::fflush(stdout);
            Click(*d.GetDlgItem(IDCANCEL));
        });
        ReportError("si.Create(dx,dy)", 5);
        return 0; // the program went on: not what "Cancel" does
    });
    Cancelled c;
    if (!run.Wait(std::chrono::steady_clock::now() + std::chrono::seconds(30), c.code)) c.code = -1;
    c.text = run.output();
    return c;
}

// Files of the names a recovery file takes first in each second of the
// next minute, made beforehand with content of their own.
std::vector<fs::path> TakeTheFirstNames(const fs::path& folder, const std::string& content) {
    std::vector<fs::path> taken;
    const std::time_t now = std::time(nullptr);
    for (std::time_t t = now; t <= now + 60; ++t) {
        std::tm local{};
        localtime_r(&t, &local);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H-%M-%S", &local);
        taken.push_back(folder / (std::string("Recovered ") + stamp + ".vumo"));
        std::ofstream(taken.back(), std::ios::binary) << content;
    }
    std::sort(taken.begin(), taken.end());
    return taken;
}

std::string Content(const fs::path& file) {
    std::ifstream f(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

constexpr size_t npos = std::string::npos;

} // namespace

TEST_F(ScenarioTest, CancelOnTheFailureReportFirstKeepsModifiedWorkInARecoveryFile) {
    // Under the X server the forked run would share this one's connection.
    if (WindowManaged()) GTEST_SKIP() << "runs on the offscreen platform";
    StartOnATemplate();
    const fs::path folder = fs::path(UserDataFolder()) / "Recovered";
    {
        SCOPED_TRACE("an unmodified document: nothing written");
        ASSERT_EQ(scene().IsModified(), 0);
        const Cancelled c = CancelAReport();
        EXPECT_EQ(c.code, EXIT_FAILURE);
        EXPECT_NE(c.text.find("Error in line: si.Create(dx,dy)"), npos) << c.text;
        EXPECT_EQ(c.text.find("unsaved work"), npos) << c.text;
        EXPECT_EQ(FilesIn(folder), std::vector<fs::path>{});
    }
    // A shape from the objects library, then a click on the pasteboard: the
    // project file keeps no selection.
    QtClick(main().tobjs.libctrl, CPoint(25, 25));
    UserMouse(main().view, QEvent::MouseButtonPress, 3, 3);
    UserMouse(main().view, QEvent::MouseButtonRelease, 3, 3);
    ASSERT_EQ(scene().IsSel(), 0u);
    ASSERT_EQ(scene().IsModified(), 1);
    KxSceneHolder work;
    work.CopyFrom(scene());
    {
        SCOPED_TRACE("the recovery folder cannot be written: the report tells why");
        fs::create_directories(folder);
        ReadOnlyFolder locked(folder);
        if (locked.Writable()) {
            ADD_FAILURE() << "the folder could not be made unwritable";
        } else {
            const Cancelled c = CancelAReport();
            EXPECT_EQ(c.code, EXIT_FAILURE);
            const std::string why = SystemReason(locked.immutable() ? EPERM : EACCES);
            EXPECT_NE(c.text.find("\r\n\r\nYour unsaved work could not be written to: " +
                                  DisplayPath(folder.string()) + "\r\n" + why),
                      npos)
                << c.text;
            EXPECT_EQ(FilesIn(folder), std::vector<fs::path>{});
        }
    }
    {
        SCOPED_TRACE("written and named, twice: the second file does not replace the first, nor either one "
                     "a file of the name it would take first");
        const std::string mine = "a file of the user's";
        const std::vector<fs::path> taken = TakeTheFirstNames(folder, mine);
        std::vector<std::string> texts;
        for (int n = 0; n < 2; ++n) {
            const Cancelled c = CancelAReport();
            EXPECT_EQ(c.code, EXIT_FAILURE);
            texts.push_back(c.text);
        }
        for (const fs::path& file : taken)
            EXPECT_TRUE(Content(file) == mine) << file.string() << " was written over";
        std::vector<fs::path> files;
        for (const fs::path& file : FilesIn(folder))
            if (!std::binary_search(taken.begin(), taken.end(), file)) files.push_back(file);
        ASSERT_EQ(files.size(), 2u);
        for (const fs::path& file : files) {
            SCOPED_TRACE(file.string());
            const bool named = std::any_of(texts.begin(), texts.end(), [&](const std::string& t) {
                return t.find("\r\n\r\nYour unsaved work was written to: " + DisplayPath(file.string())) !=
                       npos;
            });
            EXPECT_TRUE(named) << texts[0] << "\n" << texts[1];
            // File > Open, the changes not saved: the document as it was.
            KxScene& doc = scene();
            doc.objs.back()->name += "!"; // unlike the document read, so that the test sees the read
            boxes.push_back([](const MessageBoxCall&) { return IDNO; });
            fileDialogs.push_back([file](FileDialogCall& c) {
                c.path = file.string();
                return true;
            });
            ASSERT_TRUE(Menu(0, kFileOpenProject));
            ExpectAllAnswered();
            EXPECT_TRUE(work.IsEqual(&scene())) << "Open reads back the document";
        }
    }
}
