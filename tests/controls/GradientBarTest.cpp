/*
 * Tests the gradient editor dialog. The fixture builds a temporary program folder whose shipped
 * presets file holds "Warm" and "Cold", points the program at it and gives `gd` two colour stops.
 * `Run` opens the editor on `gd` under a modal hook: a script drives the editor, a second callback
 * drives any dialog it opens, and other dialogs are cancelled. Checks read the gradient, the
 * preset list, control states, the recorded message boxes and the presets file. The later tests
 * truncate, lock or make read-only the user's copy in the user data folder to check what is told
 * and which files stay.
 */
#include "controls/GradientBar.h"

#include "controls/ColorBar.h"
#include "controls/ControlFixture.h"
#include "controls/ControlMessages.h"
#include "controls/GradName.h"
#include "platform/core/DataFolders.h"
#include "platform/ui/CButton.h"
#include "scene/LibFiles.h"
#include "scene/StBase.h"
#include "support/FileSizeLimit.h"
#include "support/MessageBoxRecorder.h"
#include "support/ProgramFolderFiles.h"
#include "support/ReadOnlyFolder.h"
#include "support/ReportRecorder.h"

#include <QApplication>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The confirmation raised by the Delete key on a preset, expected wherever a removal is asked.
constexpr const char* kRemovePreset = "Are you sure you wish to remove this preset?";

// The stops have opacity 1 at 0 and 0.5 at 1, with luminance 120 and 60. `smooth` 0 lets the style
// list be seen to follow a chosen preset.
std::unique_ptr<GradPreset> Preset(const std::string& name, float hue) {
    auto p = std::make_unique<GradPreset>();
    p->name = name;
    p->gd.smooth = 0;
    AddGradientStop(p->gd, 0, 1, {hue, 240, 120});
    AddGradientStop(p->gd, 1, 0.5f, {hue, 240, 60});
    return p;
}

class GradientBarTest : public ControlTest {
  protected:
    void SetUp() override {
        ControlTest::SetUp();
        // Makes the editor look for `data/gset.dat` under the temporary folder; TearDown clears it
        // again.
        StBase::exe_path = folder.path();
        GradPresetList shipped;
        shipped.push_back(Preset("Warm", 230));
        shipped.push_back(Preset("Cold", 150));
        ASSERT_EQ(SaveGradPresets(folder.path() + "/data/gset.dat", shipped), 1);
        // The editor's own gradient: hue 0 opaque at 0 and hue 160 at half opacity at 1, which the
        // opacity slider shows as 50.
        AddGradientStop(gd, 0, 1, {0, 240, 120});
        AddGradientStop(gd, 1, 0.5f, {160, 240, 120});
        parent.only = {WM_VALUE_CHANGED};
    }
    void TearDown() override {
        SetModalHook(nullptr);
        StBase::exe_path.clear();
        std::error_code ec;
        // Removes the user's copy a test may have saved, so it does not show up in the next test's
        // list; the error code absorbs a missing folder.
        fs::remove_all(UserDataFolder(), ec);
        ControlTest::TearDown();
    }
    // Runs the editor on gd; the script ends it. Other dialogs opened from it
    // go to nested.
    intptr_t Run(const std::function<void(GradientBar&)>& script,
                 const std::function<void(CDialog&)>& nested = nullptr) {
        // The hook captures `script` and `nested` by reference, which holds because Edit runs
        // modally inside this call. Pumping first lets the dialog finish opening, and clearing
        // `got` leaves only the script's notices for `Changes`.
        SetModalHook([&](CDialog& d) {
            if (auto* bar = dynamic_cast<GradientBar*>(&d)) {
                PumpMessages();
                parent.got.clear();
                script(*bar);
            } else if (nested) {
                nested(d);
            } else {
                // An unexpected dialog is cancelled, not left open.
                d.EndDialog(IDCANCEL);
            }
        });
        GradientBar bar;
        // Pumping after Edit delivers notices sent as the dialog closes, such as the one Cancel
        // sends.
        const intptr_t result = bar.Edit(&gd, &parent);
        PumpMessages();
        return result;
    }
    // Returns how many value-changed notices came since the last call and starts the count anew.
    size_t Changes() {
        const size_t n = parent.got.size();
        parent.got.clear();
        return n;
    }
    static void ChoosePreset(GradientBar& b, int index) { ASSERT_TRUE(ChooseInList(b.m_presets, index)); }
    static std::vector<std::string> Names(GradientBar& b) {
        std::vector<std::string> out;
        for (int i = 0; i < b.m_presets.GetCount(); ++i) {
            std::string s;
            b.m_presets.GetLBText(i, s);
            out.push_back(s);
        }
        return out;
    }
    static std::string Shown(GradientBar& b) {
        std::string s;
        b.m_presets.GetLBText(b.m_presets.GetCurSel(), s);
        return s;
    }
    static bool Enabled(GradientBar& b, int id) { return b.GetDlgItem(id)->IsWindowEnabled(); }
    // Moves a slider's pointer to value by dragging it to the first x that
    // gives it.
    static void DragTo(Slider2& s, int value) {
        CRect r;
        s.GetClientRect(&r);
        int x = 5;
        while (x < r.Width() - 5 &&
               s.minv + s.step * ((x - 5) * (s.maxv - s.minv) / ((r.Width() - 10) * s.step)) != value)
            ++x;
        UserMouse(s, QEvent::MouseButtonPress, x, 5);
        UserMouse(s, QEvent::MouseMove, x, 5);
        UserMouse(s, QEvent::MouseButtonRelease, x, 5);
        ASSERT_EQ(s.GetValue(), value);
    }
    // Loads whichever file the program would read from the folder now, the user's copy or the
    // shipped one, and requires the load to succeed.
    GradPresetList FileNow() {
        GradPresetList list;
        EXPECT_EQ(LoadGradPresets(GradPresetsReadPath(folder.path()), list), 1);
        return list;
    }

    TempProgramFolder folder;
    // Records each message box's text so tests can compare what the user was told.
    MessageBoxRecorder boxes;
    // Records reports of the program's own failures; every test expects none.
    ReportRecorder reports;
    GradDef gd;
};

// "Custom" is appended after the file's presets and shown. The style list starts on 1, smooth.
// Mode 0 selects the first colour stop and shows its colour, with the opacity slider disabled.
// Delete is disabled because only two stops remain.
TEST_F(GradientBarTest, OpensOnTheFirstColourStopWithThePresetsListed) {
    const intptr_t result = Run([&](GradientBar& b) {
        EXPECT_EQ(b.GetWindowText(), "Gradient Tool");
        EXPECT_EQ(Names(b), (std::vector<std::string>{"Warm", "Cold", "Custom"}));
        EXPECT_EQ(Shown(b), "Custom");
        EXPECT_EQ(b.m_style.GetCurSel(), 1) << "smooth";
        EXPECT_EQ(b.mode, 0);
        EXPECT_EQ(gd.colors[0].selected, 1);
        EXPECT_EQ(b.cbtn.color, gd.colors[0].colour);
        EXPECT_EQ(b.cbtn.enabled, 1);
        EXPECT_FALSE(b.opac.IsWindowEnabled());
        EXPECT_FALSE(Enabled(b, IDC_GRAD_DELETE)) << "two stops stay";
        EXPECT_TRUE(Enabled(b, IDC_GRAD_SAVE));
        EXPECT_EQ(b.hue.GetValue(), 0);
        EXPECT_EQ(b.hue.GetWindowText(), "Shift Colors: %d%%");
        // The stop sliders above and below the preview, where the frame was.
        CRect place, ops, cls, view;
        b.GetDlgItem(IDC_GRAD_BARPLACE)->GetWindowRect(&place);
        EXPECT_FALSE(b.GetDlgItem(IDC_GRAD_BARPLACE)->IsWindowVisible());
        b.ops.GetWindowRect(&ops);
        b.cls.GetWindowRect(&cls);
        b.view.GetWindowRect(&view);
        // The opacity slider takes the top 16 pixels of the hidden placeholder and the colour
        // slider the bottom 16. The preview is inset 5 pixels on each side and sits 1 pixel clear
        // of each slider.
        EXPECT_EQ(ops, CRect(place.left, place.top, place.right, place.top + 16));
        EXPECT_EQ(cls, CRect(place.left, place.bottom - 16, place.right, place.bottom));
        EXPECT_EQ(view, CRect(place.left + 5, place.top + 17, place.right - 5, place.bottom - 17));
        EXPECT_TRUE(b.cls.GetClassStyle() & CS_DBLCLKS);
        EXPECT_FALSE(b.ops.GetClassStyle() & CS_DBLCLKS);
        ::Click(*b.GetDlgItem(IDC_GRAD_OK));
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(reports.reports().empty());
}

TEST_F(GradientBarTest, StopsAreAddedSelectedAndDeletedDownToTwo) {
    Run([&](GradientBar& b) {
        CRect r;
        b.cls.GetClientRect(&r);
        // A new colour stop in the middle: "Delete" becomes possible.
        UserMouse(b.cls, QEvent::MouseButtonPress, r.Width() / 2, 8);
        UserMouse(b.cls, QEvent::MouseButtonRelease, r.Width() / 2, 8);
        ASSERT_EQ(gd.colors.size(), 3u);
        EXPECT_EQ(gd.colors[2].selected, 1);
        EXPECT_EQ(b.cbtn.color, (HlsColor{0, 0, 0})) << "the new stop's colour is shown";
        EXPECT_TRUE(Enabled(b, IDC_GRAD_DELETE));
        EXPECT_GT(Changes(), 0u);

        // The opacity stops: the colour stops lose their selection.
        UserMouse(b.ops, QEvent::MouseButtonPress, r.Width() - 6, 8);
        UserMouse(b.ops, QEvent::MouseButtonRelease, r.Width() - 6, 8);
        EXPECT_EQ(b.mode, 1);
        EXPECT_EQ(gd.opacs[1].selected, 1);
        for (const GradStop& s : gd.colors)
            EXPECT_EQ(s.selected, 0);
        EXPECT_EQ(b.opac.GetValue(), 50);
        EXPECT_TRUE(b.opac.IsWindowEnabled());
        EXPECT_EQ(b.cbtn.enabled, 0);
        EXPECT_FALSE(Enabled(b, IDC_GRAD_STOPLABEL));
        EXPECT_FALSE(Enabled(b, IDC_GRAD_DELETE));
        ::Click(*b.GetDlgItem(IDC_GRAD_DELETE));
        EXPECT_EQ(gd.opacs.size(), 2u) << "a disabled Delete does nothing";

        // The opacity slider edits the selected stop.
        DragTo(b.opac, 60);
        EXPECT_FLOAT_EQ(gd.opacs[1].opacity, 0.6f);
        EXPECT_FLOAT_EQ(gd.opacs[0].opacity, 1);

        // Back to the colour stops: the first is selected, then deleted.
        UserMouse(b.cls, QEvent::MouseButtonPress, 5, 8);
        UserMouse(b.cls, QEvent::MouseButtonRelease, 5, 8);
        EXPECT_EQ(b.mode, 0);
        ::Click(*b.GetDlgItem(IDC_GRAD_DELETE));
        ASSERT_EQ(gd.colors.size(), 2u);
        EXPECT_FLOAT_EQ(gd.colors[0].pos, 1);
        EXPECT_EQ(gd.colors[0].selected, 1);
        EXPECT_FALSE(Enabled(b, IDC_GRAD_DELETE));
        b.EndDialog(IDOK);
    });
}

// 10 % of 239 is 23.9. For "Warm", 230 + 23.9 = 253.9 passes the top, so 239 is taken off, giving
// 14.9. Each value is applied against the previous one, so repeating 10 adds nothing. 0 restores
// 230, and -50 gives 230 - 119.5 = 110.5.
TEST_F(GradientBarTest, ShiftColorsTurnsEveryHueOnceBy239Percent) {
    Run([&](GradientBar& b) {
        ChoosePreset(b, 0); // "Warm": hue 230
        EXPECT_EQ(Shown(b), "Warm");
        // A chosen preset disables Save, and any edit switches back to "Custom" and enables it.
        EXPECT_FALSE(Enabled(b, IDC_GRAD_SAVE)) << "a preset is not saved again";
        EXPECT_EQ(gd.smooth, 0);
        EXPECT_EQ(b.m_style.GetCurSel(), 0);
        DragTo(b.hue, 10);
        EXPECT_FLOAT_EQ(gd.colors[0].colour.h, 230 + 23.9f - 239);
        EXPECT_FLOAT_EQ(gd.colors[1].colour.h, 230 + 23.9f - 239);
        EXPECT_EQ(Shown(b), "Custom");
        EXPECT_TRUE(Enabled(b, IDC_GRAD_SAVE));
        // The same value again shifts nothing more; back to 0 undoes it.
        DragTo(b.hue, 10);
        EXPECT_NEAR(gd.colors[0].colour.h, 14.9f, 1e-4);
        DragTo(b.hue, 0);
        EXPECT_NEAR(gd.colors[0].colour.h, 230, 1e-4);
        DragTo(b.hue, -50);
        EXPECT_NEAR(gd.colors[0].colour.h, 110.5f, 1e-4);
        // Another preset resets the shift.
        ChoosePreset(b, 1);
        EXPECT_EQ(b.hue.GetValue(), 0);
        DragTo(b.hue, 10);
        EXPECT_NEAR(gd.colors[1].colour.h, 150 + 23.9f, 1e-4);
        b.EndDialog(IDOK);
    });
}

TEST_F(GradientBarTest, KeysOnShiftColorsTurnTheHuesAsADragDoes) {
    Run([&](GradientBar& b) {
        ChoosePreset(b, 0); // "Warm": hue 230
        Changes();
        // A click gives the slider the keyboard and moves nothing.
        UserMouse(b.hue, QEvent::MouseButtonPress, 5, 5);
        UserMouse(b.hue, QEvent::MouseButtonRelease, 5, 5);
        ASSERT_EQ(Wnd::GetFocus(), &b.hue);
        ASSERT_EQ(b.hue.GetValue(), 0);
        for (int n = 0; n < 10; ++n)
            Key(b.hue, Qt::Key_Right);
        EXPECT_EQ(b.hue.GetValue(), 10);
        EXPECT_NEAR(gd.colors[0].colour.h, 230 + 23.9f - 239, 1e-4);
        // One notice per key step: ten Right presses give ten changes.
        EXPECT_EQ(Changes(), 10u) << "the owner told at each step";
        EXPECT_EQ(Shown(b), "Custom");
        Key(b.hue, Qt::Key_0);
        EXPECT_NEAR(gd.colors[0].colour.h, 230, 1e-4) << "typed 0 turns them back";
        b.EndDialog(IDOK);
    });
}

TEST_F(GradientBarTest, TheColourButtonAndTheStyleListEditTheGradient) {
    Run(
        [&](GradientBar& b) {
            // The colour picker opened by the button takes the selected stop's colour.
            Click(b.cbtn);
            // Typing red 0, green 255 and blue 0 into the picker yields hue 80, saturation 240 and
            // luminance 120 in the gradient's colour model.
            EXPECT_EQ(gd.colors[0].colour, (HlsColor{80, 240, 120}));
            EXPECT_GT(Changes(), 0u) << "the owner hears of it";
            // Style 0 sets `smooth` to 0 with a single notice.
            ASSERT_TRUE(ChooseInList(b.m_style, 0));
            EXPECT_EQ(gd.smooth, 0);
            EXPECT_EQ(Changes(), 1u);
            b.EndDialog(IDOK);
        },
        [&](CDialog& d) {
            auto& picker = dynamic_cast<ColorBar&>(d);
            const std::pair<int, const char*> green[] = {
                {ColorBar::IDC_RED, "0"}, {ColorBar::IDC_GREEN, "255"}, {ColorBar::IDC_BLUE, "0"}};
            for (const auto& [id, value] : green)
                Type(*picker.GetDlgItem(id), value);
            AdvanceTestClock(100);
            ::Click(*picker.GetDlgItem(ColorBar::IDC_OK));
        });
}

TEST_F(GradientBarTest, CancelPutsTheGradientBackAndSaysSo) {
    // The script changes the gradient three ways: a preset, a dragged stop and a hue shift. Cancel
    // must restore all of it, including the geometry fields, and send one change notice after the
    // script's were counted away.
    const GradDef before = gd;
    const intptr_t result = Run([&](GradientBar& b) {
        ChoosePreset(b, 1);
        UserMouse(b.cls, QEvent::MouseButtonPress, 40, 8);
        UserMouse(b.cls, QEvent::MouseMove, 60, 8);
        UserMouse(b.cls, QEvent::MouseButtonRelease, 60, 8);
        DragTo(b.hue, 20);
        EXPECT_EQ(GradDef::Differs(gd, before), 1);
        Changes();
        ::Click(*b.GetDlgItem(IDCANCEL));
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(GradDef::Differs(gd, before), 0);
    EXPECT_EQ(gd.rct, before.rct);
    EXPECT_EQ(gd.p1, before.p1);
    EXPECT_EQ(gd.p2, before.p2);
    EXPECT_EQ(Changes(), 1u);
}

TEST_F(GradientBarTest, SaveAddsAPresetUnderTheTypedName) {
    // An empty name saves nothing, so the shipped file, with 2 presets, is still the one read.
    // "Mine" writes a user's copy with the shipped two plus the current gradient.
    for (const std::string name : {"", "Mine"}) {
        Run(
            [&](GradientBar& b) {
                ::Click(*b.GetDlgItem(IDC_GRAD_SAVE));
                EXPECT_EQ(Shown(b), "Custom");
                b.EndDialog(IDOK);
            },
            [&](CDialog& d) {
                auto& ask = dynamic_cast<GradName&>(d);
                EXPECT_EQ(ask.GetWindowText(), "Gradient Preset Name");
                EXPECT_EQ(ask.GetDlgItem(GradName::IDC_LABEL)->GetWindowText(), "Preset Name:");
                Type(*ask.GetDlgItem(GradName::IDC_NAME), name);
                ::Click(*ask.GetDlgItem(IDOK));
            });
        const GradPresetList file = FileNow();
        if (name.empty()) {
            EXPECT_EQ(file.size(), 2u) << "no name, no preset";
            continue;
        }
        ASSERT_EQ(file.size(), 3u);
        EXPECT_EQ(file[2]->name, "Mine");
        EXPECT_EQ(GradDef::Differs(file[2]->gd, gd), 0);
    }
    // The next opening lists it before "Custom".
    Run([&](GradientBar& b) {
        EXPECT_EQ(Names(b), (std::vector<std::string>{"Warm", "Cold", "Mine", "Custom"}));
        b.EndDialog(IDOK);
    });
}

TEST_F(GradientBarTest, TheDeleteKeyOnThePresetListAsksThenDeletesThePresetShown) {
    const std::vector<std::string> asked{kRemovePreset};
    Run([&](GradientBar& b) {
        // "Custom" is shown and no file preset stands behind it, so Delete neither asks nor
        // removes anything.
        Key(b.m_presets, Qt::Key_Delete); // on "Custom": nothing, and no question
        EXPECT_EQ(b.m_presets.GetCount(), 3);
        EXPECT_TRUE(boxes.texts().empty());
        b.m_presets.SetCurSel(1);
        {
            MessageBoxRecorder cancel(IDCANCEL);
            Key(b.m_presets, Qt::Key_Delete);
            EXPECT_EQ(cancel.texts(), asked);
            EXPECT_EQ(Names(b), (std::vector<std::string>{"Warm", "Cold", "Custom"})) << "Cancel keeps it";
            EXPECT_EQ(Shown(b), "Cold");
        }
        // This recorder answers OK for the rest of the script, so the removal of "Warm" below is
        // asked and confirmed too.
        MessageBoxRecorder ok(IDOK);
        Key(b.m_presets, Qt::Key_Delete);
        EXPECT_EQ(ok.texts(), asked);
        EXPECT_EQ(Names(b), (std::vector<std::string>{"Warm", "Custom"}));
        EXPECT_EQ(Shown(b), "Custom");
        b.m_presets.SetCurSel(0);
        Key(b.m_presets, Qt::Key_Delete);
        EXPECT_EQ(Names(b), (std::vector<std::string>{"Custom"}));
        b.EndDialog(IDOK);
    });
    // With both presets removed, the user's copy holds an empty list.
    EXPECT_TRUE(FileNow().empty());
    EXPECT_TRUE(reports.reports().empty());
}

// Without the presets file the list stays fully empty, not even "Custom", and the error names the
// path with the system's ENOENT text.
TEST_F(GradientBarTest, AMissingPresetsFileLeavesTheListEmpty) {
    fs::remove(folder.path() + "/data/gset.dat");
    Run([&](GradientBar& b) {
        EXPECT_EQ(b.m_presets.GetCount(), 0);
        EXPECT_EQ(gd.colors[0].selected, 1) << "the editor still works";
        b.EndDialog(IDOK);
    });
    EXPECT_EQ(boxes.texts(), (std::vector<std::string>{"File could not be opened: " + folder.path() +
                                                       "/data/gset.dat\n" + std::strerror(ENOENT)}));
    EXPECT_TRUE(reports.reports().empty());
}

TEST_F(GradientBarTest, ADamagedUserCopyIsSetAsideForTheShippedPresets) {
    GradPresetList mine;
    mine.push_back(Preset("Mine", 20));
    const std::string copy = GradPresetsWritePath();
    ASSERT_EQ(SaveGradPresets(copy, mine), 1);
    // Halving the saved copy damages its compressed data. The cut size is kept to show the
    // set-aside file is the same file.
    fs::resize_file(copy, fs::file_size(copy) / 2);
    const auto cut = fs::file_size(copy);
    Run([&](GradientBar& b) {
        EXPECT_EQ(Names(b), (std::vector<std::string>{"Warm", "Cold", "Custom"}));
        b.EndDialog(IDOK);
    });
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"File could not be opened: " + copy +
                                                      "\nThe file's compressed data is damaged"
                                                      "\nThe file was set aside as " +
                                                      copy + ".damaged"});
    EXPECT_FALSE(fs::exists(copy));
    ASSERT_TRUE(fs::exists(copy + ".damaged"));
    EXPECT_EQ(fs::file_size(copy + ".damaged"), cut);
    EXPECT_TRUE(reports.reports().empty());
}

// A damaged user's copy that could not be set aside when the editor opened
// (its folder was read-only) is never written over: a save refuses while it
// stays, and sets it aside first once the folder is writable again.
TEST_F(GradientBarTest, ADamagedCopyThatStayedIsNeverWrittenOver) {
    GradPresetList mine;
    mine.push_back(Preset("Mine", 20));
    const std::string copy = GradPresetsWritePath();
    ASSERT_EQ(SaveGradPresets(copy, mine), 1);
    // A leftover lock means the save below only has to write the file, not create the lock.
    std::ofstream(copy + ".lock"); // as a save by an earlier run leaves it
    fs::resize_file(copy, fs::file_size(copy) / 2);
    const std::vector<uint8_t> cut = FileBytes(copy);
    std::optional<ReadOnlyFolder> readOnly(std::in_place, UserDataFolder());
    // A user who can still write into a read-only folder cannot produce the failure checked here.
    if (readOnly->Writable()) GTEST_SKIP() << "this user can write into any folder";
    // An immutable folder fails with EPERM, a plain read-only one with EACCES.
    const std::string reason = std::strerror(readOnly->immutable() ? EPERM : EACCES);
    const std::string damaged =
        "File could not be opened: " + copy + "\nThe file's compressed data is damaged";
    // The name prompt takes these in turn: "Lost" for the refused save, "New" for the one after.
    std::vector<std::string> names = {"Lost", "New"};
    Run(
        [&](GradientBar& b) {
            EXPECT_EQ(Names(b), (std::vector<std::string>{"Warm", "Cold", "Custom"}));
            ::Click(*b.GetDlgItem(IDC_GRAD_SAVE));
            EXPECT_EQ(FileBytes(copy), cut);
            EXPECT_EQ(Names(b), (std::vector<std::string>{"Warm", "Cold", "Custom"}));
            // Makes the folder writable again, so the second save first sets the damaged copy
            // aside and then writes.
            readOnly.reset();
            ::Click(*b.GetDlgItem(IDC_GRAD_SAVE));
            EXPECT_EQ(Names(b), (std::vector<std::string>{"Warm", "Cold", "New", "Custom"}));
            b.EndDialog(IDOK);
        },
        [&](CDialog& d) {
            Type(*d.GetDlgItem(GradName::IDC_NAME), names.front());
            names.erase(names.begin());
            ::Click(*d.GetDlgItem(IDOK));
        });
    // The boxes appear in order: opening could not set the copy aside, the first save refused for
    // the same reason, and the second save set it aside.
    const std::string stayed = damaged + "\nThe file could not be set aside: " + reason;
    EXPECT_EQ(boxes.texts(), (std::vector<std::string>{
                                 stayed,
                                 "Gradient presets file could not be saved: " + copy + "\n" + stayed,
                                 damaged + "\nThe file was set aside as " + copy + ".damaged",
                             }));
    EXPECT_EQ(FileBytes(copy + ".damaged"), cut);
    const GradPresetList file = FileNow();
    ASSERT_EQ(file.size(), 3u);
    EXPECT_EQ(file[2]->name, "New");
    EXPECT_TRUE(reports.reports().empty());
}

// A save or a removal that cannot be stored is told with its reason, as the
// file's failure and not the program's, and leaves the list as the file
// holds it: refused before anything was read (a file where the data folder
// should be; a read-only folder where no lock can be made) or when the new
// file cannot be written (a read-only folder holding the user's copy and
// its lock).
TEST_F(GradientBarTest, ASaveThatCannotBeStoredLeavesTheListAsTheFileHoldsIt) {
    const std::string copy = GradPresetsWritePath();
    const std::string lock = copy + ".lock";
    // The folder's parent must exist so each case can put either a file or a folder in its place.
    fs::create_directories(fs::path(UserDataFolder()).parent_path());
    const struct Case {
        const char* what;
        // Only this case already has a lock, so its refusal omits the lock line.
        bool userCopy;                 // a copy of the user's, with its lock, lies in the data folder
        bool readOnly;                 // else a file stands where the folder should be
        std::vector<std::string> list; // as the file holds it
    } cases[] = {
        {"a file in the folder's place", false, false, {"Warm", "Cold", "Custom"}},
        {"a read-only folder", false, true, {"Warm", "Cold", "Custom"}},
        {"a read-only folder with the user's copy", true, true, {"Warm", "Cold", "Mine", "Custom"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code ec;
        fs::remove_all(UserDataFolder(), ec);
        if (c.userCopy) {
            fs::create_directories(UserDataFolder());
            GradPresetList mine;
            mine.push_back(Preset("Warm", 230));
            mine.push_back(Preset("Cold", 150));
            mine.push_back(Preset("Mine", 20));
            ASSERT_EQ(SaveGradPresets(copy, mine), 1);
            std::ofstream(lock).flush();
        } else if (c.readOnly) {
            fs::create_directories(UserDataFolder());
        } else {
            // A regular file at the folder's path makes every attempt to use it as a folder fail
            // with ENOTDIR.
            std::ofstream(UserDataFolder()) << "x";
        }
        std::optional<ReadOnlyFolder> readOnly;
        if (c.readOnly) {
            readOnly.emplace(UserDataFolder());
            if (readOnly->Writable()) GTEST_SKIP() << "this user can write into any folder";
        }
        // ENOTDIR for the file in the folder's place; otherwise EPERM or EACCES, depending on how
        // the folder was made read-only.
        const std::string reason =
            !c.readOnly ? std::strerror(ENOTDIR) : std::strerror(readOnly->immutable() ? EPERM : EACCES);
        const std::string refused = "Gradient presets file could not be saved: " + copy +
                                    (c.userCopy ? "" : "\nIts lock could not be made: " + lock) + "\n" +
                                    reason;
        // Each case is compared only against its own boxes.
        boxes.texts().clear();
        Run(
            [&](GradientBar& b) {
                EXPECT_EQ(Names(b), c.list);
                ::Click(*b.GetDlgItem(IDC_GRAD_SAVE));
                EXPECT_EQ(Names(b), c.list);
                // Removing "Warm" is asked first, then refused like the save, which gives the
                // middle box below.
                b.m_presets.SetCurSel(0);
                Key(b.m_presets, Qt::Key_Delete);
                EXPECT_EQ(Names(b), c.list);
                // The list's entries are the presets kept: the first one chosen
                // is still the file's first.
                ChoosePreset(b, 0);
                EXPECT_EQ(gd.colors[0].colour, (HlsColor{230, 240, 120}));
                b.EndDialog(IDOK);
            },
            [&](CDialog& d) {
                Type(*d.GetDlgItem(GradName::IDC_NAME), "New");
                ::Click(*d.GetDlgItem(IDOK));
            });
        // Expected order: the refused save, the removal question, then the refused removal.
        EXPECT_EQ(boxes.texts(), (std::vector<std::string>{refused, kRemovePreset, refused}));
        EXPECT_TRUE(reports.reports().empty());
    }
    // Cleans up after the last case, whose read-only state ended with the loop.
    std::error_code ec;
    fs::remove_all(UserDataFolder(), ec);
}

TEST_F(GradientBarTest, ASaveOnAFullDiskIsToldAndTheUsersFileStays) {
    const auto saveAs = [&](const std::string& name) {
        Run(
            [&](GradientBar& b) {
                ::Click(*b.GetDlgItem(IDC_GRAD_SAVE));
                b.EndDialog(IDOK);
            },
            [&](CDialog& d) {
                Type(*d.GetDlgItem(GradName::IDC_NAME), name);
                ::Click(*d.GetDlgItem(IDOK));
            });
    };
    // The first save creates the user's copy with three presets, which the failed save must leave
    // intact.
    saveAs("Mine");
    ASSERT_EQ(FileNow().size(), 3u);
    {
        // While the limit is in force, writing the new file fails, so "Lost" is refused with "File
        // too large" and "Mine" remains the third preset.
        FileSizeLimit full(16);
        saveAs("Lost");
    }
    EXPECT_EQ(boxes.texts(), (std::vector<std::string>{"Gradient presets file could not be saved: " +
                                                       GradPresetsWritePath() + "\nFile too large"}));
    EXPECT_TRUE(reports.reports().empty());
    const GradPresetList file = FileNow();
    ASSERT_EQ(file.size(), 3u) << "the user's file as it was";
    EXPECT_EQ(file[2]->name, "Mine");
}

} // namespace
