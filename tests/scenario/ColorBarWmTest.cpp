#include "scenario/ScenarioFixture.h"

#include "app/MenuCommands.h"
#include "app/dialogs/ImgOptDlg.h"
#include "controls/ColorBar.h"
#include "graphics/HlsColor.h"

#include <QImage>

#include <string>

namespace {

// The "Select Color" dialog reached from the canvas background's swatch of
// the image options, typed into with the X server's keyboard under a window
// manager.
class ColorBarWmTest : public WmScenarioTest {
  public:
    struct Rgb {
        int r, g, b;
    };

  protected:

    static CRect Frame(const Wnd& w) {
        CRect r;
        w.GetWindowRect(&r);
        return r;
    }
    // The three numbers the colour dialog shows.
    static Rgb Shown(ColorBar& bar) {
        const auto number = [&](int id) { return std::stoi("0" + bar.GetDlgItem(id)->GetWindowText()); };
        return {number(ColorBar::IDC_RED), number(ColorBar::IDC_GREEN), number(ColorBar::IDC_BLUE)};
    }
    // The middle pixel of a control as last painted.
    static Rgb Painted(Wnd& w) {
        w.RedrawWindow();
        const QImage& img = w.backing();
        const QRgb p = img.pixel(img.width() / 2, img.height() / 2);
        return {qRed(p), qGreen(p), qBlue(p)};
    }
    // Edit > Image Options, its background swatch clicked, and the colour
    // dialog handed to pick; the image options end with end.
    void OnColorBar(const std::function<void(ColorBar&)>& pick, int end) {
        modals.push_back([this, end](CDialog& d) {
            Ending ending(d, IDCANCEL);
            auto* opt = dynamic_cast<ImgOptDlg*>(&d);
            ASSERT_NE(opt, nullptr) << d.GetWindowText();
            ASSERT_TRUE(Activated(d));
            ASSERT_TRUE(opt->cbtn.enabled) << "a solid background";
            XClick(Centre(Frame(opt->cbtn)));
            swatch = Painted(opt->cbtn);
            XClick(Centre(Frame(*d.GetDlgItem(end))));
        });
        modals.push_back([pick](CDialog& d) {
            Ending ending(d, IDCANCEL);
            auto* bar = dynamic_cast<ColorBar*>(&d);
            ASSERT_NE(bar, nullptr) << d.GetWindowText();
            ASSERT_TRUE(Activated(d));
            pick(*bar);
        });
        ASSERT_TRUE(XMenu(1, kEditImageOptions));
        ExpectAllAnswered();
    }

    Rgb swatch{-1, -1, -1}; // the image options' swatch after the colour dialog
};

bool operator==(const ColorBarWmTest::Rgb& a, const ColorBarWmTest::Rgb& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}
std::ostream& operator<<(std::ostream& os, const ColorBarWmTest::Rgb& c) {
    return os << c.r << "," << c.g << "," << c.b;
}

} // namespace

// The numbers typed are the colour drawn, the colour a picture is exported
// on, and the numbers shown when the dialog opens again.
TEST_F(ColorBarWmTest, TypedNumbersAreTheColourDrawnExportedAndShownAgain) {
    StartOnATemplate();
    const Rgb typed[] = {{236, 232, 225}, {12, 20, 48}, {255, 0, 1}};
    const Rgb* before = nullptr; // the colour typed last time
    for (const Rgb& t : typed) {
        SCOPED_TRACE(testing::Message() << t);
        OnColorBar(
            [&](ColorBar& bar) {
                if (before) {
                    EXPECT_EQ(Shown(bar), *before) << "opened again";
                }
                // xdotool's "type" takes the rest of its arguments: one run a field.
                for (const auto& [id, v] : {std::pair{ColorBar::IDC_RED, t.r}, std::pair{ColorBar::IDC_GREEN, t.g},
                                            std::pair{ColorBar::IDC_BLUE, t.b}})
                    XDo(At(Centre(Frame(*bar.GetDlgItem(id)))) +
                            QStringList{QStringLiteral("click"), QStringLiteral("1"), QStringLiteral("key"),
                                        QStringLiteral("ctrl+a"), QStringLiteral("type"), QStringLiteral("--"),
                                        QString::number(v)},
                        150);
                Settle(200);
                EXPECT_EQ(Painted(bar.cbtn), t) << "the dialog's swatch";
                XClick(Centre(Frame(*bar.GetDlgItem(ColorBar::IDC_OK))));
            },
            IDOK);
        EXPECT_EQ(swatch, t) << "the image options' swatch";
        const uint32_t exported = PackRgb(HlsToRgb(scene().bkcolor));
        EXPECT_EQ(exported, RGB_MAKE(uint32_t(t.r), uint32_t(t.g), uint32_t(t.b))) << std::hex << exported;
        before = &t;
    }
    OnColorBar(
        [&](ColorBar& bar) {
            EXPECT_EQ(Shown(bar), *before) << "opened again";
            XClick(Centre(Frame(*bar.GetDlgItem(IDCANCEL))));
        },
        IDCANCEL);
}
