#include "Decoders.h"
#include "ExportFixture.h"
#include "support/FileSizeLimit.h"

#include <cerrno>
#include <cstring>
#include <limits>
#include <unistd.h>

TEST_F(ExportTest, AFailedWriteIsToldWithItsReasonAndTheOldFileStays) {
    // A small band export fails when the buffered file is completed; a larger
    // one already in the library, which ends the export. With many bands the
    // encoder thread fails while the next bands are being rendered. GIF and
    // BMP fail writing their bytes. Each is told in a message with the
    // system's reason, not as a program fault. An old file stays as it was;
    // without one, no file is left.
    Resize(1000, 900);
    AddStyledShape(250, 200, 500, 0.3f);
    struct {
        int32_t w, h;
        const char* name;
        int32_t bandpixels;
    } cases[] = {
        {40, 30, "a.png", ExportJob::kBandPixels},
        {40, 30, "a.jpg", ExportJob::kBandPixels},
        {1000, 900, "b.jpg", ExportJob::kBandPixels},
        {1000, 900, "c.jpg", 50000},
        {1000, 900, "c.png", 50000},
        {40, 30, "a.gif", ExportJob::kBandPixels},
        {40, 30, "a.bmp", ExportJob::kBandPixels},
    };
    for (const auto& c : cases)
        for (const bool hadFile : {true, false}) {
            Resize(c.w, c.h);
            if (hadFile) {
                std::ofstream old(Path(c.name), std::ios::binary);
                old << "the old picture";
            }
            MessageBoxRecorder told;
            ReportRecorder recorder;
            int result;
            {
                FileSizeLimit limit(100);
                result = Export(c.name, c.bandpixels);
            }
            EXPECT_EQ(result, 1) << c.name;
            EXPECT_EQ(told.texts(), std::vector<std::string>{"File couldn't be written: " + Path(c.name) +
                                                             "\nFile too large"})
                << c.name;
            EXPECT_TRUE(recorder.reports().empty()) << c.name;
            if (hadFile) {
                EXPECT_EQ(ReadAll(Path(c.name)), "the old picture") << c.name;
                EXPECT_EQ(Files(), std::vector<std::string>{c.name}) << "no partial file left beside it";
                std::filesystem::remove(Path(c.name));
            } else {
                EXPECT_TRUE(Files().empty()) << c.name << ": neither the file nor a partial one";
            }
        }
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

TEST_F(ExportTest, AnUnwritablePlaceIsRefusedWithItsReasonBeforeAnythingIsDone) {
    { std::ofstream notAFolder(Path("file")); }
    std::filesystem::create_directory(Path("locked"));
    std::filesystem::permissions(Path("locked"),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    const struct {
        const char* folder;
        int err;
    } places[] = {{"file", ENOTDIR}, {"missing", ENOENT}, {"locked", EACCES}};
    for (const auto& place : places) {
        if (place.err == EACCES && geteuid() == 0) continue; // permissions do not hold for root
        for (const char* name : {"a.png", "a.jpg", "a.gif", "a.bmp"}) {
            const std::string path = Path(place.folder) + "/" + name;
            MessageBoxRecorder told;
            ReportRecorder recorder;
            ExportJob job(path);
            EXPECT_EQ(ExportImage(job, &main), 1) << path;
            EXPECT_EQ(told.texts(), std::vector<std::string>{"File couldn't be opened for writing: " + path +
                                                             "\n" + std::strerror(place.err)});
            EXPECT_TRUE(recorder.reports().empty()) << path;
        }
    }
    std::filesystem::permissions(Path("locked"), std::filesystem::perms::owner_all);
    EXPECT_EQ(std::filesystem::directory_iterator(Path("locked")), std::filesystem::directory_iterator());
}
