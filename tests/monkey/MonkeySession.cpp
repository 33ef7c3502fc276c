/*
 * Runs the program once for random steps and checks each step's outcome. The constructor prepares
 * the process once, empties the profile and the data and configuration folders, makes a temporary
 * user folder holding a picture, wires DialogAnswers and UndoOracle, starts the program and
 * answers its first dialog from the seed. Step answers dialogs from the step's salt, plays the
 * step, lets input settle, then calls Check. The undo history is observed after each step inside a
 * modal dialog, whenever the program posts a message, and in Check. Only the first fault found is
 * kept in undoFault_.
 */
#include "monkey/MonkeySession.h"

#include "app/MainWnd.h"
#include "app/ZoreApp.h"
#include "app/templates/VmTmpLib.h"
#include "monkey/ActionPlayer.h"
#include "platform/TestApp.h"
#include "platform/ui/CDialog.h"
#include "scene/KxScene.h"
#include "scene/StBase.h"
#include "support/ReportRecorder.h"
#include "support/TestProfile.h"
#include "support/UserInput.h"

#include <QImage>

#include <cstdlib>

namespace {

// Empties a folder the environment names (the test program's own).
void EmptyFolderOf(const char* variable) {
    // An unset or empty variable leaves everything alone; errors while listing or removing are
    // ignored through ec.
    const char* dir = std::getenv(variable);
    std::error_code ec;
    if (dir && *dir)
        for (const auto& e : std::filesystem::directory_iterator(dir, ec)) std::filesystem::remove_all(e.path(), ec);
}

// The template library's cells shown whole, one of them clicked; its
// close box (no template) now and then: it takes no keys.
void PickTemplate(CDialog& d, uint64_t seed) {
    // Only cells lying wholly inside the view's client area are candidates.
    std::mt19937_64 rng(seed);
    auto* lib = dynamic_cast<VmTmpLib*>(&d);
    CRect shown;
    if (lib) lib->view.GetClientRect(&shown);
    std::vector<size_t> cells;
    for (size_t i = 0; lib && i < lib->view.tmp.entries.size(); ++i) {
        const CRect r = lib->view.CellRect(i);
        if (r.left >= 0 && r.top >= 0 && r.right <= shown.right && r.bottom <= shown.bottom) cells.push_back(i);
    }
    // The dialog is closed by its close box in one case out of eight, or when there are no
    // candidates, which includes a dialog that is not a VmTmpLib.
    if (cells.empty() || rng() % 8 == 0) {
        CloseBox(d);
        return;
    }
    // lib is non-null here, since cells is filled only when the cast succeeded.
    QtClick(lib->view, Centre(lib->view.CellRect(cells[rng() % cells.size()])));
}

} // namespace

MonkeySession::MonkeySession(uint64_t seed) {
    // The static runs its setup once per process, however many sessions follow.
    static const bool once = [] {
        TestApp();
        ZoreApp::SetUpProcess();
        return true;
    }();
    (void)once;
    ClearProfile();
    EmptyFolderOf("XDG_DATA_HOME");
    EmptyFolderOf("XDG_CONFIG_HOME");
    std::string pattern = (std::filesystem::temp_directory_path() / "vz-monkey-XXXXXX").string();
    // If mkdtemp fails, the constructor returns with main_ still null, so started() is false and
    // the destructor finds no app_ to stop.
    if (!mkdtemp(pattern.data())) return;
    folder_ = pattern;
    // A picture to import and a file that is no project, beside the projects the steps save.
    QImage picture(64, 48, QImage::Format_ARGB32);
    picture.fill(qRgba(200, 60, 30, 180));
    picture.save(QString::fromStdString((folder_ / "picture.png").string()));
    reports_ = std::make_unique<ReportRecorder>();
    answers_ = std::make_unique<DialogAnswers>(folder_, main_);
    // Keeps only the first fault; later observations are skipped once one is found.
    answers_->afterStep = [this] {
        if (undoFault_.empty() && StBase::gscene) undoFault_ = oracle_.Observe(*StBase::gscene);
    };
    // once answers only the start-up dialog and is cleared after SettleInput, so every later
    // dialog gets the ordinary answers.
    answers_->once = [seed](CDialog& d) { PickTemplate(d, seed); };
    app_ = std::make_unique<ZoreApp>();
    main_ = &app_->mwnd;
    if (app_->InitInstance(std::string(VZ_PROGRAM_DIR) + "/vumo-zore") != TRUE) {
        main_ = nullptr;
        return;
    }
    // The template library comes up once the start-up's messages are handled.
    SettleInput();
    answers_->once = nullptr;
    // This first observation records the document on its template as the baseline; its result is
    // discarded.
    oracle_.Observe(*StBase::gscene);
    // Whenever the program posts a message it goes back to its queue before
    // going on: what the document is then, the user may see.
    SetPostRecorder([this](const MSG&) {
        // observing_ stops re-entry when Observe itself posts a message.
        if (observing_ || !undoFault_.empty() || !StBase::gscene) return;
        observing_ = true;
        undoFault_ = oracle_.Observe(*StBase::gscene);
        observing_ = false;
    });
}

MonkeySession::~MonkeySession() {
    // The recorder goes first, so the posts made while shutting down do not observe a scene being
    // torn down.
    SetPostRecorder(nullptr);
    if (app_) {
        if (app_->mwnd.IsWindowAlive()) app_->mwnd.DestroyWindow();
        PumpMessages();
        app_->ExitInstance();
        StBase::stlib.Clear();
        app_.reset();
    }
    answers_.reset();
    reports_.reset();
    std::error_code ec;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
}

MonkeyAction MonkeySession::Choose(std::mt19937_64& rng) {
    ScreenNow screen;
    // The canvas is offered as a target only while it is both visible and enabled.
    if (main_->view.IsWindowVisible() && main_->view.IsWindowEnabled()) screen.canvas = &main_->view;
    if (KxScene* scene = StBase::gscene) {
        screen.objects = static_cast<int>(scene->objs.size());
        for (const KxObj* o : scene->objs) screen.selected += o->IsSel() != 0;
        screen.pending = scene->editing != 0;
        screen.canRedo = scene->CanRedo() != 0;
        for (size_t i = 0; i < scene->objs.size(); ++i)
            if (scene->objs[i]->type == KXT_TEXT) screen.texts.push_back(static_cast<int>(i));
        screen.typing = scene->GetCurrent() != nullptr;
    }
    return ChooseAction(rng, screen);
}

MonkeyFault MonkeySession::Step(const MonkeyAction& a) {
    answers_->StartStep(a.salt);
    played_ = PlayAction(a, *main_, nullptr);
    if (played_) SettleInput();
    else answers_->log.push_back("  (not shown: passed over)");
    return Check();
}

MonkeyFault MonkeySession::Check() {
    // A failure report is checked before the program's end or an undo fault, so it is what gets
    // returned when several occur.
    if (!reports_->reports().empty()) {
        const std::vector<std::string> expressions = reports_->expressions();
        return {"report " + (expressions.empty() ? std::string("?") : expressions.front()), reports_->reports().front()};
    }
    if (!main_->IsWindowAlive()) return {"ended", "the program ended"};
    if (undoFault_.empty() && StBase::gscene) undoFault_ = oracle_.Observe(*StBase::gscene);
    if (!undoFault_.empty()) return {"undo", undoFault_};
    return {};
}

MonkeyFault MonkeySession::UndoAllThenRedoAll(const std::function<void(std::string)>& keying) {
    answers_->StartStep(0);
    answers_->log.push_back("click the canvas's top-left corner, then Ctrl+Z all the way back, Ctrl+Y all the way forth");
    QtClick(main_->view, CPoint(2, 2));
    SettleInput();
    if (MonkeyFault f = Check(); !!f) return f;
    // Ctrl+Z steps back while CanUndo holds, then Ctrl+Y steps forth while CanRedo holds; the
    // typed text is the control character each combination produces.
    for (const auto& [key, text, forth] : {std::tuple{Qt::Key_Z, "\x1a", false}, std::tuple{Qt::Key_Y, "\x19", true}}) {
        // guard caps each direction at 1000 keys.
        for (int guard = 0; guard < 1000 && StBase::gscene && (forth ? StBase::gscene->CanRedo() : StBase::gscene->CanUndo());
             ++guard) {
            const int before = oracle_.depth();
            keying(std::string(forth ? "Ctrl+Y" : "Ctrl+Z") + " of Undo all the way back, Redo all the way forth");
            Key(main_->view, key, QString::fromLatin1(text), Qt::ControlModifier);
            SettleInput();
            if (MonkeyFault f = Check(); !!f) return f;
            // Each key must move the undo depth by exactly one; otherwise the step is reported as
            // an undo fault.
            if (oracle_.depth() != before + (forth ? 1 : -1))
                return {"undo", std::string(forth ? "Ctrl+Y" : "Ctrl+Z") + " moved the undo depth from " +
                                    std::to_string(before) + " to " + std::to_string(oracle_.depth())};
        }
    }
    return {};
}

std::vector<std::string> MonkeySession::TakeLog() {
    // The moved-from log is cleared so it is left in a known empty state for the next step.
    std::vector<std::string> out = std::move(answers_->log);
    answers_->log.clear();
    return out;
}
