#pragma once

#include "platform/core/MessageBox.h"

#include <string>
#include <vector>

// Installs a non-interactive message box for its lifetime: every text is
// recorded and answered with the given button (OK by default).
class MessageBoxRecorder {
public:
    explicit MessageBoxRecorder(int answer = 1) : previous_(SetMessageBoxHandler(&Record)) {
        texts().clear();
        answer_() = answer;
    }
    ~MessageBoxRecorder() { SetMessageBoxHandler(previous_); }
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
};
