#include "scenario/ScenarioFixture.h"

#include "app/StyleDlgCancel.h"
#include "app/dialogs/StyleDlg.h"

#include <QTimer>

#include <functional>

// A dialog's creation waits for the window manager to show its window, and
// the program's events are handled meanwhile. What they do to the window
// being made must not outlast the object or close it half made. Each test
// runs its step from a timer that the first turn of events fires: the one
// inside the creation's wait.

namespace {

const DialogTemplate kShown{"Shown",        0, 0, 120, 60, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 0,
                            "MS Shell Dlg", 8, {}};

// A modeless dialog that deletes itself once its window is gone.
class SelfDeleting : public CDialog {
  public:
    explicit SelfDeleting(bool& deleted) : CDialog(&kShown), deleted_(deleted) {}
    ~SelfDeleting() override { deleted_ = true; }

  protected:
    void PostNcDestroy() override { delete this; }

  private:
    bool& deleted_;
};

class MadeWhileActivatedWmTest : public ScenarioTest {
  protected:
    void SetUp() override {
        if (!WindowManaged()) GTEST_SKIP() << "needs a window manager: elsewhere creation does not wait";
        ScenarioTest::SetUp();
        StartOnATemplate();
    }
    void TearDown() override {
        if (IsSkipped()) return;
        ScenarioTest::TearDown();
    }

    // Runs step on the first turn of events from now; fired tells whether it
    // came while make was running.
    void During(const std::function<void()>& make, const std::function<void()>& step) {
        bool making = true;
        QTimer::singleShot(0, [&making, step, this] {
            fired = making;
            step();
        });
        make();
        making = false;
        QCoreApplication::processEvents();
    }
    bool fired = false;
};

} // namespace

TEST_F(MadeWhileActivatedWmTest, AWindowDestroyedWhileItIsMadeGoesOnceItsCreationReturns) {
    bool deleted = false;
    auto* d = new SelfDeleting(deleted);
    BOOL made = TRUE;
    bool deletedInside = true;
    During([&] { made = d->Create(&kShown, &main()); },
           [&] {
               ASSERT_TRUE(d->IsWindowAlive());
               d->DestroyWindow();
               deletedInside = deleted;
           });
    ASSERT_TRUE(fired);
    EXPECT_FALSE(deletedInside) << "still there for its creation to finish";
    EXPECT_FALSE(made);
    EXPECT_TRUE(deleted);
}

TEST_F(MadeWhileActivatedWmTest, AnotherWindowActivatedWhileTheStyleDialogIsMadeLeavesItOpenAndActive) {
    ASSERT_NE(ClickLastText(), nullptr) << "the template has a text";
    During([&] { Key(main().view, Qt::Key_S, {}, Qt::ControlModifier); },
           [&] { main().tobjs.SetActiveWindow(); });
    ASSERT_TRUE(fired);
    StyleDlg* d = ActiveStyleDlg();
    ASSERT_NE(d, nullptr) << "open and active once made";
    EXPECT_TRUE(d->IsWindowVisible());
    EXPECT_TRUE(Activated(*d));
    // It goes on as any opening: Escape closes it.
    Key(*d, Qt::Key_Escape);
    EXPECT_EQ(ActiveStyleDlg(), nullptr);
}
