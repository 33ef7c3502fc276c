/*
 * Sets up the application's process, creates the document and runs the start-up sequence. Start-up
 * seeds the profile on a first start, loads the interface images and builds the main window with
 * its icon. It then loads the font and style libraries, shows the window and tool windows, and
 * posts the Template Library command. SetUpProcess must run before the constructor, and
 * ExitInstance releases the document and the fonts after the main window is gone.
 */
#include "app/ZoreApp.h"

#include "app/MenuCommands.h"
#include "app/RecoveryFile.h"
#include "app/print/PrintSettings.h"
#include "controls/ControlMessages.h"
#include "controls/OpenWebPage.h"
#include "graphics/ReportError.h"
#include "graphics/ResManager.h"
#include "platform/core/ImagePrims.h"
#include "platform/core/InstalledFonts.h"
#include "platform/core/Profile.h"
#include "platform/core/ProgramFolder.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/SystemMetrics.h"
#include "platform/ui/VeriDlg.h"
#include "scene/FtLib.h"
#include "scene/KxScene.h"
#include "scene/StBase.h"

#include <QApplication>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// The Windows faces of a first start's working-font list.
constexpr const char* kWorkingFaces[] = {"Arial",           "Comic Sans MS",     "Courier New",
                                         "Georgia",         "Palatino Linotype", "Tahoma",
                                         "Times New Roman", "Trebuchet MS",      "Verdana"};

// The resource id of the window icon, looked up as "<id>.png".
constexpr int kWindowIcon = 152;

// The icon resource id from the interface images ("<id>.png") at cx by cy.
HICON LoadIconResource(const ResManager& store, int id, int cx, int cy) {
    const uint8_t* data = nullptr;
    // Find returns the image's size, and 0 when it is missing, which gives a null icon.
    const uint32_t size = store.Find((std::to_string(id) + ".png").c_str(), data);
    return size ? CreateIconFromImageFile(data, size, cx, cy) : nullptr;
}

} // namespace

void ZoreApp::SetUpProcess() {
    // Number formatting and parsing then use "." as the decimal point whatever the user's locale.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setQuitOnLastWindowClosed(false);
    InstallMessageBox();
    SetErrorDialog(ShowErrorDialog);
    SetReportRescue(WriteRecoveryFile);
}

ZoreApp::ZoreApp() : resman(AppResources()) {
    StBase::gscene = new KxScene;
    InitPrintDlgGlobal();
    // The main window's help request goes to WinHelp, which opens the "help" page.
    mwnd.help = [this] { WinHelp(0, 0); };
}

void ZoreApp::WinHelp(uintptr_t, UINT) { OpenWebPage("help"); }

ZoreApp::~ZoreApp() {
    DestroyIcon(icon);
    resman.Free();
}

void ZoreApp::SeedWorkingFont(const char* face, int& counter) {
    // Style 0 and then style 2 are written, so a counter of 0 fills sections wFont0 and wFont1 and
    // ends at 2.
    for (int style : {0, 2}) {
        char section[32];
        std::snprintf(section, sizeof section, "wFont%d", counter++);
        WriteProfileString(section, "font", face);
        WriteProfileInt(section, "style", style);
        WriteProfileInt(section, "cs1", 1);
        WriteProfileInt(section, "cs2", -1);
    }
}

BOOL ZoreApp::InitInstance() {
    return InitInstance(GetModuleFileName());
}

BOOL ZoreApp::InitInstance(const std::string& moduleFile) {
    AfxSetAppName("Vumo Zore Vovazuve");
    ippStaticInit();
    {
        // The settings of the start reach the profile's file in one write.
        ProfileBatch settings;
        WriteProfileInt("Tmp", "cols", 3);
        WriteProfileInt("Tmp", "col", 4);

        VERIFY_CALL_T("::GetModuleFileName(NULL,pcexe,10000)", !moduleFile.empty());
        const size_t ne = moduleFile.rfind('/');
        // The program folder is everything before the last '/': "/opt/vumo/bin/vumo" gives
        // "/opt/vumo/bin". It is empty when the path has no slash.
        StBase::exe_path =
            VERIFY_CALL_T("ne!=-1", ne != std::string::npos) ? moduleFile.substr(0, ne) : std::string();

        // The list is seeded only while wFonts has no num entry, or num is 0.
        if (GetProfileInt("wFonts", "num", 0) == 0) {
            // Each face by the family that stands in for it here, once.
            std::vector<std::string> seeded;
            int counter = 0;
            for (const char* face : kWorkingFaces) {
                const std::string family = EquivalentFamily(face);
                // Two faces that map to the same family give only one pair of sections.
                if (std::find(seeded.begin(), seeded.end(), family) != seeded.end()) continue;
                seeded.push_back(family);
                SeedWorkingFont(family.c_str(), counter);
            }
            // num is 2 for each distinct family seeded.
            WriteProfileInt("wFonts", "num", counter);
        }
    }

    // The interface images come from the program folder and must load before the icon is looked
    // up.
    VERIFY_CALL_T("resman.Load()", resman.Load(StBase::exe_path));
    icon = LoadIconResource(resman, kWindowIcon, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON));
    VERIFY_CALL_T("mwnd.Create(LoadStandardCursor(IDC_ARROW),(HICON)icon)", mwnd.Create(IDC_ARROW, icon));
    // Without the main window nothing could ever end the program.
    if (!mwnd.GetSafeHwnd()) return FALSE;
    VERIFY_STATUS_T("FtLib::InitFt(&mwnd,str)", FtLib::InitFt(StBase::exe_path));
    // Told by the library with its reason; the start goes on without it.
    StBase::stlib.LoadLib();

    AfxSetMainWnd(&mwnd);
    mwnd.ShowWindow(SW_SHOWMAXIMIZED);
    mwnd.CreateToolWindows();
    // The command is posted, not sent, so the Template Library opens from the message loop after
    // start-up returns.
    mwnd.PostMessage(WM_MENU_FILE, kFileTemplateLibrary, 0);
    return TRUE;
}

int ZoreApp::ExitInstance() {
    delete StBase::gscene;
    // Clearing the pointer makes later gscene checks see no document.
    StBase::gscene = nullptr;
    FreePrinterDC();
    VERIFY_STATUS_T("FtLib::FreeFt()", FtLib::FreeFt());
    return 0;
}
