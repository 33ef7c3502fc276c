/*
 * Routes message boxes to one installed callback, or prints the text to stderr and answers 1 when
 * none is set.
 */
#include "platform/core/MessageBox.h"

#include <cstdio>

namespace {
MessageBoxFn g_messageBox = nullptr;
}

MessageBoxFn SetMessageBoxHandler(MessageBoxFn fn) {
    MessageBoxFn previous = g_messageBox;
    g_messageBox = fn;
    return previous;
}

int AfxMessageBox(const std::string& text, UINT type) {
    if (g_messageBox) return g_messageBox(text, type);
    std::fprintf(stderr, "%s\n", text.c_str());
    return 1;
}
