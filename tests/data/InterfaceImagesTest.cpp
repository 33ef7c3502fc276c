// The interface image store the build generates into the program folder.

#include "graphics/ImageImport.h"
#include "graphics/PlainPng.h"
#include "graphics/ResManager.h"
#include "graphics/SImage.h"
#include "platform/core/CxImage.h"
#include "support/ReportRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace {

struct Expected {
    const char* name;
    int32_t w;
    int32_t h;
};

// Every image the interface asks for, at the size its place needs: 16 x 16
// icons for menus, buttons and window titles, the logo links of the main
// window (90 x 34) and the template library (130 x 115), the window icon
// (32 x 32), the template cell background (resampled down to the cells) and
// the about picture.
constexpr Expected kImages[] = {
    {"door_out.png", 16, 16},
    {"tick_circle.png", 16, 16},
    {"image_add.png", 16, 16},
    {"application_view_gallery.png", 16, 16},
    {"table_edit.png", 16, 16},
    {"shape_square_add.png", 16, 16},
    {"shape_handles.png", 16, 16},
    {"shape_group.png", 16, 16},
    {"page_refresh.png", 16, 16},
    {"page.png", 16, 16},
    {"cross_circle.png", 16, 16},
    {"books.png", 16, 16},
    {"bg2b31.png", 640, 480},
    {"160.png", 16, 16},
    {"zore.png", 130, 115},
    {"vumo.png", 90, 34},
    {"152.png", 32, 32},
    {"vumo-about.png", 800, 600},
    {"tick_2.png", 16, 16},
    {"tables.png", 16, 16},
    {"shape_square_key.png", 16, 16},
    {"shape_square_edit.png", 16, 16},
    {"shape_move_front.png", 16, 16},
    {"shape_move_back.png", 16, 16},
    {"printer_2.png", 16, 16},
    {"page_save.png", 16, 16},
    {"magnifier_zoom_in.png", 16, 16},
    {"magnifier_2.png", 16, 16},
    {"lock.png", 16, 16},
    {"lightning.png", 16, 16},
    {"lightbulb.png", 16, 16},
    {"image_edit.png", 16, 16},
    {"house.png", 16, 16},
    {"help.png", 16, 16},
    {"folder.png", 16, 16},
    {"exclamation_2.png", 16, 16},
    {"document_horizontal_text.png", 16, 16},
    {"disk_2.png", 16, 16},
    {"cursor24.png", 16, 16},
    {"color_wheel.png", 16, 16},
    {"chart_organisation.png", 16, 16},
    {"block.png", 16, 16},
    {"arrow_rotate_anticlockwise.png", 16, 16},
    {"arrow_circle_double_135.png", 16, 16},
    {"arrow_circle_225.png", 16, 16},
    {"application_view_tile.png", 16, 16},
    {"application_view_icons.png", 16, 16},
    {"application_view_detail.png", 16, 16},
    {"application_go.png", 16, 16},
    {"application_form_edit.png", 16, 16},
};

// Pictures drawn as a whole window or cell background: the window copy
// ignores alpha, so every pixel must be opaque.
bool IsBackground(const std::string& name) {
    return name == "bg2b31.png" || name == "vumo-about.png";
}

class InterfaceImages : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        store = new ResManager;
        // A missing or damaged store ends the program here.
        ASSERT_EQ(store->Load(VZ_PROGRAM_DIR), 1);
    }
    static void TearDownTestSuite() {
        delete store;
        store = nullptr;
    }
    static ResManager* store;
};

ResManager* InterfaceImages::store = nullptr;

TEST_F(InterfaceImages, EveryNameDecodesAtItsSize) {
    ReportRecorder reports;
    for (const Expected& e : kImages) {
        SCOPED_TRACE(e.name);
        SImage image;
        ASSERT_EQ(store->GetImage(e.name, image), 1);
        EXPECT_EQ(image.w, e.w);
        EXPECT_EQ(image.h, e.h);
    }
    EXPECT_TRUE(reports.reports().empty());
}

TEST_F(InterfaceImages, EveryImageIsPlainAndReadsAsTheImageLibraryReadsIt) {
    for (const Expected& e : kImages) {
        SCOPED_TRACE(e.name);
        const uint8_t* data = nullptr;
        const uint32_t size = store->Find(e.name, data);
        CxImage plain, library;
        ASSERT_TRUE(ReadPlainPng(data, size, plain, kMaxImportPixels));
        ASSERT_TRUE(ImportImage(data, size, library));
        SImage a, b;
        ASSERT_EQ(a.CreateFromCxi(plain), 1);
        ASSERT_EQ(b.CreateFromCxi(library), 1);
        ASSERT_EQ(a.w, b.w);
        ASSERT_EQ(a.h, b.h);
        EXPECT_TRUE(std::equal(a.buf, a.buf + size_t(a.w) * size_t(a.h), b.buf));
    }
}

TEST_F(InterfaceImages, NamesAreLookedUpExactly) {
    // The interface asks with the ".png" ending, in lower case.
    const uint8_t* data = nullptr;
    EXPECT_GT(store->Find("folder.png", data), 0u);
    EXPECT_EQ(store->Find("folder", data), 0u);
    EXPECT_EQ(store->Find("Folder.png", data), 0u);
}

TEST_F(InterfaceImages, ImagesHaveVisibleShadedContent) {
    for (const Expected& e : kImages) {
        SCOPED_TRACE(e.name);
        SImage image;
        ASSERT_EQ(store->GetImage(e.name, image), 1);
        const int32_t n = image.w * image.h;
        int32_t opaque = 0, faint = 0;
        std::set<uint32_t> colours;
        for (int32_t i = 0; i < n; ++i) {
            const uint32_t p = image.buf[i], a = p >> 24;
            opaque += a == 255;
            faint += a < 32;
            if (a == 255) colours.insert(p);
        }
        // Shapes with a body, drawn in graded colours, not a flat blot.
        EXPECT_GE(opaque * 20, n) << "less than a twentieth is opaque";
        EXPECT_GE(colours.size(), 8u);
        if (IsBackground(e.name)) {
            EXPECT_EQ(opaque, n);
        } else {
            // Icons and logos stand on what is behind them (soft shadows
            // may reach the corners).
            EXPECT_LT(image.buf[0] >> 24, 64u) << "top-left corner";
            EXPECT_GT(faint, 0);
        }
    }
}

TEST_F(InterfaceImages, AboutPictureLeavesTheVersionLineReadable) {
    // The program writes the version in black into (300, 310)-(650, 330).
    SImage about;
    ASSERT_EQ(store->GetImage("vumo-about.png", about), 1);
    ASSERT_EQ(about.w, 800);
    for (int32_t y = 310; y < 330; ++y)
        for (int32_t x = 300; x < 650; ++x) {
            const uint32_t p = about.buf[y * about.w + x];
            const uint32_t luma = (((p >> 16) & 255) * 3 + ((p >> 8) & 255) * 6 + (p & 255)) / 10;
            ASSERT_GE(luma, 200u) << "at " << x << ", " << y;
        }
}

TEST(InterfaceImageLicences, TheIconFontsLicenceShipsBesideTheData) {
    std::ifstream f(std::string(VZ_PROGRAM_DIR) + "/data/licences/fonts-font-awesome.txt");
    ASSERT_TRUE(f.good());
    const std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("Open Font License"), std::string::npos);
}

} // namespace
