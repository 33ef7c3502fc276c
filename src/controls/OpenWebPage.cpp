/*
 * Builds the site's redirect address from a page name and the referrer, and hands it to the shell
 * to open.
 */
#include "controls/OpenWebPage.h"

#include "BuildSettings.h"
#include "platform/core/CodePage.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Profile.h"
#include "platform/core/WinMessages.h"
#include "platform/ui/Shell.h"

#include <QByteArray>

#include <string>

namespace {

std::string Encoded(const std::string& ansiText) {
    // The text goes from ANSI to UTF-8 and is then percent-encoded, so spaces and non-ASCII bytes
    // become %XX escapes in the query.
    return AnsiToQString(ansiText).toUtf8().toPercentEncoding().toStdString();
}

} // namespace

void OpenWebPage(const char* page) {
    const std::string ref = GetProfileString("Ref", "str", "unref_prog") + VZ_VERSION_TAG;
    const std::string address =
        std::string(VZ_WEB_SITE) + "/vgo.php?page=" + Encoded(page) + "&ref=" + Encoded(ref);
    // ShellExecute reports success with a value above 32.
    if (ShellExecute(nullptr, "open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL) <= 32)
        AfxMessageBox(std::string("Please visit ") + VZ_WEB_SITE + " website");
}
