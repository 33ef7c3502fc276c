// Every dialog template of the program, laid out in the font the dialogs
// draw with: each caption and label fits its control at the template's size.

#include "app/ExportProgress.h"
#include "app/JpegParams.h"
#include "app/TextFit.h"
#include "app/dialogs/ImgOptDlg.h"
#include "app/dialogs/StyleDlg.h"
#include "app/fonts/FontProgress.h"
#include "app/fonts/InstallFonts.h"
#include "app/print/PrintDlg2.h"
#include "app/print/PrintingDlg.h"
#include "app/templates/VmTmpLib.h"
#include "controls/ColorBar.h"
#include "controls/GradName.h"
#include "controls/GradientBar.h"
#include "platform/TestApp.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/VeriDlg.h"

#include <gtest/gtest.h>

#include <QAbstractButton>

TEST(DialogTextsFit, EveryLabelAndButtonFitsItsControl) {
    TestApp();
    const DialogTemplate* templates[] = {
        &VeriDlg::kTemplate,     &ExportProgress::kTemplate, &JpegParams::kTemplate, &VmTmpLib::kTemplate,
        &StyleDlg::kTemplate,    &ImgOptDlg::kTemplate,      &FontProgress::kTemplate, &InstallFonts::kTemplate,
        &PrintDlg2::kTemplate,   &PrintingDlg::kTemplate,    &ColorBar::kTemplate,   &GradName::kTemplate,
        &GradientBar::kTemplate,
    };
    for (const DialogTemplate* tpl : templates) {
        // The template's own controls, without the program's dialog behind them.
        CDialog dlg(tpl);
        ASSERT_TRUE(dlg.Create(tpl, nullptr)) << tpl->caption;
        for (const DialogItem& item : tpl->items) {
            if (item.text.empty()) continue;
            for (Wnd* c : dlg.children()) {
                if (static_cast<int>(c->GetDlgCtrlID()) != item.id || c->GetWindowText() != item.text) continue;
                QWidget* w = c->widget();
                if (!qobject_cast<QLabel*>(w) && !qobject_cast<QAbstractButton*>(w)) continue;
                EXPECT_EQ(Misfit(w, QString::fromLatin1(item.text.c_str())), "") << tpl->caption;
            }
        }
        dlg.DestroyWindow();
    }
}
