/*
 * Maps the platform's message-box calls onto Qt. MessageBox releases the mouse capture and falls
 * back to the main window as owner. It then either hands the call to the test script set by
 * SetMessageBoxScript, or builds a modal QMessageBox from the icon and button bits of type and
 * maps Qt's chosen button back to an id. ShowMessageBox uses the name kept by AfxSetAppName as its
 * caption, and InstallMessageBox hands ShowMessageBox to the core.
 */
#include "platform/ui/MessageBox.h"

#include "platform/ui/Wnd.h"

#include <QApplication>
#include <QMessageBox>

namespace {

MessageBoxScript g_script;

// A function-local static is constructed on its first call, so a call made during another file's
// static initialisation still finds it.
std::string& AppName() {
    static std::string name;
    return name;
}

} // namespace

void AfxSetAppName(const std::string& name) { AppName() = name; }

const std::string& AfxGetAppName() { return AppName(); }

BOOL MessageBeep(UINT) {
    QApplication::beep();
    return TRUE;
}

// Returns the script that was set, so a test can put it back; an empty function turns scripting
// off again, since MessageBox only tests whether one is set.
MessageBoxScript SetMessageBoxScript(MessageBoxScript script) {
    MessageBoxScript old = std::move(g_script);
    g_script = std::move(script);
    return old;
}

int MessageBox(Wnd* owner, const std::string& text, const std::string& caption, UINT type) {
    ReleaseCapture();
    if (!owner) owner = AfxGetMainWnd();
    // The script sees the owner after the main-window fallback, and no box is built.
    if (g_script) return g_script(MessageBoxCall{owner, text, caption, type});

    QMessageBox box(owner && owner->widget() ? owner->widget()->window() : nullptr);
    box.setWindowTitle(QString::fromStdString(caption));
    box.setText(QString::fromStdString(text));
    // The mask keeps only the icon bits; a value matching none of the four cases shows no icon.
    switch (type & 0xF0) {
    case MB_ICONHAND: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONWARNING: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    struct Button {
        QMessageBox::StandardButton qt;
        int id;
    };
    std::vector<Button> buttons;
    // The low four bits choose the buttons; any other value, MB_OK included, gives a single OK
    // button.
    switch (type & 0xF) {
    case MB_OKCANCEL: buttons = {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}}; break;
    case MB_YESNOCANCEL:
        buttons = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
        break;
    case MB_YESNO: buttons = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}}; break;
    default: buttons = {{QMessageBox::Ok, IDOK}}; break;
    }
    QMessageBox::StandardButtons set;
    for (const auto& b : buttons) set |= b.qt;
    box.setStandardButtons(set);
    // The first button is the default and the last the escape button, so closing the box answers
    // IDCANCEL, or IDNO for MB_YESNO.
    box.setDefaultButton(buttons.front().qt);
    box.setEscapeButton(buttons.back().qt);
    int chosen = box.exec();
    for (const auto& b : buttons)
        if (b.qt == chosen) return b.id;
    // An answer matching no listed button is taken as the escape button's.
    return buttons.back().id;
}

int ShowMessageBox(const std::string& text, UINT type) { return MessageBox(nullptr, text, AfxGetAppName(), type); }

void InstallMessageBox() { SetMessageBoxHandler(ShowMessageBox); }
