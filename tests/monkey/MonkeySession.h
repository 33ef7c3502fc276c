#pragma once

// One run of the program driven by random steps: started over an empty
// profile and user folder on a template the seed picks, each step done and
// followed by the checks: no failure report, an undo history that gives
// back what the user saw.

#include "monkey/ActionChooser.h"
#include "monkey/DialogAnswers.h"
#include "monkey/MonkeyAction.h"
#include "monkey/UndoOracle.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

class MainWnd;
class ReportRecorder;
class ZoreApp;

// What went wrong: the kind tells one fault from another when a shorter
// list of steps is tried (the report's expression, or "undo").
struct MonkeyFault {
    std::string kind;
    std::string text;
    bool operator!() const { return kind.empty(); }
};

class MonkeySession {
  public:
    explicit MonkeySession(uint64_t seed);
    ~MonkeySession();
    MonkeySession(const MonkeySession&) = delete;
    MonkeySession& operator=(const MonkeySession&) = delete;

    // Whether the program is up (the start-up failed otherwise).
    bool started() const { return main_ != nullptr; }
    // A step drawn from what the screen shows now.
    MonkeyAction Choose(std::mt19937_64& rng);
    // Does the step (a step whose window is not shown is passed over) and
    // checks what followed.
    MonkeyFault Step(const MonkeyAction& a);
    // Whether the last step was done, not passed over.
    bool played() const { return played_; }
    // Clicks the canvas's corner, then Undo (Ctrl+Z) all the way back and
    // Redo (Ctrl+Y) all the way forth, each checked; before each key, tells
    // keying which one.
    MonkeyFault UndoAllThenRedoAll(const std::function<void(std::string)>& keying);
    // What the steps and their dialogs did since the last call.
    std::vector<std::string> TakeLog();
    // Modal dialogs that no key, button or close box ended.
    int forced() const { return answers_->forced; }

  private:
    MonkeyFault Check();

    std::filesystem::path folder_;
    MainWnd* main_ = nullptr;
    std::unique_ptr<ReportRecorder> reports_;
    std::unique_ptr<DialogAnswers> answers_;
    std::unique_ptr<ZoreApp> app_;
    UndoOracle oracle_;
    std::string undoFault_; // found within a step
    bool observing_ = false;
    bool played_ = false;
};
