#pragma once

#include "app/ExportJob.h"
#include "graphics/SImage.h"
#include "platform/TestApp.h"
#include "platform/ui/CDialog.h"
#include "scene/KxScene.h"
#include "scene/SceneFixture.h"
#include "scene/StBase.h"
#include "support/MessageBoxRecorder.h"
#include "support/ReportRecorder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

// The document of an export test: a fixed blue canvas of 40 x 30 pixels at
// 72 dpi with a red square of side 10 whose top-left is at (10, 5) in the
// picture; a plain main window; message boxes and failure reports recorded; a
// folder of its own for the files. The "Jpeg Parameters" dialog is answered
// with OK unless a test sets another hook.
class ExportTest : public SceneTest {
  protected:
    static constexpr uint32_t kBlue = 0x0000FF; // HLS 160, 240, 120

    void SetUp() override {
        TestApp();
        doc = std::make_unique<KxScene>();
        StBase::gscene = doc.get();
        doc->fixed = 1;
        doc->bkcolor = {160, 240, 120};
        Resize(40, 30);
        auto* s = static_cast<KxShape*>(KxGroup::CreateObj(doc.get(), KXT_SHAPE, 1));
        MakeSquareShape(*s, -10, -10, 10);
        ASSERT_TRUE(main.Create("", "main", WS_OVERLAPPED, CRect(0, 0, 200, 100), nullptr, 0));
        std::string pattern = (std::filesystem::temp_directory_path() / "vz-export-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        SetModalHook([](CDialog& d) { d.EndDialog(IDOK); });
    }
    void TearDown() override {
        SetModalHook(nullptr);
        main.DestroyWindow();
        StBase::gscene = nullptr;
        std::filesystem::remove_all(dir);
    }

    void Resize(int32_t w, int32_t h) {
        doc->width = w;
        doc->height = h;
    }
    std::string Path(const std::string& name) const { return (dir / name).string(); }

    // A shape of side s at (x, y) of the picture, turned by angle, with every
    // style on and a blur of 1.
    KxShape* AddStyledShape(float x, float y, float s, float angle) {
        auto* shape = static_cast<KxShape*>(KxGroup::CreateObj(doc.get(), KXT_SHAPE, 1));
        MakeSquareShape(*shape, x - static_cast<float>(doc->width) / 2, y - static_cast<float>(doc->height) / 2, s);
        shape->mat = MatRotateZ(angle) * shape->mat;
        shape->gradient.fill = 1;
        shape->glitter.enable = 1;
        shape->reflect.enable = 1;
        shape->reflect.size = 0.4f;
        shape->emboss.enable = 1;
        shape->outshad.enable = 1;
        shape->inshad.enable = 1;
        shape->outglow.enable = 1;
        shape->inglow.enable = 1;
        shape->stroke.enable = 1;
        shape->blur = 1;
        return shape;
    }

    // Exports to name in the test folder, in bands of about bandpixels
    // whether the caches are kept or not; answers ExportImage's result.
    int Export(const std::string& name, int32_t bandpixels = ExportJob::kBandPixels,
               int64_t keepbytes = ExportJob::kKeepBytes) {
        ExportJob job(Path(name));
        job.bandpixels = job.keptbandpixels = bandpixels;
        job.keepbytes = keepbytes;
        return ExportImage(job, &main);
    }

    // The picture as the scene draws it, premultiplied.
    SImage Reference() {
        const CRect r = doc->GetExportRect(1);
        SImage img;
        img.Create(r.Width(), r.Height());
        doc->ExportRender(img, -r.TopLeft(), 1);
        return img;
    }

    // The files in the test folder.
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir))
            names.push_back(e.path().filename().string());
        return names;
    }
    static std::string ReadAll(const std::string& path) {
        std::ifstream f(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(f), {}};
    }

    std::unique_ptr<KxScene> doc;
    Wnd main;
    std::filesystem::path dir;
    MessageBoxRecorder boxes;
    ReportRecorder reports;
};
