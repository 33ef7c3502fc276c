/*
 * Runs one user's session through the program from start to exit: the template library at
 * start-up, a text retyped and given another font, a shape added, dragged and styled, layer-style
 * edits undone and redone, the project saved and reopened, the picture exported, printed and
 * copied, and Exit answered Cancel and then No. Each braced block works on the single main window
 * and scene the fixture holds, and starts from what the block before it left, so the blocks must
 * run in this order. Dialog answers are queued before the command that opens the dialog, and
 * ExpectAllAnswered then checks that each one was used. The helpers above the test read scene
 * state, step the style dialog's pages, and render the scene so the canvas, the exported files and
 * the clipboard can be compared with it pixel by pixel.
 */
#include "scenario/ScenarioFixture.h"

#include "app/Decoders.h"

#include "app/JpegParams.h"
#include "app/StyleDlgCancel.h"
#include "app/dialogs/ImgOptDlg.h"
#include "app/dialogs/StyleDlg.h"
#include "app/forms/FcControls.h"
#include "app/print/PrintDlg2.h"
#include "app/templates/VmTmpLib.h"
#include "graphics/HlsColor.h"
#include "platform/ui/SystemMetrics.h"
#include "scene/KxShape.h"
#include "scene/KxText.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QScreen>

#include <fstream>
#include <utility>
#include <vector>

namespace {

// The template the user picks from the free templates.
constexpr const char* kPickedName = "Monogram";

// The grid cell of the template named name, or -1.
int CellOf(const VmTmpLib& lib, const std::string& name) {
    // An entry's index in this list is its grid cell; the first entry with the name wins.
    const auto& entries = lib.view.tmp.entries;
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i]->name == name) return static_cast<int>(i);
    return -1;
}

// Every colour of an object's styles.
std::vector<HlsColor> Colours(KxObj& o) {
    ColorList list;
    // Each pointer in the list is dereferenced into a value, so the colours of two objects can be
    // compared with ==, in order.
    o.CollectColors(list, 0);
    std::vector<HlsColor> out;
    for (const HlsColor* c : list)
        out.push_back(*c);
    return out;
}

// An object's value of a style setting.
PropValue Prop(KxObj& o, std::string_view key) {
    // v starts at 0, so a value GetProp does not write reads as 0.
    PropValue v = 0;
    o.GetProp(key, v);
    return v;
}

// The user steps the dialog's "Styles:" list down to page; false when the
// list has no such page.
bool ShowPage(StyleDlg& d, VuForm& page) {
    // Only Down is pressed, at most GetCount()+1 times, and the loop stops as soon as the page is
    // current; so the page is reached only by moving down from the current selection.
    for (int n = 0; n <= d.m_combo.GetCount() && d.cur != &page; ++n)
        Key(d.m_combo, Qt::Key_Down);
    return d.cur == &page;
}

// The slider row's edit field of a page's setting.
CEdit& SliderField(VuForm& page, std::string_view name) {
    // The reference dynamic_cast throws std::bad_cast when the control is not an FcSlider, and
    // gtest reports that as a failure.
    return dynamic_cast<FcSlider&>(*page.FindCtrl(name)).edit;
}

// The picture as the scene renders it for export, over its background.
std::vector<uint8_t> ScenePicture(KxScene& scene, CSize& size) {
    // size is an out value, so callers can check decoded image dimensions against it; the offset
    // -TopLeft puts the export rect's corner at image (0,0).
    const CRect r = scene.GetExportRect(1);
    size = r.Size();
    SImage img;
    img.Create(r.Width(), r.Height());
    scene.ExportRender(img, -r.TopLeft(), 1);
    // The result is 3 bytes per pixel, row by row, with the objects blended over the background
    // colour.
    return Composed(img, PackRgb(HlsToRgb(scene.bkcolor)));
}

// The pixels of the canvas, painted now, that differ from the picture where
// an object covers the page wholly (elsewhere the canvas shows its page grid);
// covered counts the pixels compared. The canvas is at 100 %.
int CanvasDiffers(MainView& view, KxScene& scene, int& covered) {
    const CRect r = scene.GetExportRect(1);
    SImage objects;
    objects.Create(r.Width(), r.Height());
    // The objects image is kept apart from the composed picture because its alpha byte tells which
    // pixels an object covers.
    scene.ExportRender(objects, -r.TopLeft(), 1);
    const std::vector<uint8_t> picture = Composed(objects, PackRgb(HlsToRgb(scene.bkcolor)));
    // Paints now, so the backing image holds the current canvas.
    view.RedrawWindow();
    const QImage& canvas = view.backing();
    // The page's corner in canvas pixels; adding zpos as it is holds only at 100 %.
    const CPoint page = r.TopLeft() + view.zpos;
    int differ = 0;
    covered = 0;
    // Both loops are clipped to where the page and the canvas overlap, so only the visible part of
    // a page that is partly scrolled off is compared.
    for (int y = std::max(0, page.y); y < std::min(canvas.height(), page.y + r.Height()); ++y)
        for (int x = std::max(0, page.x); x < std::min(canvas.width(), page.x + r.Width()); ++x) {
            // For example, with the page at (10, 20) and 300 wide, canvas pixel (15, 22) gives i =
            // 2 * 300 + 5 = 605.
            const size_t i = size_t(y - page.y) * size_t(r.Width()) + size_t(x - page.x);
            // Pixels that are not wholly opaque are skipped, since the page grid shows through
            // them.
            if (objects.buf[i] >> 24 != 0xFF) continue;
            const uint8_t* p = &picture[3 * i];
            ++covered;
            // The comparison adds 1 for each mismatch.
            differ += canvas.pixel(x, y) != qRgb(p[0], p[1], p[2]);
        }
    return differ;
}

// What xclip, another X client, reads from the clipboard as type; the
// program serves the request meanwhile.
QByteArray PasteFromAnotherProgram(const char* type) {
    // xclip is a separate X client: it asks the X server for the clipboard, which this process
    // owns, so this process must keep handling events until xclip finishes.
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"),
                {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-t"),
                 QString::fromLatin1(type), QStringLiteral("-o")});
    QDeadlineTimer deadline(5000);
    // Alternates event processing with 10 ms waits; a blocking wait would leave the clipboard
    // request unserved. After 5 s the loop stops anyway.
    while (xclip.state() != QProcess::NotRunning && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        xclip.waitForFinished(10);
    }
    EXPECT_EQ(xclip.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(xclip.exitCode(), 0) << xclip.readAllStandardError().toStdString();
    return xclip.readAllStandardOutput();
}

// Up to n bytes from the start of the file; fewer when the file is shorter, and none when it
// cannot be read. Callers use n = 1 to see that the file was written, and n = 5 to read the PDF
// signature.
std::string Head(const std::filesystem::path& path, size_t n) {
    std::ifstream f(path, std::ios::binary);
    std::string s(n, '\0');
    f.read(s.data(), static_cast<std::streamsize>(n));
    s.resize(static_cast<size_t>(f.gcount()));
    return s;
}

// The window's frame in screen coordinates.
CRect WindowRect(const Wnd& w) {
    // The rect includes the window frame and is in screen coordinates.
    CRect r;
    w.GetWindowRect(&r);
    return r;
}

} // namespace

TEST_F(ScenarioTest, AUserMakesALogoFromATemplateAndKeepsItsWork) {
    {
        SCOPED_TRACE("the template library comes up after the start and a click loads a template");
        std::string caption;
        // The queued handler runs while the library is shown as a modal dialog during Start, so
        // these checks see it open.
        modals.push_back([&](CDialog& d) {
            auto* lib = dynamic_cast<VmTmpLib*>(&d);
            ASSERT_NE(lib, nullptr) << d.GetWindowText();
            caption = lib->GetWindowText();
            EXPECT_TRUE(lib->IsWindowVisible());
            EXPECT_EQ(Wnd::GetActiveWindow(), lib) << "the library has the keyboard";
            EXPECT_TRUE(Activated(*lib)) << "the window system made the library the active window";
            EXPECT_FALSE(main().IsWindowEnabled()) << "the main window waits behind it";
            // Maximizing is checked only under a window manager.
            if (WindowManaged()) {
                // Maximized: the frame the window manager gave it fills the screen's available area.
                const QRect frame = main().widget()->frameGeometry();
                EXPECT_EQ(frame, QGuiApplication::primaryScreen()->availableGeometry())
                    << frame.width() << " x " << frame.height();
            }
            // Centred on the screen (up to its frame), inside it.
            const QRect screen = QGuiApplication::primaryScreen()->geometry();
            const CRect r = WindowRect(*lib);
            // The centre may be off by up to one fixed frame width.
            const int frame = GetSystemMetrics(SM_CXFIXEDFRAME);
            EXPECT_LE(std::abs((r.left + r.right) / 2 - screen.center().x()), frame);
            EXPECT_LE(std::abs((r.top + r.bottom) / 2 - screen.center().y()), frame);
            EXPECT_GE(r.left, screen.left());
            EXPECT_GE(r.top, screen.top());
            // QRect's right() and bottom() are the last pixel inside, while a CRect's right and
            // bottom lie one past it, hence the +1.
            EXPECT_LE(r.right, screen.right() + 1);
            EXPECT_LE(r.bottom, screen.bottom() + 1);
            const int cell = CellOf(*lib, kPickedName);
            ASSERT_GE(cell, 0);
            QtClick(lib->view, Centre(lib->view.CellRect(static_cast<size_t>(cell))));
            EXPECT_FALSE(lib->IsWindowVisible()) << "a click on a template ends the library";
        });
        Start();
        // Confirms the library dialog came up, so the handler's checks did run.
        ExpectAllAnswered();
        EXPECT_EQ(caption, "Vumo Zore Vovazuve: Templates");
        EXPECT_TRUE(main().IsWindowEnabled());
        EXPECT_EQ(scene().name, kPickedName);
        // The picked template loads with 5 objects and counts as unmodified.
        EXPECT_EQ(scene().objs.size(), 5u);
        EXPECT_EQ(scene().IsModified(), 0);
        EXPECT_EQ(main().GetWindowText(), "Vumo Zore Vovazuve: New Project");
        // The tool windows are up, on the screen, over the main window.
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        const CRect frame = WindowRect(main());
        for (Wnd* tool : std::initializer_list<Wnd*>{&main().tobjs, &main().tedit, &main().tstyles}) {
            EXPECT_TRUE(tool->IsWindowVisible()) << tool->GetWindowText();
            const CRect r = WindowRect(*tool);
            EXPECT_TRUE(screen.contains(QRect(r.left, r.top, r.Width(), r.Height())))
                << tool->GetWindowText();
            // Only the top-left corner has to lie within the main window's frame.
            EXPECT_TRUE(frame.PtInRect(r.TopLeft())) << tool->GetWindowText();
        }
        // CanvasDiffers relies on 100 % zoom.
        ASSERT_EQ(main().nscale, 100);
        int covered = 0;
        EXPECT_EQ(CanvasDiffers(main().view, scene(), covered), 0) << "the canvas shows the template";
        // More than 100 x 100 pixels must have been compared, so a count of 0 differences means
        // something.
        EXPECT_GT(covered, 100 * 100);
    }
    {
        SCOPED_TRACE("a double-click on a text opens its style page, where it is retyped");
        // In this template the fourth object is the "JD" text.
        auto* letters = dynamic_cast<KxText*>(scene().objs[3]);
        ASSERT_NE(letters, nullptr);
        ASSERT_EQ(letters->text, "JD");
        const CPoint at = OnCanvas(*letters);
        // Press and release, then double-click and release, is the order a real double-click
        // arrives in; the first click selects the text.
        UserMouse(main().view, QEvent::MouseButtonPress, at.x, at.y);
        UserMouse(main().view, QEvent::MouseButtonRelease, at.x, at.y);
        UserMouse(main().view, QEvent::MouseButtonDblClick, at.x, at.y);
        UserMouse(main().view, QEvent::MouseButtonRelease, at.x, at.y);
        EXPECT_EQ(letters->selected, 1u);
        StyleDlg* d = ActiveStyleDlg();
        ASSERT_NE(d, nullptr) << "the style dialog is the active window";
        EXPECT_TRUE(Activated(*d));
        EXPECT_EQ(d->cur, &d->text);
        auto* field = dynamic_cast<FcEditLine*>(d->text.FindCtrl("text"));
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->edit.GetWindowText(), "JD");
        // The text changes as it is typed, before Close.
        Type(field->edit, "AZ");
        EXPECT_EQ(letters->text, "AZ");
        Click(*d->GetDlgItem(StyleDlg::IDC_STYLE_CLOSE));
        EXPECT_EQ(ActiveStyleDlg(), nullptr);
        EXPECT_EQ(letters->text, "AZ") << "Close keeps the edit";

        SCOPED_TRACE("the edit tool window's Text menu gives it another font");
        ASSERT_TRUE(main().tedit.btn[5].IsWindowVisible());
        // btn[5] is the Text menu button, and (30, 15) lies inside it.
        QtClick(main().tedit.btn[5], CPoint(30, 15));
        SMenu* menu = main().tedit.menu.get();
        ASSERT_TRUE(menu && menu->open);
        MenuButton* fonts = menu->GetItem(2);
        ASSERT_NE(fonts, nullptr);
        ASSERT_EQ(fonts->kind, MenuButton::kFontList);
        // The third face of the list.
        const std::string face = FtLib::GetFontName(2);
        ASSERT_NE(face, letters->font);
        // The centre of row 2, so the face picked matches GetFontName(2); with rowh 20, y is 50.
        const CPoint row(40, 2 * fonts->rowh + fonts->rowh / 2);
        // Hovering first, then pressing and releasing on the same row.
        QtMouseAt(*fonts, QEvent::MouseMove, ScreenPoint(*fonts, row));
        QtMouseAt(*fonts, QEvent::MouseButtonPress, ScreenPoint(*fonts, row), Qt::LeftButton);
        QtMouseAt(*fonts, QEvent::MouseButtonRelease, ScreenPoint(*fonts, row));
        EXPECT_EQ(letters->font, face);
        // The menu's "Close" ends it.
        if (main().tedit.menu && main().tedit.menu->open) {
            MenuButton* close = main().tedit.menu->GetItem(4);
            ASSERT_NE(close, nullptr);
            QtPress(*close, CPoint(40, 10));
        }
        EXPECT_FALSE(main().tedit.menu && main().tedit.menu->open);
        EXPECT_EQ(letters->font, face);
        EXPECT_EQ(letters->text, "AZ");
    }
    {
        SCOPED_TRACE(
            "a shape from the objects library, moved with the mouse, styled from the styles library");
        // A click on the pasteboard beside the page clears the selection.
        UserMouse(main().view, QEvent::MouseButtonPress, 3, 3);
        UserMouse(main().view, QEvent::MouseButtonRelease, 3, 3);
        ASSERT_EQ(scene().CountSel(KXT_SHAPE) + scene().CountSel(KXT_TEXT), 0);
        const size_t before = scene().objs.size();
        ObjLibCtrl& shapes = main().tobjs.libctrl;
        // A click on the library's first cell adds a shape as the last object, selected.
        QtClick(shapes, CPoint(25, 25));
        ASSERT_EQ(scene().objs.size(), before + 1);
        auto* shape = dynamic_cast<KxShape*>(scene().objs.back());
        ASSERT_NE(shape, nullptr);
        EXPECT_EQ(shape->selected, 1u);
        // Painted, then dragged by 40, 30 view pixels.
        PumpMessages();
        main().view.RedrawWindow();
        const CRect was = shape->GetRect(1);
        // Two steps of (20, 15) add up to (40, 30); at 100 % a view pixel is a scene unit, so the
        // rect moves by the same amount.
        QtDrag(main().view, OnCanvas(*shape), {CSize(20, 15), CSize(20, 15)});
        main().view.RedrawWindow();
        EXPECT_EQ(shape->GetRect(1), was + CPoint(40, 30));

        StyleLibCtrl& styles = main().tstyles.stylelib;
        ASSERT_GT(styles.columns, 1);
        ASSERT_GT(styles.rows, 1);
        // The style cell (1, 1) is built as an object of its own, owned by the unique_ptr. Its
        // colours must differ from the shape's first, so that equality after the click shows the
        // style was applied.
        std::unique_ptr<KxShape> sample(
            StBase::stlib.MakeVariant(styles.entry, 1, 1, styles.columns, styles.rows));
        ASSERT_NE(sample, nullptr);
        ASSERT_NE(Colours(*shape), Colours(*sample));
        QtClick(styles, Centre(styles.CellRect(1, 1)));
        EXPECT_EQ(Colours(*shape), Colours(*sample));
        EXPECT_EQ(shape->outshad.enable, sample->outshad.enable);
        EXPECT_EQ(shape->stroke.enable, sample->stroke.enable);
    }
    {
        SCOPED_TRACE("the layer-style dialog on the shape: drop shadow and stroke changed and kept");
        auto* shape = dynamic_cast<KxShape*>(scene().objs.back());
        ASSERT_NE(shape, nullptr);
        ASSERT_EQ(shape->selected, 1u);
        // A snapshot from before the dialog, for the Undo check.
        KxSceneHolder before;
        before.CopyFrom(scene());
        const CPoint at = OnCanvas(*shape);
        // The shape is already selected, so the double-click alone opens the dialog.
        UserMouse(main().view, QEvent::MouseButtonDblClick, at.x, at.y);
        UserMouse(main().view, QEvent::MouseButtonRelease, at.x, at.y);
        StyleDlg* d = ActiveStyleDlg();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->cur, &d->grad) << "a shape opens at its fill";
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        const CRect r = WindowRect(*d);
        EXPECT_TRUE(screen.contains(QRect(r.left, r.top, r.Width(), r.Height())))
            << "the dialog lies on the screen";

        // The style gave it both effects: each is ticked off, then on again,
        // and its numbers are typed.
        struct Effect {
            VuForm& page;
            const char* enable;
            std::vector<std::pair<const char*, const char*>> typed;
        };
        // Each effect has its page, the property that switches it on, and the fields with the text
        // typed into them.
        for (const Effect& e : {Effect{d->outshad, "styles.outshad.enable", {{"opacity", "70"}, {"distance", "30"}}},
                                Effect{d->stroke, "styles.stroke.enable", {{"size", "12"}}}}) {
            ASSERT_TRUE(ShowPage(*d, e.page));
            ASSERT_EQ(Prop(*shape, e.enable), 1);
            CButton& on = dynamic_cast<FcCheckBox&>(*e.page.FindCtrl("enable")).btn;
            // Off and then on again shows the check box drives the property, and leaves it on.
            Click(on);
            EXPECT_EQ(Prop(*shape, e.enable), 0);
            Click(on);
            EXPECT_EQ(Prop(*shape, e.enable), 1);
            for (const auto& [field, text] : e.typed) Type(SliderField(e.page, field), text);
        }
        Click(*d->GetDlgItem(StyleDlg::IDC_STYLE_CLOSE));
        EXPECT_EQ(ActiveStyleDlg(), nullptr);
        EXPECT_EQ(Prop(*shape, "styles.outshad.enable"), 1);
        EXPECT_EQ(Prop(*shape, "styles.outshad.opacity"), 70);
        EXPECT_EQ(Prop(*shape, "styles.outshad.distance"), 30);
        EXPECT_EQ(Prop(*shape, "styles.stroke.enable"), 1);
        EXPECT_EQ(Prop(*shape, "styles.stroke.size"), 12);
        KxSceneHolder styled;
        styled.CopyFrom(scene());

        SCOPED_TRACE("Undo takes the dialog's edits back as one step, Redo brings them again");
        // Menu(1, 4) is Undo and Menu(1, 5) is Redo; one Undo must bring back the snapshot taken
        // before the dialog.
        ASSERT_TRUE(Menu(1, 4));
        EXPECT_TRUE(scene().IsEqual(&before));
        ASSERT_TRUE(Menu(1, 5));
        EXPECT_TRUE(scene().IsEqual(&styled));
    }
    {
        SCOPED_TRACE("the project saved, a new one made, the saved one opened again");
        // The selection is no part of a project: the user clears it first.
        UserMouse(main().view, QEvent::MouseButtonPress, 3, 3);
        UserMouse(main().view, QEvent::MouseButtonRelease, 3, 3);
        KxSceneHolder saved;
        saved.CopyFrom(scene());
        // The queued file name answers the save dialog; the flag is false for saving here and true
        // for opening below.
        AnswerFile("logo.vumo", false);
        ASSERT_TRUE(Menu(0, 5));
        ExpectAllAnswered();
        EXPECT_EQ(Head(files / "logo.vumo", 1).size(), 1u) << "the file is written";
        EXPECT_EQ(scene().IsModified(), 0);
        EXPECT_EQ(main().GetWindowText(), "Vumo Zore Vovazuve: logo");

        // New brings up an ImgOptDlg, answered OK.
        AnswerDialog<ImgOptDlg>(IDOK);
        ASSERT_TRUE(Menu(0, 2));
        ExpectAllAnswered();
        EXPECT_TRUE(scene().objs.empty());
        EXPECT_EQ(main().GetWindowText(), "Vumo Zore Vovazuve: New Project");

        AnswerFile("logo.vumo", true);
        ASSERT_TRUE(Menu(0, 4));
        ExpectAllAnswered();
        EXPECT_TRUE(scene().IsEqual(&saved));
        EXPECT_EQ(scene().IsModified(), 0);
        EXPECT_EQ(main().GetWindowText(), "Vumo Zore Vovazuve: logo");
    }
    {
        SCOPED_TRACE("exported as PNG and JPEG: the PNG holds the picture as the scene renders it");
        // With no transparency the picture is opaque over bkcolor, which is what a 3-channel PNG
        // can hold.
        ASSERT_EQ(scene().transparent, 0u);
        CSize size;
        const std::vector<uint8_t> picture = ScenePicture(scene(), size);
        AnswerFile("logo.png", false);
        ASSERT_TRUE(Menu(0, 1));
        ExpectAllAnswered();
        const Decoded png = ReadPng((files / "logo.png").string());
        ASSERT_EQ(png.w, size.cx);
        ASSERT_EQ(png.h, size.cy);
        ASSERT_EQ(png.channels, 3);
        // Exact byte equality, row by row, RGB.
        EXPECT_TRUE(png.pixels == picture) << "the PNG's pixels are the scene's";

        AnswerFile("logo.jpg", false);
        AnswerDialog<JpegParams>(IDOK);
        ASSERT_TRUE(Menu(0, 1));
        ExpectAllAnswered();
        const Decoded jpeg = ReadJpeg((files / "logo.jpg").string());
        ASSERT_EQ(jpeg.w, size.cx);
        ASSERT_EQ(jpeg.h, size.cy);
        ASSERT_EQ(jpeg.pixels.size(), picture.size());
        double error = 0;
        for (size_t i = 0; i < picture.size(); ++i)
            error += std::abs(int(jpeg.pixels[i]) - int(picture[i]));
        // The mean absolute error per byte must stay under 8 out of 255.
        EXPECT_LT(error / double(picture.size()), 8) << "the JPEG is close to the picture";

        SCOPED_TRACE("printed to a PDF file");
        // The print dialog's handler sends the output to a PDF file in place of a printer.
        printDialogs.push_back([this](PrintDialogCall& c) {
            c.target.kind = PrinterTarget::Pdf;
            c.target.pdfPath = (files / "logo.pdf").string();
            return true;
        });
        AnswerDialog<PrintDlg2>(PrintDlg2::IDC_PRINT);
        ASSERT_TRUE(Menu(0, 12));
        ExpectAllAnswered();
        // Every PDF file starts with "%PDF-".
        EXPECT_EQ(Head(files / "logo.pdf", 5), "%PDF-");

        SCOPED_TRACE("copied to the clipboard: the same picture");
        ASSERT_TRUE(Menu(1, 6));
        // Converting to RGB888 gives 3 bytes per pixel, like the picture.
        const QImage copied = QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB888);
        ASSERT_EQ(copied.size(), QSize(size.cx, size.cy));
        std::vector<uint8_t> rows;
        for (int y = 0; y < copied.height(); ++y)
            rows.insert(rows.end(), copied.constScanLine(y), copied.constScanLine(y) + 3 * copied.width());
        EXPECT_TRUE(rows == picture) << "the clipboard holds the scene's pixels";
        // xclip only works on the X11 (xcb) platform.
        if (QGuiApplication::platformName() == QLatin1String("xcb")) {
            // Another program on the X server pastes it.
            const QImage pasted =
                QImage::fromData(PasteFromAnotherProgram("image/png")).convertToFormat(QImage::Format_RGB888);
            ASSERT_EQ(pasted.size(), copied.size());
            EXPECT_TRUE(pasted == copied) << "another program pastes the same picture";
        }
    }
    {
        SCOPED_TRACE("Exit with unsaved work asks first; Cancel keeps the program and the work");
        // The shape moved once more, not saved.
        KxObj* shape = scene().objs.back();
        // The drag makes the scene modified again after the save.
        QtDrag(main().view, OnCanvas(*shape), {CSize(-15, 10)});
        ASSERT_NE(scene().IsModified(), 0);
        KxSceneHolder work;
        work.CopyFrom(scene());
        std::string asked;
        boxes.push_back([&](const MessageBoxCall& c) {
            asked = c.text;
            // The low 4 bits of a message box type select its buttons.
            EXPECT_EQ(c.type & 0xF, static_cast<UINT>(MB_YESNOCANCEL));
            return IDCANCEL;
        });
        ASSERT_TRUE(Menu(0, 13));
        ExpectAllAnswered();
        EXPECT_EQ(asked, "Vumo Project file was not saved. Would you like to save changes?");
        EXPECT_TRUE(main().IsWindowAlive());
        EXPECT_TRUE(main().IsWindowVisible());
        EXPECT_TRUE(scene().IsEqual(&work)) << "nothing of the work is lost";
        EXPECT_NE(scene().IsModified(), 0);

        SCOPED_TRACE("Exit answered No ends the program");
        boxes.push_back([](const MessageBoxCall&) { return IDNO; });
        ASSERT_TRUE(Menu(0, 13));
        ExpectAllAnswered();
        EXPECT_FALSE(main().IsWindowAlive());
        // The program ends with exit code 0.
        EXPECT_EQ(End(), 0);
    }
}
