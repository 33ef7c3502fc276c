/*
 * Opens a file or address for ShellExecute through the hook set by SetShellOpenHook when there is
 * one, else through QDesktopServices; success answers kDone (33) and any failure kFailed (2).
 */
#include "platform/ui/Shell.h"

#include <QDesktopServices>
#include <QUrl>

#include <cstring>

namespace {
ShellOpenHook g_hook;
constexpr intptr_t kDone = 33, kFailed = 2; // file not found
} // namespace

ShellOpenHook SetShellOpenHook(ShellOpenHook hook) {
    ShellOpenHook old = std::move(g_hook);
    g_hook = std::move(hook);
    return old;
}

intptr_t ShellExecute(Wnd*, const char* verb, const char* file, const char*, const char*, int) {
    // A null verb counts as "open"; any other verb fails.
    if (!file || (verb && std::strcmp(verb, "open") != 0)) return kFailed;
    if (g_hook) return g_hook(file) ? kDone : kFailed;
    QUrl url = QUrl::fromUserInput(QString::fromLatin1(file));
    return QDesktopServices::openUrl(url) ? kDone : kFailed;
}
