#include "Decoders.h"
#include "ExportFixture.h"

#include <QProgressBar>

#include <algorithm>

namespace {

// Records what the progress dialog's bar shows each time it is painted
// (from the end of the first band on).
class BarWatch : public QObject {
  public:
    std::vector<int> shown; // the bar's value at each paint, repeats dropped
    std::vector<QString> captions;
    bool eventFilter(QObject* o, QEvent* e) override {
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
    // bands, cut at 7.5 x k rounded (0, 8, 15, 23, 30).
    struct {
        const char* name;
        int32_t bandpixels;
        std::vector<int> shown;
    } cases[] = {
        {"four.png", 400, {25, 50, 75, 100}},
        {"two.png", 1200, {50, 100}}, // 1200 / 1200 = 1: two bands
        {"one.png", 2401, {}},        // 1200 / 2401 rounds to 0: one band, no dialog
        {"four.jpg", 400, {25, 50, 75, 100}},
    };
    for (const auto& c : cases) {
        BarWatch watch;
        qApp->installEventFilter(&watch);
        ExportJob job(Path(c.name));
        job.bandpixels = c.bandpixels;
        EXPECT_EQ(ExportImage(job, &main), 0) << c.name;
        qApp->removeEventFilter(&watch);
        EXPECT_EQ(watch.shown, c.shown) << c.name;
        if (!c.shown.empty()) {
            EXPECT_EQ(watch.captions, std::vector<QString>{"Please Wait..."});
        }
        EXPECT_FALSE(job.prdlg.IsWindowAlive()) << "the dialog goes with the export";
    }
    // The band seams leave no trace.
    const std::vector<uint8_t> one = ReadPng(Path("one.png")).pixels;
    EXPECT_EQ(ReadPng(Path("four.png")).pixels, one);
    EXPECT_EQ(ReadPng(Path("two.png")).pixels, one);
    EXPECT_EQ(ReadJpeg(Path("four.jpg")).h, 30);
    EXPECT_TRUE(reports.reports().empty());
}

TEST_F(ExportTest, AFullSizeBandExport) {
    // 3000 x 3000: 0.9 bands round to 1, so two bands of 1500 rows.
    Resize(3000, 3000);
    BarWatch watch;
    qApp->installEventFilter(&watch);
    ExportJob job(Path("big.png"));
    EXPECT_EQ(ExportImage(job, &main), 0);
    qApp->removeEventFilter(&watch);
    EXPECT_EQ(watch.shown, (std::vector<int>{50, 100}));
    const Decoded d = ReadPng(Path("big.png"));
    ASSERT_EQ(d.w, 3000);
    ASSERT_EQ(d.h, 3000);
    const uint8_t blue[3] = {0, 0, 255}, red[3] = {255, 0, 0};
    EXPECT_TRUE(std::equal(blue, blue + 3, d.At(0, 0)));
    EXPECT_TRUE(std::equal(blue, blue + 3, d.At(2999, 2999)));
    EXPECT_TRUE(std::equal(red, red + 3, d.At(1495, 1495))) << "the square at the centre";
}
