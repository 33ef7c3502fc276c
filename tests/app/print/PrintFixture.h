#pragma once

#include "app/print/PrintDlg2.h"
#include "app/print/PrintSettings.h"
#include "graphics/FtLib.h"
#include "platform/TestApp.h"
#include "platform/core/Clock.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/PrintDlg.h"
#include "scene/KxScene.h"
#include "scene/SceneFixture.h"
#include "support/ReportRecorder.h"
#include "support/UserInput.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>

#include <functional>
#include <string>
#include <vector>

// Printing with scripted print dialogs and message boxes, a plain owner
// window, a test clock and a document with a fixed canvas.
class PrintFixture : public testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_EQ(FtLib::InitLibrary(), 0); }

    void SetUp() override {
        TestApp();
        UseTestClock(0);
        ASSERT_TRUE(owner.CreateEx(0, "", "", WS_OVERLAPPED | WS_VISIBLE, CRect(0, 0, 100, 100), nullptr, 0));
        InitPrintDlgGlobal();
        SetMessageBoxScript([this](const MessageBoxCall& c) {
            boxes.push_back(c);
            return IDOK;
        });
        SetPrintDialogScript([this](PrintDialogCall& c) {
            dialogs.push_back(*c.pd);
            return answer(c);
        });
        doc.fixed = 1;
    }
    void TearDown() override {
        SetModalHook(nullptr);
        SetPrintDialogScript(nullptr);
        SetMessageBoxScript(nullptr);
        FreePrinterDC();
        EXPECT_EQ(reports.reports().size(), allowedReports);
        UseRealClock();
    }

    // Runs "Print..." on the document; script, given the dialog once it is
    // up, ends it.
    void Print(const std::function<void(PrintDlg2&)>& script) {
        SetModalHook([&](CDialog& d) {
            ++shown;
            script(static_cast<PrintDlg2&>(d));
        });
        PrintDlg2 dlg(&owner);
        EXPECT_EQ(dlg.Print(&owner, &doc), 1);
        PumpMessages();
    }

    // The memory printer of the held device context.
    CPrinterDC* Printer() const { return dynamic_cast<CPrinterDC*>(g_printDlg.hDC); }

    static std::string Text(const PrintDlg2& d, int id) { return d.GetDlgItem(id)->GetWindowText(); }
    static void Type(PrintDlg2& d, int id, const std::string& text) { ::Type(*d.GetDlgItem(id), text); }
    static void Click(PrintDlg2& d, int id) { ::Click(*d.GetDlgItem(id)); }
    // The next unit, picked as the user picks it.
    static void NextUnit(PrintDlg2& d) {
        Key(d.m_units, Qt::Key_Down);
    }

    ReportRecorder reports;
    size_t allowedReports = 0; // failures a test provokes
    Wnd owner;
    KxScene doc;
    PrinterTarget printer; // what the print dialog answers by default
    std::function<bool(PrintDialogCall&)> answer = [this](PrintDialogCall& c) {
        c.target = printer;
        return true;
    };
    std::vector<PRINTDLG> dialogs; // the record at each print dialog
    std::vector<MessageBoxCall> boxes;
    int shown = 0; // times the "Print Image..." dialog came up
};
