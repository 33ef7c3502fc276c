#pragma once

#include "platform/core/MessageBox.h"

#include <string>
#include <utility>
#include <vector>

// Installs a non-interactive message box for its lifetime: every text is
// recorded and answered with the given button (OK by default). A recorder
// made while another lives answers in its place until it ends.
class MessageBoxRecorder {
public:
    explicit MessageBoxRecorder(int answer = 1)
        : previous_(SetMessageBoxHandler(&Record)), replaced_(std::exchange(answer_(), answer)) {
        texts().clear();
    }
    ~MessageBoxRecorder() {
        answer_() = replaced_;
        SetMessageBoxHandler(previous_);
    }
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    static std::vector<std::string>& texts() {
        static std::vector<std::string> t;
        return t;
    }

private:
    static int& answer_() {
        static int a = 1;
        return a;
    }
    static int Record(const std::string& text, UINT) {
        texts().push_back(text);
        return answer_();
    }
    MessageBoxFn previous_;
    int replaced_; // the answer of the recorder made before
};
