/*
 * Opens one of three web pages, "help", "home" or "last", or the modal splash dialog, for the Help
 * command given.
 */
#include "app/MainWnd.h"

#include "app/MenuCommands.h"
#include "app/dialogs/SplashDlg.h"
#include "controls/OpenWebPage.h"

int MainWnd::MenuHelp(int command) {
    switch (command) {
    case kHelpTutorials:
        OpenWebPage("help");
        break;
    case kHelpHomePage:
        OpenWebPage("home");
        break;
    case kHelpLatestVersion:
        OpenWebPage("last");
        break;
    case kHelpAbout: {
        SplashDlg dlg(this);
        dlg.DoModal();
        break;
    }
    default:
        break;
    }
    // Unknown commands are ignored, and the answer is 1 in every case.
    return 1;
}
