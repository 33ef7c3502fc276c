#pragma once

// Answers every dialog a step brings up as a user might, drawing each
// answer from the step's own numbers, so that the same steps on the same
// screens get the same answers: a modal dialog gets a few steps of its own,
// then is closed (Escape, Enter or one of its push buttons; its close box
// when those leave it up); message boxes get one of their buttons; file
// dialogs a file of the user's folder, or Cancel; print dialogs a PDF file
// or memory, never a printer; web pages are not opened.

#include "monkey/MonkeyAction.h"

#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

class CDialog;
class MainWnd;

class DialogAnswers {
  public:
    // folder: the user's folder the file dialogs answer in; main: the
    // program's main window.
    DialogAnswers(std::filesystem::path folder, MainWnd*& main);
    ~DialogAnswers();
    DialogAnswers(const DialogAnswers&) = delete;
    DialogAnswers& operator=(const DialogAnswers&) = delete;

    // The answers of the next step come from salt; each step within a modal
    // dialog and each answer is told to log.
    void StartStep(uint64_t salt);
    std::vector<std::string> log;
    // Called after each step done within a modal dialog.
    std::function<void()> afterStep;
    // Modal dialogs closed only by ending them from the test: none close
    // this way when Escape, Enter or the close box works.
    int forced = 0;
    // Answers the next modal dialog instead of the steps above, once (they
    // follow if it is still up).
    std::function<void(CDialog&)> once;

  private:
    void Modal(CDialog& d);
    int Pick(int n);

    std::filesystem::path folder_;
    MainWnd*& main_;
    std::mt19937_64 rng_;
    int depth_ = 0;
    int saved_ = 0;
};
