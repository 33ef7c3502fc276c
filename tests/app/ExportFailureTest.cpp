#include "Decoders.h"
#include "ExportFixture.h"

#include <csignal>
#include <limits>
#include <sys/resource.h>

namespace {

// Writes in this process fail past bytes while it lives (EFBIG, no signal).
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limit = previous_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }

  private:
    rlimit previous_{};
    void (*previousHandler_)(int);
};

} // namespace

TEST_F(ExportTest, AFailedWriteIsReportedAndTheOldFileStays) {
    // A small band export fails when the buffered file is completed; a larger
    // one already in the library, which ends the export. With many bands the
    // encoder thread fails while the next bands are being rendered. An old
    // file stays as it was; without one, no file is left.
    Resize(1000, 900);
    AddStyledShape(250, 200, 500, 0.3f);
    struct {
        int32_t w, h;
        const char* name;
        const char* expression;
        int32_t bandpixels;
    } cases[] = {
        {40, 30, "a.png", "fclose(file)", ExportJob::kBandPixels},
        {40, 30, "a.jpg", "fclose(file)", ExportJob::kBandPixels},
        {1000, 900, "b.jpg", "ExportLarge(scene,mw,imt)", ExportJob::kBandPixels},
        {1000, 900, "c.jpg", "ExportLarge(scene,mw,imt)", 50000},
        {1000, 900, "c.png", "ExportLarge(scene,mw,imt)", 50000},
        {40, 30, "a.gif", "cxi.Save(path,CXIMAGE_FORMAT_GIF)", ExportJob::kBandPixels},
        {40, 30, "a.bmp", "cxi.Save(path,CXIMAGE_FORMAT_BMP)", ExportJob::kBandPixels},
    };
    for (const auto& c : cases)
        for (const bool hadFile : {true, false}) {
            Resize(c.w, c.h);
            if (hadFile) {
                std::ofstream old(Path(c.name), std::ios::binary);
                old << "the old picture";
            }
            ReportRecorder recorder;
            int result;
            {
                FileSizeLimit limit(100);
                result = Export(c.name, c.bandpixels);
            }
            EXPECT_EQ(result, 1) << c.name;
            EXPECT_EQ(recorder.expressions(), std::vector<std::string>{c.expression}) << c.name;
            if (hadFile) {
                EXPECT_EQ(ReadAll(Path(c.name)), "the old picture") << c.name;
                EXPECT_EQ(Files(), std::vector<std::string>{c.name}) << "no partial file left beside it";
                std::filesystem::remove(Path(c.name));
            } else {
                EXPECT_TRUE(Files().empty()) << c.name << ": neither the file nor a partial one";
            }
        }
    EXPECT_TRUE(boxes.texts().empty());
}

TEST_F(ExportTest, AnObjectThatCannotBeRenderedMidExportFailsItAndLeavesNoFile) {
    // With every cache kept, the shape first showing in band 5 renders all of
    // itself at once, and its mask of more than 2^31 pixels is refused: the
    // bands already handed to the encoder are abandoned with the file.
    Resize(50000, 50000);
    auto* big = static_cast<KxShape*>(KxGroup::CreateObj(doc.get(), KXT_SHAPE, 1));
    MakeSquareShape(*big, 100 - 25000, 100 - 25000, 48000);
    const int32_t bandpixels = 50000 * 20; // bands of 20 rows
    for (const char* name : {"a.png", "a.jpg"})
        for (const bool hadFile : {true, false}) {
            if (hadFile) {
                std::ofstream old(Path(name), std::ios::binary);
                old << "the old picture";
            }
            ReportRecorder recorder;
            EXPECT_EQ(Export(name, bandpixels, std::numeric_limits<int64_t>::max()), 1) << name;
            EXPECT_EQ(recorder.expressions(),
                      (std::vector<std::string>{"ai.Init(rclip.Width(),rclip.Height())!=NULL",
                                                "(*it)->Render(gimg,-grect.TopLeft())",
                                                "scene->ExportRender(img,-r1.TopLeft())", "ExportLarge(scene,mw,imt)"}))
                << name;
            if (hadFile) {
                EXPECT_EQ(ReadAll(Path(name)), "the old picture") << name;
                EXPECT_EQ(Files(), std::vector<std::string>{name}) << "no partial file left beside it";
                std::filesystem::remove(Path(name));
            } else {
                EXPECT_TRUE(Files().empty()) << name << ": neither the file nor a partial one";
            }
        }
    EXPECT_TRUE(boxes.texts().empty());
    // The scene keeps no cache of the failed export: a later one draws it all.
    Resize(40, 30);
    doc->objs.pop_back();
    delete big;
    ASSERT_EQ(Export("b.png"), 0);
    EXPECT_EQ(ReadPng(Path("b.png")).pixels, Composed(Reference(), kBlue));
}

TEST_F(ExportTest, AnUnwritableFolderIsRefusedWithItsMessage) {
    { std::ofstream notAFolder(Path("file")); }
    const std::string path = Path("file") + "/a.png";
    ExportJob job(path);
    EXPECT_EQ(ExportImage(job, &main), 1);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"File couldn't be opened for writing: " + path});
    EXPECT_TRUE(reports.reports().empty());
}
