#pragma once

#include "platform/ui/Wnd.h"

#include <algorithm>
#include <vector>

// A window that records the messages it receives.
class RecordingWnd : public Wnd {
public:
    struct Entry {
        UINT msg;
        WPARAM wParam;
        LPARAM lParam;
    };
    std::vector<Entry> got;
    std::vector<UINT> only; // when not empty, record these messages only

    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
        if (only.empty() || std::find(only.begin(), only.end(), msg) != only.end())
            got.push_back({msg, wParam, lParam});
        return Wnd::WindowProc(msg, wParam, lParam);
    }
    std::vector<UINT> messages() const {
        std::vector<UINT> out;
        for (const auto& e : got) out.push_back(e.msg);
        return out;
    }
};
