#include "Decoders.h"
#include "ExportFixture.h"

#include <QProgressBar>

#include <algorithm>

namespace {

// Records what the progress dialog's bar shows each time it is painted
// (from the end of the first band on), and how often the dialog shows.
class BarWatch : public QObject {
  public:
    std::vector<int> shown; // the bar's value at each paint, repeats dropped
    std::vector<QString> captions;
    int dialogs = 0; // progress dialogs shown
    bool eventFilter(QObject* o, QEvent* e) override {
        auto* w = qobject_cast<QWidget*>(o);
        if (w && w->isWindow() && e->type() == QEvent::Show && w->windowTitle() == "Please Wait...") ++dialogs;
        auto* bar = qobject_cast<QProgressBar*>(o);
        if (bar && e->type() == QEvent::Paint) {
            if (shown.empty() || shown.back() != bar->value()) shown.push_back(bar->value());
            const QString caption = bar->window()->windowTitle();
            if (captions.empty() || captions.back() != caption) captions.push_back(caption);
        }
        return false;
    }
};

} // namespace

TEST_F(ExportTest, LargePicturesAreWrittenInBandsWithTheProgressDialog) {
    // The 40 x 30 picture with bands of a given size: 1200 / 400 gives 3 + 1
    // bands, cut at 7.5 x k rounded (0, 8, 15, 23, 30). The band size with
    // the caches kept cuts the picture only when they are, and never brings
    // the dialog: that shows only for several plain bands.
    struct {
        const char* name;
        int32_t bandpixels, keptbandpixels;
        int64_t keepbytes;
        std::vector<int> shown;
    } cases[] = {
        {"four.png", 400, 400, ExportJob::kKeepBytes, {25, 50, 75, 100}},
        {"two.png", 1200, 1200, ExportJob::kKeepBytes, {50, 100}}, // 1200 / 1200 = 1: two bands
        {"one.png", 2401, 2401, ExportJob::kKeepBytes, {}}, // 1200 / 2401 rounds to 0: one band, no dialog
        {"four.jpg", 400, 400, ExportJob::kKeepBytes, {25, 50, 75, 100}},
        {"kept.png", 2401, 400, ExportJob::kKeepBytes, {}},
        {"unkept.png", 2401, 400, 0, {}},
    };
    for (const auto& c : cases) {
        BarWatch watch;
        qApp->installEventFilter(&watch);
        ExportJob job(Path(c.name));
        job.bandpixels = c.bandpixels;
        job.keptbandpixels = c.keptbandpixels;
        job.keepbytes = c.keepbytes;
        EXPECT_EQ(ExportImage(job, &main), 0) << c.name;
        qApp->removeEventFilter(&watch);
        EXPECT_EQ(watch.shown, c.shown) << c.name;
        EXPECT_EQ(watch.dialogs, c.shown.empty() ? 0 : 1) << c.name << ": a dialog only for several bands";
        if (!c.shown.empty()) {
            EXPECT_EQ(watch.captions, std::vector<QString>{"Please Wait..."});
        }
        EXPECT_FALSE(job.prdlg.IsWindowAlive()) << "the dialog goes with the export";
    }
    // The band seams leave no trace.
    const std::vector<uint8_t> one = ReadPng(Path("one.png")).pixels;
    EXPECT_EQ(ReadPng(Path("four.png")).pixels, one);
    EXPECT_EQ(ReadPng(Path("two.png")).pixels, one);
    EXPECT_EQ(ReadPng(Path("kept.png")).pixels, one);
    EXPECT_EQ(ReadPng(Path("unkept.png")).pixels, one);
    EXPECT_EQ(ReadJpeg(Path("four.jpg")).h, 30);
    EXPECT_TRUE(reports.reports().empty());
}

TEST_F(ExportTest, AFullSizeBandExport) {
    // 3000 x 3000 at the default band sizes. Each band rendering its part:
    // 0.9 bands round to 1, so two bands of 1500 rows. With the caches kept,
    // 9 + 1 bands of 300 rows.
    Resize(3000, 3000);
    struct {
        int64_t keepbytes;
        std::vector<int> shown;
    } cases[] = {
        {0, {50, 100}},
        {ExportJob::kKeepBytes, {10, 20, 30, 40, 50, 60, 70, 80, 90, 100}},
    };
    for (const auto& c : cases) {
        BarWatch watch;
        qApp->installEventFilter(&watch);
        ExportJob job(Path("big.png"));
        job.keepbytes = c.keepbytes;
        EXPECT_EQ(ExportImage(job, &main), 0);
        qApp->removeEventFilter(&watch);
        EXPECT_EQ(watch.shown, c.shown);
        const Decoded d = ReadPng(Path("big.png"));
        ASSERT_EQ(d.w, 3000);
        ASSERT_EQ(d.h, 3000);
        const uint8_t blue[3] = {0, 0, 255}, red[3] = {255, 0, 0};
        EXPECT_TRUE(std::equal(blue, blue + 3, d.At(0, 0)));
        EXPECT_TRUE(std::equal(blue, blue + 3, d.At(2999, 2999)));
        EXPECT_TRUE(std::equal(red, red + 3, d.At(1495, 1495))) << "the square at the centre";
    }
}

TEST_F(ExportTest, BandsCuttingThroughStyledObjectsChangeNoByte) {
    // Styled shapes, a clipping mask and a knockout on a 160 x 120 canvas:
    // 3 to 18 bands cut through shadows, glows, reflections and gradients
    // (linear and radial fills, a gradient stroke) of turned shapes and a
    // group with a clipping mask and a reflection of its own. The objects'
    // caches kept across the bands or each band rendering its part: the same
    // bytes.
    Resize(160, 120);
    AddStyledShape(20, 15, 60, 0.3f);
    AddStyledShape(50, 45, 40, 0.1f)->blend = 2;
    AddStyledShape(100, 30, 40, 0.5f);
    AddStyledShape(110, 50, 30, 0)->blend = 1;
    AddStyledShape(70, 40, 50, -0.2f);
    KxShape* radial = AddStyledShape(125, 90, 35, 1.3f);
    radial->gradient.fill = 2;
    radial->stroke.fill = 1;
    radial->stroke.size = 4;
    auto* group = static_cast<KxGroup*>(KxGroup::CreateObj(doc.get(), KXT_GROUP, 0));
    group->objs = {AddStyledShape(30, 80, 30, 0.6f), AddStyledShape(40, 90, 30, 0.2f)};
    group->objs[1]->blend = 2;
    group->reflect.enable = 1;
    group->reflect.size = 0.5f;
    doc->objs.resize(doc->objs.size() - 2);
    doc->objs.push_back(group);
    for (const char* ext : {".png", ".jpg"}) {
        ASSERT_EQ(Export(std::string("one") + ext), 0);
        const std::string one = ReadAll(Path(std::string("one") + ext));
        for (const int32_t bandpixels : {ExportJob::kBandPixels, 9600, 6400, 2400, 1500, 1100})
            for (const int64_t keepbytes : {ExportJob::kKeepBytes, int64_t(0)}) {
                if (bandpixels == ExportJob::kBandPixels && keepbytes != 0) continue;
                const std::string name = std::to_string(bandpixels) + "-" + std::to_string(keepbytes) + ext;
                ASSERT_EQ(Export(name, bandpixels, keepbytes), 0) << name;
                EXPECT_TRUE(ReadAll(Path(name)) == one) << name;
            }
    }
    // The picture is the scene's whole render composed over the canvas colour.
    SImage reference = Reference();
    const Decoded d = ReadPng(Path("1100-0.png"));
    ASSERT_EQ(d.channels, 3);
    for (int32_t y = 0; y < reference.h; ++y) {
        const uint8_t* row = reference.ExportRow(y, 1, kBlue);
        ASSERT_TRUE(std::equal(row, row + 3 * reference.w, d.At(0, y))) << "row " << y;
    }
    EXPECT_TRUE(reports.reports().empty());
}

TEST_F(ExportTest, TheDocumentComposesItsObjectsLikeAGroup) {
    // The same objects at the top level and inside one plain group give the
    // same picture: a clipping mask clears what lies outside it, a knockout
    // and an intersection change only what is under them.
    Resize(120, 90);
    doc->transparent = 1;
    doc->Clear();
    AddStyledShape(10, 10, 50, 0.2f);
    AddStyledShape(70, 20, 30, 0);
    AddStyledShape(30, 20, 55, 0.4f)->blend = 2;
    AddStyledShape(50, 40, 30, 0)->blend = 1;
    AddStyledShape(40, 50, 30, 0.3f)->blend = 3;
    AddStyledShape(80, 60, 25, 0)->blend = 4;
    ASSERT_EQ(Export("top.png"), 0);
    auto* group = static_cast<KxGroup*>(KxGroup::CreateObj(doc.get(), KXT_GROUP, 0));
    group->objs = doc->objs;
    doc->objs = {group};
    ASSERT_EQ(Export("grouped.png"), 0);
    const Decoded top = ReadPng(Path("top.png")), grouped = ReadPng(Path("grouped.png"));
    ASSERT_EQ(top.w, 120);
    EXPECT_EQ(top.pixels, grouped.pixels);
    EXPECT_TRUE(std::any_of(top.pixels.begin(), top.pixels.end(), [](uint8_t b) { return b != 0; }));
}

TEST_F(ExportTest, AMillionPixelPictureShowsNoProgressDialog) {
    // 2000 x 2000 is one plain band: no dialog, whatever the kept caches do.
    Resize(2000, 2000);
    AddStyledShape(1000, 1000, 1500, 0.3f);
    BarWatch watch;
    qApp->installEventFilter(&watch);
    ExportJob job(Path("large.png"));
    EXPECT_EQ(ExportImage(job, &main), 0);
    qApp->removeEventFilter(&watch);
    EXPECT_EQ(watch.dialogs, 0);
    EXPECT_EQ(ReadPng(Path("large.png")).w, 2000);
}
