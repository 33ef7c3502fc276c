#pragma once

// A program folder with small data files, an empty profile and the
// application's windows for the start-up and main-window tests.

#include "controls/IresStore.h"
#include "graphics/FtLib.h"
#include "platform/TestApp.h"
#include "scene/FtLib.h"
#include "scene/KxStyleLib.h"
#include "scene/LibFiles.h"
#include "scene/StBase.h"
#include "scene/TemplateFile.h"
#include "support/ProgramFolderFiles.h"
#include "support/TestProfile.h"

#include <gtest/gtest.h>

#include <QSettings>

#include <filesystem>

#include <string>
#include <utility>
#include <vector>

// The images the main window, its menus and its tool windows show.
inline std::vector<std::pair<std::string, std::vector<uint8_t>>> MainWndImages() {
    std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
    for (const char* name :
         {"folder.png", "image_edit.png", "lightbulb.png", "magnifier_2.png", "160.png", "disk_2.png",
          "page.png", "page_refresh.png", "page_save.png", "image_add.png", "printer_2.png", "table_edit.png",
          "shape_square_add.png", "arrow_circle_225.png", "arrow_circle_double_135.png", "tables.png",
          "help.png", "house.png", "application_go.png", "books.png", "cross_circle.png", "shape_handles.png",
          "shape_group.png", "application_view_icons.png", "application_view_tile.png",
          "application_view_gallery.png", "application_form_edit.png", "exclamation_2.png",
          "shape_square_key.png", "shape_square_edit.png", "magnifier_zoom_in.png", "arrow_rotate_anticlockwise.png",
          "color_wheel.png", "chart_organisation.png", "block.png", "document_horizontal_text.png", "cursor24.png",
          "lock.png", "door_out.png", "lightning.png", "shape_move_front.png", "shape_move_back.png",
          "application_view_detail.png", "tick_circle.png", "tick_2.png"})
        files.emplace_back(name, SolidPng(16, 16, 0xFF204060));
    files.emplace_back("vumo.png", SolidPng(90, 34, 0xFF3060A0));
    files.emplace_back("vumo-about.png", SolidPng(800, 600, 0xFFF0F0F0));
    // The window icon, larger than the system's icon size.
    files.emplace_back("152.png", SolidPng(48, 48, 0xFFC03020));
    files.emplace_back("zore.png", SolidPng(130, 115, 0xFF3060A0));
    files.emplace_back("bg2b31.png", SolidPng(640, 480, 0xFFE0E0E0));
    return files;
}


// A template on a fixed canvas with a background colour and no objects.
struct BlankTemplate {
    std::string name;
    int32_t width, height;
    HlsColor bkcolor{0, 0, 240};
};

// Writes a template file of the given templates.
inline bool WriteTemplateFile(const std::string& path, const std::vector<BlankTemplate>& templates) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    return WriteDataFile(path, DataFileKind::Template, [&](CArchive& ar) {
        ar << TemplateFile::kMagic << TemplateFile::kVersion << static_cast<uint32_t>(templates.size());
        for (const BlankTemplate& t : templates) {
            KxSceneHolder s;
            s.name = t.name;
            s.fixed = 1;
            s.width = t.width;
            s.height = t.height;
            s.bkcolor = t.bkcolor;
            s.Write(ar);
        }
        return true;
    });
}

// A program folder holding the interface images, the shapes and icons
// library (one square in each category), an empty shapes project, the font
// library with DejaVu Sans, an empty styles library and one blank template.
class AppFolder {
  public:
    AppFolder() {
        const std::string data = folder_.path() + "/data/";
        EXPECT_TRUE(
            WriteEnvelope(data + "ires.dat", DataFileKind::InterfaceImages, IresContents(MainWndImages())));
        const ShapeCat square{{{Rect(0, 0, 64, 64), {0x4000, 3}}}, 1};
        EXPECT_TRUE(
            WriteEnvelope(data + "outf.dat", DataFileKind::ShapePoints, ShapeLibArchive(square, square)));
        WriteShapesProject(folder_.path(), {});
        EXPECT_TRUE(WriteEnvelope(data + "stdfs.dat", DataFileKind::FontLib,
                                  FontLibArchive({{"DejaVu Sans", FileBytes(kDejaVu + "DejaVuSans.ttf")}})));
        KxStyleLib empty;
        EXPECT_EQ(empty.SaveLib(data + "style.dat"), 1);
        EXPECT_TRUE(WriteTemplateFile(folder_.path() + "/tmpf/free.dat", {{"blank", 800, 600}}));
    }
    const std::string& path() const { return folder_.path(); }
    std::string data(const char* name) const { return folder_.path() + "/data/" + name; }
    // The program file's path inside the folder.
    std::string program() const { return folder_.path() + "/vumo-zore"; }

  private:
    TempProgramFolder folder_;
};
