/*
 * Tests of exporting the fixture's picture to PNG, JPEG, GIF and BMP. Each test sets up the
 * document, calls the fixture's Export or ExportImage, then reads the file back through the
 * decoders and compares it with the scene's own render: Straight for PNG with alpha, Composed over
 * the canvas colour for the opaque formats. The JPEG tests drive the "Jpeg Parameters" dialog
 * through the modal hook and check what reaches the profile's "Jpeg" keys. Refusals (bad
 * extensions, oversized canvases, cancelled dialogs) are checked through the fixture's recorded
 * message boxes and the files left in the test folder.
 */
#include "Decoders.h"
#include "ExportFixture.h"

#include "app/JpegParams.h"
#include "platform/core/Profile.h"
#include "platform/ui/CButton.h"
#include "platform/ui/CSliderCtrl.h"
#include "support/ReadOnlyFolder.h"
#include "support/UserInput.h"

#include <QKeyEvent>
#include <QProgressBar>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Straight R, G, B, A of every pixel, top-down, as a PNG with alpha keeps them.
std::vector<uint8_t> Straight(SImage& ref) {
    std::vector<uint8_t> out;
    for (int32_t y = 0; y < ref.h; ++y) {
        // With a second argument of 0 each row comes back as 4 bytes a pixel, unpremultiplied,
        // unlike ExportRow(y, 1, colour), which composes over the colour into 3.
        const uint8_t* row = ref.ExportRow(y, 0, 0);
        out.insert(out.end(), row, row + 4 * ref.w);
    }
    return out;
}

std::vector<uint8_t> Px(const Decoded& d, int32_t x, int32_t y) {
    // The pixel's channels bytes, so a comparison holds 3 values for an RGB file and 4 for RGBA.
    return {d.At(x, y), d.At(x, y) + d.channels};
}

using Rgb = std::vector<uint8_t>;
const Rgb kRedRgb{255, 0, 0}, kBlueRgb{0, 0, 255};

} // namespace

// The transparent flag alone picks RGBA or RGB. The resolution is written in pixels per metre, dpi
// / 0.0254 rounded: 72 gives 2834.6, so 2835, and 300 gives 11811.02, so 11811. The mixed-case
// extensions show the match ignores case.
TEST_F(ExportTest, PngKeepsEveryPixelAndTheResolution) {
    struct {
        const char* name;
        uint32_t transparent, dpi;
        int colourType;
        uint32_t ppm;
    } cases[] = {
        {"a.png", 1, 72, PNG_COLOR_TYPE_RGBA, 2835},
        {"b.PNG", 0, 72, PNG_COLOR_TYPE_RGB, 2835},
        {"c.Png", 0, 300, PNG_COLOR_TYPE_RGB, 11811},
    };
    for (const auto& c : cases) {
        doc->transparent = c.transparent;
        doc->dpi = c.dpi;
        ASSERT_EQ(Export(c.name), 0) << c.name;
        const Decoded d = ReadPng(Path(c.name));
        ASSERT_EQ(d.w, 40) << c.name;
        ASSERT_EQ(d.h, 30);
        EXPECT_EQ(d.colourType, c.colourType);
        EXPECT_EQ(d.unit, PNG_RESOLUTION_METER);
        EXPECT_EQ(d.xres, c.ppm);
        EXPECT_EQ(d.yres, c.ppm);
        SImage ref = Reference();
        if (c.transparent) {
            // (0, 0) lies outside the red square and (15, 10) inside it, since the square spans x
            // 10 to 19 and y 5 to 14.
            EXPECT_EQ(Px(d, 0, 0), (Rgb{0, 0, 0, 0})) << "the empty canvas stays transparent";
            EXPECT_EQ(Px(d, 15, 10), (Rgb{255, 0, 0, 255}));
            EXPECT_EQ(d.pixels, Straight(ref));
        } else {
            EXPECT_EQ(Px(d, 0, 0), kBlueRgb);
            EXPECT_EQ(Px(d, 15, 10), kRedRgb);
            EXPECT_EQ(d.pixels, Composed(ref, kBlue));
        }
    }
    EXPECT_TRUE(boxes.texts().empty());
    EXPECT_TRUE(reports.reports().empty());
}

TEST_F(ExportTest, JpegIsOpaqueWithTheDensityAndQualityOfTheDialog) {
    doc->transparent = 1; // still composed over the canvas colour
    struct {
        const char* name;
        int quality;
    } cases[] = {{"low.jpg", 10}, {"high.JPEG", 100}};
    for (const auto& c : cases) {
        WriteProfileInt("Jpeg", "def_qual", c.quality);
        ASSERT_EQ(Export(c.name), 0) << c.name;
        const Decoded d = ReadJpeg(Path(c.name));
        ASSERT_EQ(d.w, 40) << c.name;
        ASSERT_EQ(d.h, 30);
        // Unit 1 is dots per inch, so the 72 dpi of the document is stored as is, unlike PNG's
        // pixels per metre.
        EXPECT_EQ(d.unit, 1);
        EXPECT_EQ(d.xres, 72u);
        EXPECT_EQ(d.yres, 72u);
        // Close on the whole: the red edges bleed through the halved chroma.
        const Rgb want = Composed(Reference(), kBlue);
        double error = 0;
        for (size_t i = 0; i < want.size(); ++i)
            error += std::abs(int(d.pixels[i]) - int(want[i]));
        // The mean absolute error per byte must stay under 8 at quality 100 and under 24 at
        // quality 10.
        EXPECT_LT(error / double(want.size()), c.quality == 100 ? 8 : 24) << c.name;
        if (c.quality == 100)
            for (int k = 0; k < 3; ++k) {
                // (2, 2) is far from the square's edges, so only the compression itself can move
                // it, by at most 4 a channel.
                EXPECT_NEAR(d.At(2, 2)[k], kBlueRgb[k], 4);
                EXPECT_NEAR(d.At(15, 10)[k], kRedRgb[k], 4);
            }
    }
    // The same picture at quality 10 must make a smaller file than at 100, or the dialog's value
    // never reached the encoder.
    EXPECT_LT(ReadAll(Path("low.jpg")).size(), ReadAll(Path("high.JPEG")).size())
        << "the quality reached the file";
}

TEST_F(ExportTest, GifAndBmpAreTheCanvasOverItsColour) {
    doc->transparent = 1;
    doc->dpi = 96;
    ASSERT_EQ(Export("a.gif"), 0);
    ASSERT_EQ(Export("a.BMP"), 0);
    const Rgb want = Composed(Reference(), kBlue);
    const Decoded gif = ReadGif(Path("a.gif"));
    ASSERT_EQ(gif.w, 40);
    ASSERT_EQ(gif.h, 30);
    // Fewer than 256 colours: the palette holds each one, nothing is diffused.
    EXPECT_EQ(gif.pixels, want);
    EXPECT_EQ(Px(gif, 0, 0), kBlueRgb);
    const Decoded bmp = ReadBmp(Path("a.BMP"));
    ASSERT_EQ(bmp.w, 40);
    ASSERT_EQ(bmp.h, 30);
    EXPECT_EQ(bmp.pixels, want);
    EXPECT_EQ(Px(bmp, 15, 10), kRedRgb);
    // BMP keeps pixels per metre too: 96 / 0.0254 = 3779.5, rounded to 3780.
    EXPECT_EQ(bmp.xres, 3780u);
    EXPECT_EQ(bmp.yres, 3780u);
    EXPECT_TRUE(reports.reports().empty());
}

TEST_F(ExportTest, TheExtensionChoosesTheFormat) {
    struct {
        const char* name;
        const char* magic; // null: refused
    } cases[] = {
        {"a.png", "\x89PNG"}, {"b.JPG", "\xFF\xD8\xFF"}, {"c.jpeg", "\xFF\xD8\xFF"},
        {"d.GIF", "GIF8"},    {"e.bmp", "BM"},           {"f.jpe", nullptr},
        {"g.tiff", nullptr},  {"h.png.txt", nullptr},    {"png", "\x89PNG"},
    };
    // Only the text after the last dot counts: "h.png.txt" is refused and so is "f.jpe". A bare
    // "png" with no dot is still written as a PNG.
    for (const auto& c : cases) {
        boxes.texts().clear();
        const int result = Export(c.name);
        if (c.magic) {
            EXPECT_EQ(result, 0) << c.name;
            EXPECT_EQ(ReadAll(Path(c.name)).substr(0, std::strlen(c.magic)), c.magic) << c.name;
            EXPECT_TRUE(boxes.texts().empty()) << c.name;
        } else {
            EXPECT_EQ(result, 1) << c.name;
            // A refused extension creates no file and gives a single message naming the path.
            EXPECT_FALSE(std::filesystem::exists(Path(c.name))) << c.name;
            EXPECT_EQ(boxes.texts(),
                      std::vector<std::string>{"File extension is not valid: " + Path(c.name)});
        }
    }
}

// 65001 pixels on either side is refused for every format. For GIF and BMP, 1000 x 1000 =
// 1,000,000 pixels is refused while 999 x 1000 = 999,000 is written, so their limit lies between
// the two.
TEST_F(ExportTest, OversizedPicturesAreRefusedBeforeAnythingIsWritten) {
    const std::string tooLarge =
        "Canvas resolution is too large. Please edit image options and decrease image "
        "resolution or canvas width/height";
    const std::string useBands = "Large images should be saved as a jpeg or png files";
    struct {
        int32_t w, h;
        const char* name;
        const char* message; // null: written
    } cases[] = {
        {65001, 1, "a.png", tooLarge.c_str()},   {1, 65001, "a.jpg", tooLarge.c_str()},
        {65001, 1, "a.gif", tooLarge.c_str()},   {65001, 1, "a.bmp", tooLarge.c_str()},
        {1000, 1000, "b.gif", useBands.c_str()}, {1000, 1000, "b.bmp", useBands.c_str()},
        {999, 1000, "c.bmp", nullptr},
    };
    for (const auto& c : cases) {
        Resize(c.w, c.h);
        boxes.texts().clear();
        const int result = Export(c.name);
        if (c.message) {
            EXPECT_EQ(result, 1) << c.name;
            EXPECT_EQ(boxes.texts(), std::vector<std::string>{c.message})
                << c.w << "x" << c.h << " " << c.name;
            // The refusal comes before any file, partial or final, reaches the folder.
            EXPECT_TRUE(Files().empty()) << c.name;
        } else {
            EXPECT_EQ(result, 0);
            EXPECT_EQ(ReadBmp(Path(c.name)).w, 999);
        }
    }
}

TEST_F(ExportTest, ExportingLeavesTheFilesBesideThePictureAsTheyAre) {
    // Names like the temporary files of the program, but the user's own.
    std::vector<std::string> names = {"logo.png.tmp-backup", "logo.png.tmp-ABCDEF", "logo.png.tmp-"};
    for (const std::string& name : names)
        std::ofstream(Path(name), std::ios::binary) << "the user's " << name;
    ASSERT_EQ(Export("logo.png"), 0);
    // The second export replaces an existing logo.png, which is the path that could disturb the
    // files beside it.
    ASSERT_EQ(Export("logo.png"), 0); // replacing the first
    EXPECT_EQ(ReadPng(Path("logo.png")).w, 40);
    for (const std::string& name : names)
        EXPECT_EQ(ReadAll(Path(name)), "the user's " + name);
    names.push_back("logo.png");
    std::vector<std::string> files = Files();
    std::sort(names.begin(), names.end());
    std::sort(files.begin(), files.end());
    // The folder holds exactly the three user files plus the picture, so no temporary file is left
    // behind.
    EXPECT_EQ(files, names);
    EXPECT_TRUE(boxes.texts().empty());
}

TEST_F(ExportTest, CancelledJpegDialogWritesNothingAndKeepsTheProfile) {
    WriteProfileInt("Jpeg", "def_qual", 40);
    WriteProfileInt("Jpeg", "def_basel", 0);
    // The slider is moved to 70 before Cancel, so a dialog that stored its values on any exit
    // would show up as a changed profile.
    SetModalHook([](CDialog& d) {
        auto& dlg = static_cast<JpegParams&>(d);
        dlg.m_quality.SetPos(70);
        ::Click(*dlg.GetDlgItem(IDCANCEL));
    });
    // Cancel makes the export fail with 1 and write nothing.
    EXPECT_EQ(Export("a.jpg"), 1);
    EXPECT_TRUE(Files().empty());
    EXPECT_EQ(GetProfileInt("Jpeg", "def_qual", 0), 40);
    EXPECT_EQ(GetProfileInt("Jpeg", "def_basel", 1), 0);
}

// The values chosen in the dialog are the file's, also when the profile
// cannot keep them.
TEST_F(ExportTest, JpegIsWrittenWithTheChosenQualityWhenTheProfileCannotKeepIt) {
    // choose installs a hook that sets the quality slider and the baseline box, then presses OK.
    const auto choose = [](int quality, bool baseline) {
        SetModalHook([=](CDialog& d) {
            auto& dlg = static_cast<JpegParams&>(d);
            dlg.m_quality.SetPos(quality);
            static_cast<CButton*>(dlg.GetDlgItem(IDC_JPEG_BASELINE))
                ->SetCheck(baseline ? BST_CHECKED : BST_UNCHECKED);
            ::Click(*dlg.GetDlgItem(IDOK));
        });
    };
    struct {
        int quality;
        bool baseline;
    } cases[] = {{100, true}, {10, false}};
    for (const auto& c : cases) {
        WriteProfileInt("Jpeg", "def_qual", 55);
        // The profile's baseline starts opposite to the choice, so a file written from the profile
        // would differ from one written with the chosen values.
        WriteProfileInt("Jpeg", "def_basel", c.baseline ? 0 : 1);
        choose(c.quality, c.baseline);
        {
            // With the profile's folder read-only the profile cannot be written, which the next
            // assert confirms before exporting.
            ReadOnlyFolder readOnly(std::filesystem::path(ProfilePath()).parent_path());
            ASSERT_FALSE(WriteProfileInt("Jpeg", "def_qual", 56)) << "the profile keeps nothing";
            ASSERT_EQ(Export("kept.jpg"), 0);
        }
        // The export succeeded, yet the profile still holds 55: the choice was never stored.
        EXPECT_EQ(GetProfileInt("Jpeg", "def_qual", 0), 55);
        // With the folder writable again the same choice is stored; identical bytes prove kept.jpg
        // used the chosen values and not the profile's.
        ASSERT_EQ(Export("chosen.jpg"), 0) << "the same choice, kept";
        EXPECT_EQ(GetProfileInt("Jpeg", "def_qual", 0), c.quality);
        EXPECT_TRUE(ReadAll(Path("kept.jpg")) == ReadAll(Path("chosen.jpg"))) << "quality " << c.quality;
    }
}

TEST_F(ExportTest, JpegDialogShowsAndStoresItsValues) {
    struct {
        int qual, basel; // in the profile before
        int check;       // shown
        int keys;        // presses of the right arrow on the track bar
        const char* label;
        int storedQual, storedBasel;
    } cases[] = {
        {80, 0, BST_UNCHECKED, 1, "Jpeg Quality: 81%", 81, 0},
        {95, 7, BST_CHECKED, 0, "Jpeg Quality: 95%", 95, 1},
        {100, 1, BST_CHECKED, 3, "Jpeg Quality: 100%", 100, 1}, // the range ends at 100
    };
    for (const auto& c : cases) {
        WriteProfileInt("Jpeg", "def_qual", c.qual);
        WriteProfileInt("Jpeg", "def_basel", c.basel);
        JpegParams dlg(&main);
        // The hook runs inside DoModal while dlg is alive, so capturing it by reference is sound
        // here.
        SetModalHook([&](CDialog&) {
            EXPECT_EQ(dlg.GetWindowText(), "Jpeg Parameters");
            EXPECT_EQ(dlg.m_quality.GetRangeMin(), 10);
            EXPECT_EQ(dlg.m_quality.GetRangeMax(), 100);
            EXPECT_EQ(static_cast<CButton*>(dlg.GetDlgItem(IDC_JPEG_BASELINE))->GetCheck(), c.check);
            for (int i = 0; i < c.keys; ++i) {
                Key(dlg.m_quality, Qt::Key_Right);
            }
            EXPECT_EQ(dlg.GetDlgItem(IDC_JPEG_LABEL)->GetWindowText(), c.label);
            ::Click(*dlg.GetDlgItem(IDOK));
        });
        EXPECT_EQ(dlg.DoModal(), IDOK) << c.label;
        // The stored values come from the slider and box at the moment OK is pressed, keys
        // included.
        EXPECT_EQ(GetProfileInt("Jpeg", "def_qual", 0), c.storedQual);
        EXPECT_EQ(GetProfileInt("Jpeg", "def_basel", -1), c.storedBasel);
    }
}
