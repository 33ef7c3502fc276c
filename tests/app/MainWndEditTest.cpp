/*
 * Tests of the main window's Edit and File commands, run through CommandFixture: new text and
 * shapes, undo and redo, importing pictures with the reasons they fail, copying the picture to the
 * clipboard, the objects library, and saving a style template. Commands go in through Command,
 * Choose answers the next file dialog, message boxes collect in boxes and posted messages in
 * posts. Modal dialogs are driven by a hook set beforehand. Each test then reads the scene's
 * objects, selection flags and undo history to see what the command left behind.
 */
#include "app/AddressSpaceLimit.h"
#include "app/CommandFixture.h"
#include "app/MenuCommands.h"
#include "app/StyleDlgCancel.h"
#include "app/forms/StylePages.h"
#include "support/UserInput.h"

#include "controls/GradName.h"
#include "graphics/SampleImages.h"
#include "controls/IresStore.h"
#include "platform/core/DataFolders.h"
#include "platform/ui/CButton.h"
#include "platform/ui/Clipboard.h"
#include "scene/KxBitmap.h"
#include "scene/KxShape.h"
#include "scene/KxText.h"
#include "scene/SceneFixture.h"
#include "support/ReportRecorder.h"
#include "support/SpecialFiles.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

#include <zlib.h>

namespace {

using MainWndEditTest = CommandFixture;

// The selected flags of the document's top-level objects.
std::vector<uint32_t> Selection(const KxScene& scene) {
    // One flag per top-level object in list order, so a single vector comparison checks both the
    // count and which objects are selected.
    std::vector<uint32_t> out;
    for (const KxObj* o : scene.objs)
        out.push_back(o->selected);
    return out;
}

} // namespace

TEST_F(MainWndEditTest, NewTextAndNewShapeAddASelectedObjectAndOpenTheirStylePage) {
    struct Case {
        int command;
        int32_t type;
        WPARAM page;
    } cases[] = {{kEditNewText, KXT_TEXT, fText}, {kEditNewShape, KXT_SHAPE, fGrad}};
    for (const Case& c : cases) {
        KxScene& scene = Scene();
        scene.Clear();
        // A selected text made directly, outside the undo history, shows that the new object takes
        // the selection away from it.
        KxObj* before = KxGroup::CreateObj(&scene, KXT_TEXT, 1);
        before->selected = 1;
        posts.clear();
        Command(1, c.command);
        ASSERT_EQ(scene.objs.size(), 2u) << c.command;
        KxObj* obj = scene.objs.back();
        EXPECT_EQ(obj->type, c.type);
        // {0, 1}: the earlier object is deselected and the new one, last in the list, is selected.
        EXPECT_EQ(Selection(scene), (std::vector<uint32_t>{0, 1}));
        if (c.type == KXT_TEXT) {
            EXPECT_EQ(static_cast<KxText*>(obj)->text, "New Text Line");
        } else {
            EXPECT_EQ(obj->name, FtLib::cattags[0] + "-3"); // the fourth outline of category 0
            EXPECT_NE(static_cast<KxShape*>(obj)->shape.buf, nullptr);
            EXPECT_EQ(obj->mat, MatScale(100));
        }
        // The scene change is posted with wParam 0, then the style dialog with the page for the
        // type: fText for text, fGrad for a shape.
        EXPECT_EQ(Posted(), (std::vector<UINT>{WM_SCENE_CHANGED, WM_STYLE_DIALOG}));
        EXPECT_EQ(posts[0].wParam, 0u);
        EXPECT_EQ(posts[1].wParam, c.page);
        ASSERT_NE(ActiveStyleDlg(), nullptr);
        EXPECT_EQ(StyleDlg::requested, static_cast<int32_t>(c.page));
        // Cancel in the style dialog keeps the new object; one undo step takes it back.
        ASSERT_TRUE(CancelStyleDlg());
        ASSERT_EQ(scene.objs.size(), 2u);
        ASSERT_TRUE(scene.CanUndo());
        // Undo removes just the new object; the text made beforehand was never an undo step and
        // stays.
        Command(1, kEditUndo);
        ASSERT_EQ(scene.objs.size(), 1u);
        EXPECT_EQ(scene.objs[0]->type, KXT_TEXT);
    }
}

TEST_F(MainWndEditTest, UndoAndRedoFromTheMenuAndByKeys) {
    KxScene& scene = Scene();
    // Each new object opens its style dialog, which is cancelled so that the next command can run.
    Command(1, kEditNewShape);
    ASSERT_TRUE(CancelStyleDlg());
    Command(1, kEditNewText);
    ASSERT_TRUE(CancelStyleDlg());
    ASSERT_EQ(scene.objs.size(), 2u);
    posts.clear();
    // Undo posts only the scene change and opens no dialog.
    Command(1, kEditUndo);
    EXPECT_EQ(scene.objs.size(), 1u);
    EXPECT_EQ(Posted(), std::vector<UINT>{WM_SCENE_CHANGED});
    Command(1, kEditUndo);
    EXPECT_TRUE(scene.objs.empty());
    // Two creations made two steps, and both undone leave nothing more to undo.
    EXPECT_FALSE(scene.CanUndo());
    Command(1, kEditRedo);
    ASSERT_EQ(scene.objs.size(), 1u);
    EXPECT_EQ(scene.objs[0]->type, KXT_SHAPE);
    Command(1, kEditRedo);
    ASSERT_EQ(scene.objs.size(), 2u);
    EXPECT_EQ(scene.objs[1]->type, KXT_TEXT);
    // With both redone, the end of the history is reached.
    EXPECT_FALSE(scene.CanRedo());
    // Ctrl+Z and Ctrl+Y typed on the canvas.
    ShortcutKey(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(scene.objs.size(), 1u);
    ShortcutKey(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(scene.objs.empty());
    ShortcutKey(Qt::Key_Y, Qt::ControlModifier);
    ShortcutKey(Qt::Key_Y, Qt::ControlModifier);
    ASSERT_EQ(scene.objs.size(), 2u);
    EXPECT_EQ(scene.objs[1]->type, KXT_TEXT);
}

TEST_F(MainWndEditTest, ImportImageAddsTheBitmapOrSaysTheFileCouldNotBeLoaded) {
    KxScene& scene = Scene();
    const std::string good = Path("logo part.png"), bad = Path("broken.png");
    WriteFile(good, SolidPng(6, 4, 0xFF20A040));
    // Eight bytes whose start looks like a PNG signature but which no decoder can read as a
    // picture.
    WriteFile(bad, {0x89, 'P', 'N', 'G', 0, 1, 2, 3});

    // Cancelled: nothing happens.
    Command(1, kEditImportImage);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_TRUE(dialogs[0].open);
    // The open dialog offers 8 filters, and index 1 selects the first, which matches every file.
    EXPECT_EQ(dialogs[0].filters.size(), 8);
    EXPECT_EQ(dialogs[0].filters.value(0).toStdString(), "All Formats (*.*)");
    EXPECT_EQ(dialogs[0].filterIndex, 1u);
    EXPECT_EQ(dialogs[0].flags, OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST);
    EXPECT_TRUE(scene.objs.empty());
    EXPECT_FALSE(scene.CanUndo());

    // A damaged file leaves no object and no undo step, also with a history.
    Command(1, kEditNewShape);
    ASSERT_TRUE(CloseStyleDlg());
    ASSERT_TRUE(scene.CanUndo());
    const size_t steps = scene.undoes.size();
    const int32_t current = scene.pundo;
    // The next file dialog is answered with this path.
    Choose(bad);
    Command(1, kEditImportImage);
    EXPECT_EQ(BoxTexts(),
              std::vector<std::string>{"File couldn't be loaded: " + bad + "\nNot a picture the program can read"});
    EXPECT_EQ(boxes[0].caption, "Vumo Zore Vovazuve");
    EXPECT_EQ(scene.objs.size(), 1u);
    EXPECT_EQ(scene.undoes.size(), steps);
    EXPECT_EQ(scene.pundo, current);

    // "Import..." of the File menu imports as well.
    Choose(good);
    posts.clear();
    // Import is sent from menu 0, while the Edit commands in these tests go through menu 1.
    Command(0, kFileImport);
    ASSERT_EQ(scene.objs.size(), 2u);
    auto* bmp = dynamic_cast<KxBitmap*>(scene.objs[1]);
    ASSERT_NE(bmp, nullptr);
    // The object is named after the file, without its extension.
    EXPECT_EQ(bmp->name, "logo part");
    ASSERT_NE(StBase::bitman.Find(bmp->bmid), nullptr);
    EXPECT_EQ(Selection(scene), (std::vector<uint32_t>{1, 0})) << "the selection is not touched";
    EXPECT_TRUE(Posted().empty()) << "the canvas is repainted, nothing else is told";
    // Still only the box from the damaged file; a good import shows none.
    EXPECT_EQ(boxes.size(), 1u);
    // The whole import is one undo step.
    Command(1, kEditUndo);
    EXPECT_EQ(scene.objs.size(), 1u);
}

TEST_F(MainWndEditTest, AnImportThatFailsSaysWhy) {
    // A PNG whose header tells 20000 x 20000 pixels: refused for its size
    // before its pixels are decoded.
    std::vector<uint8_t> huge = SolidPng(1, 1, 0xFF000000);
    // Bytes 16 and 20 hold the IHDR width and height as big-endian 32-bit values, and both are set
    // to 20000.
    for (int at : {16, 20}) {
        huge[at] = 0, huge[at + 1] = 0, huge[at + 2] = 20000 >> 8, huge[at + 3] = 20000 & 0xFF;
    }
    // The IHDR CRC covers the chunk type and data, 17 bytes from offset 12, and sits at bytes 29
    // to 32; recomputing it keeps the file readable up to the size check.
    const uLong crc = crc32(0, huge.data() + 12, 17);
    for (int i = 0; i < 4; ++i)
        huge[29 + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
    WriteFile(Path("huge.png"), huge);
    WriteFile(Path("broken.png"), {0x89, 'P', 'N', 'G', 0, 1, 2, 3});
    const std::string text = "just some words, not a picture\n";
    WriteFile(Path("text.png"), std::vector<uint8_t>(text.begin(), text.end()));
    WriteFile(Path("empty.png"), {});
    // A named pipe stands in the folder where a regular file is expected.
    Fifo fifo(Path("pipe.png"));
    ASSERT_TRUE(fifo.ok());
    const struct {
        const char* name;
        std::string why; // after the path
    } cases[] = {
        {"broken.png", "\nNot a picture the program can read"},
        {"text.png", "\nNot a picture the program can read"},
        {"empty.png", "\nThe file is empty"},
        {"pipe.png", "\nNot a regular file"},
        {"gone.png", "\nNo such file or directory"},
        {"huge.png",
         "\nThe picture is 20000 x 20000 pixels, more than the 268435456 pixels a picture may have."},
    };
    for (const auto& c : cases) {
        boxes.clear();
        // gone.png is never written, so its case reports a missing file.
        Choose(Path(c.name));
        Command(1, kEditImportImage);
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{"File couldn't be loaded: " + Path(c.name) + c.why});
        // No case may leave an object behind.
        EXPECT_TRUE(Scene().objs.empty()) << c.name;
    }
}

// A JPEG cut short, which the decoder would finish in grey, is refused with
// the decoder's reason: nothing is placed and no undo step is left; whole,
// it is placed.
TEST_F(MainWndEditTest, AnImportOfAPictureCutShortIsRefusedWithTheReason) {
    // Every pixel is opaque, with a colour hashed from its index, so the picture is not flat.
    std::vector<uint32_t> argb(64 * 48);
    for (size_t i = 0; i < argb.size(); ++i)
        argb[i] = 0xFF000000u | uint32_t(i * 0x9E3779B1u >> 8);
    const sample::Bytes jpeg = sample::Jpeg(64, 48, argb);
    KxScene& scene = Scene();
    // Two cut lengths, half and a third of the file.
    for (const size_t keep : {jpeg.size() / 2, jpeg.size() / 3}) {
        const std::string path = Path("cut " + std::to_string(keep) + ".jpg");
        WriteFile(path, sample::Bytes(jpeg.begin(), jpeg.begin() + std::ptrdiff_t(keep)));
        boxes.clear();
        Choose(path);
        Command(0, kFileImport);
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{"File couldn't be loaded: " + path +
                                                       "\nThe picture's data is damaged or cut short: "
                                                       "Premature end of JPEG file."});
        EXPECT_TRUE(scene.objs.empty()) << keep;
        EXPECT_FALSE(scene.CanUndo()) << keep;
    }
    const std::string whole = Path("whole.jpg");
    WriteFile(whole, jpeg);
    boxes.clear();
    Choose(whole);
    Command(0, kFileImport);
    // Whole, the same data imports with no box.
    EXPECT_TRUE(boxes.empty());
    ASSERT_EQ(scene.objs.size(), 1u);
    EXPECT_EQ(scene.objs[0]->type, KXT_BITMAP);
}

TEST_F(MainWndEditTest, CopyImagePutsTheOpaquePictureOnTheClipboard) {
    KxScene& scene = Scene();
    scene.fixed = 1;
    scene.width = 5;
    scene.height = 3;
    // The background is marked transparent, yet every copied pixel must come out opaque.
    scene.transparent = 1;
    scene.bkcolor = {0, 240, 120}; // red
    // Cleared first, so any image read back can only have come from the command.
    QGuiApplication::clipboard()->clear();
    Command(1, kEditCopyImage);
    const QImage got = QGuiApplication::clipboard()->image();
    // The copy has the fixed page's size, 5 x 3.
    ASSERT_EQ(got.size(), QSize(5, 3));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(got.pixel(x, y), 0xFFFF0000u) << x << "," << y;
    EXPECT_TRUE(boxes.empty());
}

TEST_F(MainWndEditTest, CopyImageRefusesAnEmptyOrTooLargePicture) {
    struct Case {
        uint32_t fixed;
        int32_t width, height;
        const char* text;
    } cases[] = {
        {0, 800, 600, "There is nothing to copy: the picture is empty."},
        {1, 65000, 65000, "The picture is too large for the clipboard. Please save it as an image file instead."},
    };
    for (const Case& c : cases) {
        KxScene& scene = Scene();
        scene.fixed = c.fixed;
        scene.width = c.width;
        scene.height = c.height;
        boxes.clear();
        QGuiApplication::clipboard()->setText("before");
        Command(1, kEditCopyImage);
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{c.text});
        // No image is put on the clipboard.
        EXPECT_TRUE(QGuiApplication::clipboard()->image().isNull());
        // The clipboard is free again.
        ASSERT_TRUE(OpenClipboard(&mw));
        CloseClipboard();
    }
}

TEST_F(MainWndEditTest, AnObjectsLibraryClickReshapesSelectedShapesOrAddsOne) {
    KxScene& scene = Scene();
    struct Case {
        const char* what;
        int32_t selectedType; // -1: nothing selected
        size_t objects;       // afterwards
    } cases[] = {
        {"nothing selected", -1, 2},
        {"a shape selected", KXT_SHAPE, 1},
        {"only a text selected", KXT_TEXT, 2},
    };
    // The tool windows, made once the library is there, the objects window at
    // a size that shows its grid.
    mw.CreateToolWindows();
    CRect tool;
    mw.tobjs.GetWindowRect(&tool);
    // The tool window is resized to 290 x 260 so that its grid shows.
    mw.tobjs.MoveWindow(tool.left, tool.top, 290, 260);
    // The resize takes effect before the click.
    PumpMessages();
    for (const Case& c : cases) {
        scene.Clear();
        // A text when the case selects a text, otherwise a shape.
        KxObj* first = KxGroup::CreateObj(&scene, c.selectedType == KXT_TEXT ? KXT_TEXT : KXT_SHAPE, 1);
        first->selected = 1;
        first->SetLibShape(0, 1); // a shape the canvas can draw, other than the one clicked
        // The selection each case wants is set after SetLibShape, which ran with the object
        // selected.
        first->selected = c.selectedType >= 0;
        posts.clear();
        // The first shape of the first category, clicked in the objects window.
        ASSERT_EQ(mw.tobjs.libctrl.category, 0);
        QtClick(mw.tobjs.libctrl, CPoint(25, 25));
        // A selected shape is reshaped in place, leaving one object; with nothing or only a text
        // selected a new shape is added, making two.
        ASSERT_EQ(scene.objs.size(), c.objects) << c.what;
        KxObj* shaped = scene.objs.back();
        EXPECT_EQ(shaped->name, FtLib::cattags[0] + "-0") << c.what;
        EXPECT_EQ(shaped->selected, 1u) << c.what;
        EXPECT_TRUE(scene.CanUndo()) << c.what;
        // The library click posts WM_LIB_CLICK, and the scene change is posted after it.
        EXPECT_EQ(Posted(), (std::vector<UINT>{WM_LIB_CLICK, WM_SCENE_CHANGED})) << c.what;
        if (c.objects == 2) {
            // Only an added shape gets the plain scale of 100.
            EXPECT_EQ(shaped->mat, MatScale(100)) << c.what;
        }
    }
}

TEST_F(MainWndEditTest, SaveStyleTemplateAddsANamedStyleOnlyWhenSaved) {
    // The program's folder is the test's folder, so the style.dat written next is the program's
    // own library.
    StBase::exe_path = folder.path();
    KxStyleLib builtIn;
    // The built-in library is saved with no styles in it.
    ASSERT_EQ(builtIn.SaveLib(folder.path() + "/data/style.dat"), 1);
    KxScene& scene = Scene();
    // The canvas is shown before the shape comes, which it cannot draw: the
    // dialog's event loop finds nothing of it to repaint.
    mw.view.UpdateWindow();
    KxObj* shape = KxGroup::CreateObj(&scene, KXT_SHAPE, 1);
    shape->selected = 1;
    const int before = static_cast<int>(StBase::stlib.objs.size());
    struct Case {
        const char* name;
        int button;
        int added;
        bool altS; // asked for with Alt+S rather than from the canvas's menu
    } cases[] = {{"Chrome", IDCANCEL, 0, false}, {"", IDOK, 0, true}, {"Chrome", IDOK, 1, true}};
    int added = 0;
    for (const Case& c : cases) {
        std::string caption, label;
        // The hook runs inside the modal dialog: it reads the caption and label, types the case's
        // name and presses its button.
        SetModalHook([&](CDialog& d) {
            caption = d.GetWindowText();
            label = d.GetDlgItem(GradName::IDC_LABEL)->GetWindowText();
            Type(*d.GetDlgItem(GradName::IDC_NAME), c.name);
            ::Click(*d.GetDlgItem(c.button));
        });
        if (c.altS) {
            ShortcutKey(Qt::Key_S, Qt::AltModifier);
        } else {
            // A right click on the canvas opens its menu.
            UserMouse(mw.view, QEvent::MouseButtonPress, 10, 10, Qt::RightButton);
            UserMouse(mw.view, QEvent::MouseButtonRelease, 10, 10, Qt::RightButton);
            MenuButton* item = mw.view.menu ? mw.view.menu->GetItem(kViewSaveStyle) : nullptr;
            ASSERT_NE(item, nullptr) << "the canvas's menu offers \"Save Style...\"";
            QtPress(*item, CPoint(10, 5));
        }
        // Lets the dialog and its posted messages run before the results are read.
        PumpMessages();
        EXPECT_EQ(caption, "Save As Style Template");
        EXPECT_EQ(label, "Style Name:");
        added += c.added;
        ASSERT_EQ(static_cast<int>(StBase::stlib.objs.size()), before + added) << c.name << " " << c.button;
    }
    // The new style goes first in the library.
    EXPECT_EQ(StBase::stlib.objs.front()->name, "Chrome");
    // The library file was rewritten with the new entry.
    KxStyleLib reread;
    // Read back from disk, the library starts with the new style.
    ASSERT_EQ(reread.LoadLib(), 1);
    ASSERT_FALSE(reread.objs.empty());
    EXPECT_EQ(reread.objs.front()->name, "Chrome");
    // Removes the style from the shared library and deletes the user's copy, so later tests start
    // without them.
    StBase::stlib.RemoveStyle(0);
    std::filesystem::remove(UserDataFolder() + "/" + KxStyleLib::kFileName);
}

// With the program's own library cut short, Alt+S saves no user's copy,
// which would hide the built-in styles for good: the save is refused with
// the reason. The program's library whole again, the save keeps them.
TEST_F(MainWndEditTest, SaveStyleIsRefusedWhileTheProgramsLibraryIsCutShort) {
    StBase::exe_path = folder.path();
    const std::string shipped = folder.path() + "/data/style.dat";
    const std::string copy = UserDataFolder() + "/" + KxStyleLib::kFileName;
    {
        // A built-in library holding one square named Chrome, written as the program's own.
        KxStyleLib builtIn;
        auto* chrome = static_cast<KxShape*>(KxGroup::CreateObj(&builtIn, KXT_SHAPE, 1));
        MakeSquareShape(*chrome, 0, 0, 40);
        chrome->name = "Chrome";
        ASSERT_EQ(builtIn.SaveLib(shipped), 1);
    }
    const auto whole = FileBytes(shipped);
    // Cut to half its bytes, so its compressed data can no longer be read.
    std::filesystem::resize_file(shipped, whole.size() / 2);
    StBase::stlib.Clear();
    // The load fails and leaves the shared library empty.
    EXPECT_EQ(StBase::stlib.LoadLib(), 0);
    mw.view.UpdateWindow();
    // A selected shape for Alt+S to save.
    KxGroup::CreateObj(&Scene(), KXT_SHAPE, 1)->selected = 1;
    SetModalHook([&](CDialog& d) {
        Type(*d.GetDlgItem(GradName::IDC_NAME), "Mine");
        ::Click(*d.GetDlgItem(IDOK));
    });
    boxes.clear();
    ShortcutKey(Qt::Key_S, Qt::AltModifier);
    PumpMessages();
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"File could not be saved: " + copy +
                                                   "\nFile could not be opened: " + shipped +
                                                   "\nThe file's compressed data is damaged"});
    // No user's copy is written.
    EXPECT_FALSE(std::filesystem::exists(copy));
    EXPECT_TRUE(StBase::stlib.objs.empty());

    // Written whole again, the program's library loads.
    WriteFile(shipped, whole);
    ASSERT_EQ(StBase::stlib.LoadLib(), 1);
    boxes.clear();
    ShortcutKey(Qt::Key_S, Qt::AltModifier);
    PumpMessages();
    SetModalHook(nullptr);
    EXPECT_TRUE(boxes.empty());
    KxStyleLib reread;
    ASSERT_EQ(reread.LoadLib(copy), 1);
    StrArray names;
    reread.GetNames(names);
    // The user's copy holds the new style first, then the built-in one.
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.end()), (std::vector<std::string>{"Mine", "Chrome"}));
    // Clears the shared library and deletes the copy for later tests.
    StBase::stlib.Clear();
    std::filesystem::remove(copy);
}

TEST_F(MainWndEditTest, ARefusedCopyLeavesTheClipboardAsItWas) {
    struct Case {
        uint32_t fixed;
        int32_t width, height;
    } cases[] = {{0, 800, 600}, {1, 65000, 65000}};
    for (const Case& c : cases) {
        KxScene& scene = Scene();
        scene.fixed = c.fixed;
        scene.width = c.width;
        scene.height = c.height;
        boxes.clear();
        QGuiApplication::clipboard()->setText("before");
        // "Edit", then "Copy Image", clicked.
        QtClick(mw.bbar[1], CPoint(50, 15));
        ASSERT_TRUE(mw.mmenu && mw.mmenu->open);
        QtPress(*mw.mmenu->GetItem(6), CPoint(40, 10));
        // One box per refused case.
        EXPECT_EQ(boxes.size(), 1u);
        // The text set before the click is still on the clipboard.
        EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "before") << c.width;
    }
}

TEST_F(MainWndEditTest, ACopyWhoseRenderFailsIsReportedAndLeavesTheClipboardAsItWas) {
    if (!AddressSpaceLimit::Dependable()) GTEST_SKIP() << "the sanitizer records allocation stacks here";
    // The 2000 x 2000 picture can be had, the square's own image of its size
    // no longer: the picture would lack it.
    KxScene& scene = Scene();
    scene.fixed = 1;
    scene.width = 2000;
    scene.height = 2000;
    // One square covering the whole 2000 x 2000 page.
    MakeSquareShape(*static_cast<KxShape*>(KxGroup::CreateObj(&scene, KXT_SHAPE, 1)), -1000, -1000, 2000);
    QGuiApplication::clipboard()->setText("before");
    QtClick(mw.bbar[1], CPoint(50, 15));
    ASSERT_TRUE(mw.mmenu && mw.mmenu->open);
    // The recorder collects the report raised when the render fails.
    ReportRecorder recorder;
    {
        // While limit lives, the address space is held to 24 MiB (24 << 20); the menu press runs
        // under it, and the limit is lifted when the block ends.
        const AddressSpaceLimit limit(24 << 20);
        QtPress(*mw.mmenu->GetItem(6), CPoint(40, 10));
    }
    ASSERT_FALSE(recorder.expressions().empty());
    // The last report names the render call that failed.
    EXPECT_EQ(recorder.expressions().back(), "StBase::gscene->ExportRender(img,-bb.TopLeft())");
    // The clipboard still holds the text set earlier.
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "before");
}
