#include "scenario/ScenarioFixture.h"

#include "app/MenuCommands.h"
#include "app/dialogs/SplashDlg.h"

#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// The X windows the server holds under window.
int XChildren(QWidget* window) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c || !window->windowHandle()) return -1;
    const auto cookie = xcb_query_tree(c, static_cast<xcb_window_t>(window->windowHandle()->winId()));
    std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> r(xcb_query_tree_reply(c, cookie, nullptr),
                                                                    &std::free);
    return r ? xcb_query_tree_children_length(r.get()) : -1;
}

} // namespace

// The windows placed before they are shown (the template library, the about
// box) are framed as the window manager says, and the main window's controls
// stay drawn inside it: none becomes a window of its own.
TEST_F(ScenarioTest, TheMainWindowsControlsHaveNoWindowsOfTheirOwn) {
    if (!WindowManaged()) GTEST_SKIP() << "needs a window manager";
    StartOnATemplate();
    modals.push_back([](CDialog& d) {
        EXPECT_NE(dynamic_cast<SplashDlg*>(&d), nullptr) << d.GetWindowText();
        Key(d, Qt::Key_Escape);
    });
    ASSERT_TRUE(Menu(2, kHelpAbout));
    ExpectAllAnswered();
    QWidget* window = main().widget();
    const QList<QWidget*> children = window->findChildren<QWidget*>();
    std::vector<std::string> native;
    int controls = 0;
    for (QWidget* w : children) {
        if (w->isWindow()) continue;
        ++controls;
        if (w->internalWinId() || w->testAttribute(Qt::WA_NativeWindow))
            native.push_back(w->metaObject()->className() + std::string(" ") + w->objectName().toStdString());
    }
    EXPECT_GE(controls, 13);
    EXPECT_TRUE(native.empty()) << native.size() << " native, the first " << native.front();
    EXPECT_EQ(XChildren(window), 0);
}
