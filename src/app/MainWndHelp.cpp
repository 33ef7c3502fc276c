#include "app/MainWnd.h"

#include "app/dialogs/SplashDlg.h"
#include "controls/OpenWebPage.h"

int MainWnd::MenuHelp(int command) {
    switch (command) {
    case 1:
        OpenWebPage("help");
        break;
    case 2:
        OpenWebPage("home");
        break;
    case 4:
        OpenWebPage("last");
        break;
    case 5: {
        SplashDlg dlg(this);
        dlg.DoModal();
        break;
    }
    default:
        break;
    }
    return 1;
}
