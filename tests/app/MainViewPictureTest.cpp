#include "app/MainViewFixture.h"
#include "graphics/SampleImages.h"
#include "scene/KxBitmap.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kPicture = 0xFF3080C0;

bool FramePixel(QRgb p) {
    return p == 0xFF000000u || p == 0xFFFFFFFFu;
}

// Pictures imported from files onto a blue canvas larger than the view.
class MainViewPictureTest : public MainViewFixture {
  protected:
    void SetUp() override {
        MainViewFixture::SetUp();
        SizeClient(1000, 800);
        scene().fixed = 1;
        scene().width = 2000;
        scene().height = 2000;
        scene().transparent = 0;
        scene().bkcolor = {160, 240, 120};
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override {
        scene().Clear();
        StBase::bitman.FreeBitmaps({}, {});
        MainViewFixture::TearDown();
    }

    // A w x h picture of one colour, imported as the program imports it.
    KxBitmap* Import(int w, int h, const Mat4& mat) {
        const std::string path =
            dir.path().toStdString() + "/" + std::to_string(w) + "x" + std::to_string(h) + ".png";
        sample::WriteFile(path, sample::Png(w, h, std::vector<uint32_t>(size_t(w) * h, kPicture), false));
        std::string key;
        EXPECT_EQ(StBase::bitman.LoadBitmap(path, key), 1);
        auto* b = static_cast<KxBitmap*>(KxGroup::CreateObj(&scene(), KXT_BITMAP, 1));
        b->bmid = key;
        b->name = "P";
        b->mat = mat;
        scene().ClearCache();
        return b;
    }

    QTemporaryDir dir;
};

// The picture's corners placed by mat, with a pixel of margin around them.
CRect CornersRect(int w, int h, const Mat4& mat) {
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (const Vec3 c : {Vec3{-w / 2.0f, -h / 2.0f, 0}, Vec3{w / 2.0f, -h / 2.0f, 0},
                         Vec3{w / 2.0f, h / 2.0f, 0}, Vec3{-w / 2.0f, h / 2.0f, 0}}) {
        const Vec3 p = MatTransformPoint(mat, c);
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    return CRect(int(std::floor(x0)) - 1, int(std::floor(y0)) - 1, int(std::ceil(x1)) + 1,
                 int(std::ceil(y1)) + 1);
}

} // namespace

// The dashed frame of a selected picture and the place where a click takes
// it are the picture's corners with a pixel around them, whatever padding
// the picture cache gave it, at any size, scale and turn.
TEST_F(MainViewPictureTest, FrameAndClicksFollowThePicturesCorners) {
    const float turn = 3.14159265f / 6;
    const struct Case {
        const char* name;
        int w, h;
        Mat4 mat;
    } cases[] = {
        {"200 x 150", 200, 150, MatIdentity()},
        {"640 x 480 at half size", 640, 480, MatScale(0.5f)},
        {"90 x 30 turned a quarter", 90, 30, MatRotateZ(3.14159265f / 2)},
        {"200 x 150 enlarged and turned", 200, 150, MatScale(1.5f) * MatRotateZ(turn)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene().Clear();
        KxBitmap* b = Import(c.w, c.h, c.mat);
        Repaint();
        const CRect frame = CornersRect(c.w, c.h, c.mat);
        const int mid = (frame.left + frame.right) / 2;

        // A click just outside the frame, above and below, takes nothing;
        // on its edge, the picture.
        for (const int y : {frame.top - 1, frame.bottom}) {
            Click(ViewPt(mid, y));
            EXPECT_EQ(Selected(), "") << y;
        }
        Click(ViewPt(mid, frame.bottom - 1));
        EXPECT_EQ(Selected(), "P");
        EXPECT_EQ(b->GetRect(1), frame);
        Click(ViewPt(mid, frame.top));
        EXPECT_EQ(Selected(), "P") << "a click on the selection keeps it";

        // The dashes lie on the frame's top and bottom rows, none beyond.
        Repaint();
        int dashes = 0;
        for (int x = frame.left; x < frame.right; ++x)
            for (const int y : {frame.top, frame.bottom - 1})
                dashes += FramePixel(At(view(), ViewPt(x, y).x, ViewPt(x, y).y));
        EXPECT_EQ(dashes, 2 * frame.Width())
            << "frame " << frame.left << "," << frame.top << " " << frame.Width() << "x" << frame.Height();
        for (const int y : {frame.top - 1, frame.bottom})
            EXPECT_FALSE(FramePixel(At(view(), ViewPt(mid, y).x, ViewPt(mid, y).y)))
                << "no dash outside, at " << y;
    }
}
