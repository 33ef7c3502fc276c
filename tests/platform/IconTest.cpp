/*
 * Checks that CreateIconFromImageFile scales decoded image bytes to the asked size while keeping
 * alpha. It also checks that the call returns null for missing or unreadable bytes and for a zero
 * or negative size.
 */
#include "TestApp.h"
#include "controls/IresStore.h"
#include "platform/ui/Icon.h"

#include <gtest/gtest.h>

#include <QImage>

#include <vector>

namespace {

TEST(IconTest, ScalesTheImageToTheAskedSizeAndKeepsItsTransparency) {
    TestApp();
    const std::vector<uint8_t> png = SolidPng(48, 48, 0x80204060);
    HICON icon = CreateIconFromImageFile(png.data(), png.size(), 32, 32);
    ASSERT_NE(icon, nullptr);
    // Exactly one size, the one asked for, not the 48 by 48 source.
    ASSERT_EQ(icon->icon.availableSizes(), QList<QSize>{QSize(32, 32)});
    const QImage shown = icon->icon.pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(qAlpha(shown.pixel(16, 16)), 0x80);
    // A border pixel is checked as well as the centre, so an edge that faded while scaling would
    // show.
    EXPECT_EQ(qAlpha(shown.pixel(0, 31)), 0x80);
    DestroyIcon(icon);
}

TEST(IconTest, NoIconFromUnreadableBytesOrAnEmptySize) {
    TestApp();
    const std::vector<uint8_t> png = SolidPng(16, 16, 0xFF204060);
    // The first 20 bytes of a valid file.
    const std::vector<uint8_t> cut(png.begin(), png.begin() + 20);
    const std::vector<uint8_t> text = {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'};
    struct Case {
        const char* what;
        const std::vector<uint8_t>* bytes;
        int cx, cy;
    } const cases[] = {
        {"no bytes", nullptr, 32, 32},
        {"a cut-off file", &cut, 32, 32},
        {"text", &text, 32, 32},
        {"no width", &png, 0, 32},
        {"a negative height", &png, 32, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CreateIconFromImageFile(c.bytes ? c.bytes->data() : nullptr, c.bytes ? c.bytes->size() : 0,
                                          c.cx, c.cy),
                  nullptr);
    }
}

} // namespace
