/*
 * Answers the program's modal dialogs, message boxes, file dialogs and print dialogs with choices
 * drawn from rng_, and logs each answer; it also logs requests to open a web page instead of
 * opening them. The constructor installs these hooks and the destructor removes them. StartStep
 * reseeds rng_ from a step's salt, so the answers within one step repeat for the same salt. A
 * modal dialog gets a few random steps inside it. It is then closed by ever stronger means, ending
 * with EndDialog, which is counted in forced.
 */
#include "monkey/DialogAnswers.h"

#include "app/MainWnd.h"
#include "monkey/ActionChooser.h"
#include "monkey/ActionPlayer.h"
#include "monkey/ScreenWindows.h"
#include "platform/ui/CButton.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/CFileDialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/PrintDlg.h"
#include "platform/ui/Shell.h"
#include "support/KeyAtFocus.h"
#include "support/UserInput.h"

#include <algorithm>

namespace {

// The answers a message box of type can give.
std::vector<int> Buttons(UINT type) {
    // Only the low four bits name the button set; the icon and default-button bits are masked off.
    // Any other set, such as MB_OK, answers OK.
    switch (type & 0xF) {
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    default: return {IDOK};
    }
}

// The push buttons of a dialog.
std::vector<Wnd*> PushButtons(Wnd& d) {
    std::vector<Wnd*> out;
    for (Wnd* w : UsableWindows(d))
        if (dynamic_cast<CButton*>(w) && (w->GetStyle() & BS_TYPEMASK) <= BS_DEFPUSHBUTTON) out.push_back(w);
    return out;
}

} // namespace

DialogAnswers::DialogAnswers(std::filesystem::path folder, MainWnd*& main) : folder_(std::move(folder)), main_(main) {
    SetModalHook([this](CDialog& d) { Modal(d); });
    SetMessageBoxScript([this](const MessageBoxCall& c) {
        const std::vector<int> answers = Buttons(c.type);
        const int answer = answers[static_cast<size_t>(Pick(static_cast<int>(answers.size())))];
        log.push_back("  message box \"" + c.text + "\" answered " + std::to_string(answer));
        return answer;
    });
    SetFileDialogScript([this](FileDialogCall& c) {
        // One file dialog in six is cancelled.
        if (Pick(6) == 0) {
            log.push_back("  file dialog \"" + c.title + "\" cancelled");
            return false;
        }
        if (c.open) {
            std::vector<std::filesystem::path> files;
            for (const auto& e : std::filesystem::directory_iterator(folder_))
                if (e.is_regular_file()) files.push_back(e.path());
            // Sorting makes the same salt pick the same file whatever order the directory listing
            // gives.
            std::sort(files.begin(), files.end());
            if (files.empty()) return false;
            c.path = files[static_cast<size_t>(Pick(static_cast<int>(files.size())))].string();
        } else {
            // The filter index counts from 1: with 3 filters it is 1, 2 or 3, and with none it is
            // 1.
            c.filterIndex = static_cast<DWORD>(1 + Pick(std::max(1, static_cast<int>(c.filters.size()))));
            // Saves cycle through four names, saved0 to saved3, so a fifth save overwrites saved0,
            // and later opens may pick these files.
            c.path = (folder_ / ("saved" + std::to_string(saved_++ % 4))).string();
        }
        log.push_back("  file dialog \"" + c.title + "\" answered " + std::filesystem::path(c.path).filename().string() +
                      " (filter " + std::to_string(c.filterIndex) + ")");
        return true;
    });
    SetPrintDialogScript([this](PrintDialogCall& c) {
        const int choice = Pick(3);
        log.push_back(std::string("  print dialog answered ") + (choice == 0 ? "Cancel" : choice == 1 ? "PDF" : "memory"));
        if (choice == 0) return false;
        c.target.kind = choice == 1 ? PrinterTarget::Pdf : PrinterTarget::Memory;
        c.target.pdfPath = (folder_ / "printed.pdf").string();
        c.target.dpi = 72;
        return true;
    });
    SetShellOpenHook([this](const std::string& file) {
        log.push_back("  web page " + file + " not opened");
        return true;
    });
}

// Removing every hook stops any later dialog from calling back into this destroyed object.
DialogAnswers::~DialogAnswers() {
    SetShellOpenHook(nullptr);
    SetPrintDialogScript(nullptr);
    SetFileDialogScript(nullptr);
    SetMessageBoxScript(nullptr);
    SetModalHook(nullptr);
}

void DialogAnswers::StartStep(uint64_t salt) { rng_.seed(salt); }

// An n of zero or less is treated as 1, so Pick returns 0.
int DialogAnswers::Pick(int n) { return std::uniform_int_distribution<int>(0, std::max(1, n) - 1)(rng_); }

void DialogAnswers::Modal(CDialog& d) {
    // The one-shot answer is taken and cleared before it runs, so a dialog it opens gets the
    // random answers. If it closes d, nothing more is done.
    if (once) {
        const auto answer = std::move(once);
        once = nullptr;
        answer(d);
        if (!d.IsWindowVisible()) return;
    }
    const std::string name = ClassOf(d) + " \"" + d.GetWindowText() + "\"";
    log.push_back("  dialog " + name + " up");
    ++depth_;
    // A few steps in the dialog, fewer in a dialog over a dialog.
    const int steps = depth_ > 2 ? 0 : Pick(depth_ == 1 ? 6 : 3);
    for (int i = 0; i < steps && d.IsWindowVisible(); ++i) {
        const MonkeyAction a = ChooseAction(rng_, ScreenNow{&d, nullptr, 0});
        // A number is drawn before the step and reseeded after it, so the numbers a step and its
        // nested dialogs consume do not shift later choices.
        const uint64_t resume = rng_();
        if (PlayAction(a, *main_, &d)) {
            log.push_back("  in " + name + ": " + Describe(a));
            SettleInput();
            if (afterStep) afterStep();
        }
        rng_.seed(resume);
    }
    if (d.IsWindowVisible()) {
        const std::vector<Wnd*> buttons = PushButtons(d);
        // 0 is Escape, 1 is Enter and 2 is a push button; with no push buttons, a 2 presses Enter.
        const int how = Pick(3);
        if (how == 2 && !buttons.empty()) {
            Wnd* b = buttons[static_cast<size_t>(Pick(static_cast<int>(buttons.size())))];
            log.push_back("  in " + name + ": click " + PathOf(*b) + " \"" + b->GetWindowText() + "\"");
            Click(*b);
        } else {
            log.push_back(std::string("  in ") + name + ": key " + (how == 0 ? "Escape" : "Enter"));
            // When no window has the focus, the key goes to the dialog itself.
            if (!KeyAtFocus(how == 0 ? Qt::Key_Escape : Qt::Key_Return, Qt::NoModifier, how == 0 ? "\x1b" : "\r"))
                Key(d, how == 0 ? Qt::Key_Escape : Qt::Key_Return);
        }
        SettleInput();
    }
    if (d.IsWindowVisible()) {
        log.push_back("  in " + name + ": key Escape");
        Key(d, Qt::Key_Escape, QStringLiteral("\x1b"));
        SettleInput();
    }
    if (d.IsWindowVisible()) {
        log.push_back("  in " + name + ": close box");
        CloseBox(d);
    }
    if (d.IsWindowVisible()) {
        log.push_back("  " + name + " would not close: ended by the test");
        ++forced;
        d.EndDialog(IDCANCEL);
    }
    if (afterStep) afterStep();
    --depth_;
}
