// A save that fails once its file is open leaves the old file as it was and
// says why.

#include "SceneFixture.h"
#include "graphics/GradPreset.h"
#include "scene/KxScene.h"
#include "scene/KxStyleLib.h"
#include "support/FileSizeLimit.h"
#include "support/MessageBoxRecorder.h"
#include "support/ProgramFolderFiles.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Reads the file in binary mode, so the comparison with the old file is byte for byte.
std::vector<char> Bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each writer saves n items of its kind to a path.
int SaveProject(const std::string& path, int n) {
    // The shapes differ in place, size and name by their index, so files of different counts
    // differ in size. The return value is doc.Write's result, which the test expects to be 1 when
    // the save succeeds and 0 when it fails.
    KxScene doc;
    for (int i = 0; i < n; ++i) {
        auto* s = static_cast<KxShape*>(KxGroup::CreateObj(&doc, KXT_SHAPE, 1));
        MakeSquareShape(*s, float(i * 7), float(i * 3), float(10 + i));
        s->name = "Shape " + std::to_string(i * 7919);
    }
    return doc.Write(path);
}

int SaveStyleLib(const std::string& path, int n) {
    KxStyleLib lib;
    for (int i = 0; i < n; ++i) {
        auto* s = static_cast<KxShape*>(KxGroup::CreateObj(&lib, KXT_SHAPE, 1));
        MakeSquareShape(*s, 0, 0, 40);
        s->name = "Style " + std::to_string(i * 7919);
    }
    return lib.SaveLib(path);
}

// Each preset holds three gradient stops, at 0, 0.37 and 1, whose colours depend on the index.
int SavePresets(const std::string& path, int n) {
    GradPresetList list;
    for (int i = 0; i < n; ++i) {
        auto p = std::make_unique<GradPreset>();
        p->name = "Preset " + std::to_string(i * 7919);
        AddGradientStop(p->gd, 0, 1, {float(i), 120, 240});
        AddGradientStop(p->gd, 0.37f, 0.5f, {float(i * 3 % 360), 200, 60});
        AddGradientStop(p->gd, 1, 0, {float(i * 7 % 360), 100, 200});
        list.push_back(std::move(p));
    }
    return SaveGradPresets(path, list);
}

class FailedSaveTest : public SceneTest {};

TEST_F(FailedSaveTest, TheOldFileSurvivesByteForByte) {
    const struct {
        const char* file;
        std::function<int(const std::string&, int)> save;
        const char* failText;
    } writers[] = {
        {"logo.vumo", SaveProject, "File could not be saved: "},
        {"style.dat", SaveStyleLib, "File could not be saved: "},
        {"gset.dat", SavePresets, "Gradient presets file could not be saved: "},
    };
    for (const auto& w : writers) {
        // Each writer gets a fresh temporary folder, so the file count below sees only that
        // writer's files.
        TempProgramFolder dir;
        const fs::path path = fs::path(dir.path()) / w.file, probe = fs::path(dir.path()) / "probe";
        // The two-item save writes the old file that every failed save must leave intact.
        ASSERT_EQ(w.save(path.string(), 2), 1) << w.file;
        const std::vector<char> old = Bytes(path);
        // A 60-item probe save measures how many bytes the real 60-item save needs. Because of
        // that, a limit of size − 1 refuses exactly the last byte. The probe is removed before the
        // limited saves.
        ASSERT_EQ(w.save(probe.string(), 60), 1) << w.file;
        const rlim_t size = fs::file_size(probe);
        fs::remove(probe);
        // Refused at the first byte, and at the last one.
        for (const rlim_t limit : {rlim_t{1}, size - 1}) {
            SCOPED_TRACE(std::string(w.file) + " limited to " + std::to_string(limit));
            MessageBoxRecorder boxes;
            {
                // The limit holds only inside this block, so it is lifted before the file is
                // checked.
                FileSizeLimit limited(limit);
                ASSERT_TRUE(limited.ok());
                EXPECT_EQ(w.save(path.string(), 60), 0);
            }
            EXPECT_EQ(Bytes(path), old);
            // The message is the writer's fail text, then the path, a newline and the text for
            // EFBIG, the error a write past the process's file size limit gets.
            EXPECT_EQ(boxes.texts(),
                      std::vector<std::string>{w.failText + path.string() + "\n" + std::strerror(EFBIG)});
            EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 3)
                << "the file, data and fonts: no partial file is left";
        }
    }
}

} // namespace
