#include "graphics/ImageImport.h"
#include "graphics/ImageFormat.h"
#include "platform/core/CxImage.h"

#include "SampleImages.h"

#include <Magick++.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

const std::vector<uint32_t> kColours6 = {
    0xFFFF0000, 0xFF00FF00, 0xFF0000FF, // top row: red, green, blue
    0xFFFFFFFF, 0xFF000000, 0xFF336699, // bottom row
};

// Pixel (x, y) of cx counted from the top, as 0xAARRGGBB.
uint32_t TopDown(const CxImage& cx, int x, int y) {
    const RGBQUAD q = cx.GetPixelColor(x, cx.GetHeight() - 1 - y);
    return uint32_t(q.rgbReserved) << 24 | uint32_t(q.rgbRed) << 16 | uint32_t(q.rgbGreen) << 8 | q.rgbBlue;
}

bool Near(uint32_t a, uint32_t b, int tolerance) {
    for (int s = 0; s < 32; s += 8) {
        const int d = int((a >> s) & 0xFF) - int((b >> s) & 0xFF);
        if (d > tolerance || d < -tolerance) return false;
    }
    return true;
}

// A 3x2 picture in a lossless format.
struct ExactCase {
    const char* name;
    sample::Bytes bytes;
    bool alpha;
    std::vector<uint32_t> expected; // top row first, 0xAARRGGBB
};

TEST(ImageImport, LosslessFormatsKeepEveryPixelAndTheAlphaPlaneRule) {
    const std::vector<uint32_t> alpha6 = {0x80FF0000, 0x0000FF00, 0xFF0000FF,
                                          0x40FFFFFF, 0xFF000000, 0x01336699};
    const std::vector<uint32_t> palette = {0xFF102030, 0xFFFFFF00, 0xFF00FFFF, 0xFF808080};
    const std::vector<uint8_t> indices = {0, 1, 2, 3, 2, 1};
    const std::vector<uint32_t> gifOpaque = {0xFF102030, 0xFFFFFF00, 0xFF00FFFF,
                                             0xFF808080, 0xFF00FFFF, 0xFFFFFF00};
    const std::vector<uint32_t> gifClear = {0xFF102030, 0xFFFFFF00, 0, 0xFF808080, 0, 0xFFFFFF00};
    const ExactCase cases[] = {
        {"png rgb", sample::Png(3, 2, kColours6, false), false, kColours6},
        {"png rgba", sample::Png(3, 2, alpha6, true), true, alpha6},
        {"bmp 24-bit", sample::Bmp(3, 2, kColours6), false, kColours6},
        {"gif with transparent index 2", sample::Gif(3, 2, indices, palette, 2), true, gifClear},
        {"gif without transparency", sample::Gif(3, 2, indices, palette, -1), false, gifOpaque},
        {"tiff", sample::Tiff(3, 2, kColours6), false, kColours6},
        {"pcx", sample::Pcx(3, 2, kColours6), false, kColours6},
        {"mng", sample::Mng(3, 2, kColours6), false, kColours6},
        {"icon with alpha", sample::Ico(3, 2, alpha6), true, alpha6},
    };
    for (const ExactCase& c : cases) {
        SCOPED_TRACE(c.name);
        CxImage cx;
        ASSERT_TRUE(ImportImage(c.bytes.data(), c.bytes.size(), cx));
        ASSERT_EQ(cx.GetWidth(), 3);
        ASSERT_EQ(cx.GetHeight(), 2);
        EXPECT_EQ(cx.AlphaIsValid(), c.alpha);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) {
                uint32_t got = TopDown(cx, x, y), want = c.expected[size_t(y) * 3 + x];
                // Colour under a fully transparent pixel is whatever the decoder keeps.
                if ((want >> 24) == 0) got &= 0xFF000000, want &= 0xFF000000;
                EXPECT_EQ(got, want) << "pixel " << x << "," << y;
            }
    }
}

TEST(ImageImport, TgaOfEveryOriginGivesThePixelsOfThePng) {
    // Bits 4 and 5 of the descriptor: columns from the right, rows from the top.
    const struct {
        const char* name;
        sample::Bytes bytes;
    } cases[] = {
        {"png", sample::Png(3, 2, kColours6, false)},
        {"tga from the bottom left", sample::Tga(3, 2, kColours6, 0x00)},
        {"tga from the top left", sample::Tga(3, 2, kColours6, 0x20)},
        {"tga from the bottom right", sample::Tga(3, 2, kColours6, 0x10)},
        {"tga from the top right", sample::Tga(3, 2, kColours6, 0x30)},
        {"run-length tga from the bottom left", sample::Tga(3, 2, kColours6, 0x00, true)},
        {"run-length tga from the top right", sample::Tga(3, 2, kColours6, 0x30, true)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CxImage cx;
        ASSERT_TRUE(ImportImage(c.bytes.data(), c.bytes.size(), cx));
        ASSERT_EQ(cx.GetWidth(), 3);
        ASSERT_EQ(cx.GetHeight(), 2);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                EXPECT_EQ(TopDown(cx, x, y), kColours6[size_t(y) * 3 + x]) << "pixel " << x << "," << y;
    }
}

TEST(ImageImport, JpegDecodesCloseToItsColoursWithoutAlpha) {
    // Top half blue-grey, bottom half white: the row order must survive.
    std::vector<uint32_t> argb(32 * 32, 0xFF3366CC);
    for (size_t i = 16 * 32; i < argb.size(); ++i)
        argb[i] = 0xFFFFFFFF;
    const sample::Bytes jpg = sample::Jpeg(32, 32, argb);
    CxImage cx;
    ASSERT_TRUE(ImportImage(jpg.data(), jpg.size(), cx));
    EXPECT_EQ(cx.GetWidth(), 32);
    EXPECT_EQ(cx.GetHeight(), 32);
    EXPECT_FALSE(cx.AlphaIsValid());
    EXPECT_TRUE(Near(TopDown(cx, 16, 4), 0xFF3366CC, 6)) << std::hex << TopDown(cx, 16, 4);
    EXPECT_TRUE(Near(TopDown(cx, 16, 28), 0xFFFFFFFF, 6)) << std::hex << TopDown(cx, 16, 28);
}

TEST(ImageImport, CmykJpegIsTurnedIntoRgb) {
    // libjpeg marks CMYK files the Adobe way, with inverted ink values: 0xFF is
    // no ink. The top row has full black ink only, the rest no ink at all.
    std::vector<uint32_t> cmyk(8 * 8, 0xFFFFFFFF);
    for (int x = 0; x < 8; ++x)
        cmyk[x] = 0xFFFFFF00;
    const sample::Bytes jpg = sample::JpegCmyk(8, 8, cmyk);
    CxImage cx;
    ASSERT_TRUE(ImportImage(jpg.data(), jpg.size(), cx));
    EXPECT_FALSE(cx.AlphaIsValid());
    EXPECT_TRUE(Near(TopDown(cx, 4, 6), 0xFFFFFFFF, 8)) << std::hex << TopDown(cx, 4, 6);
    EXPECT_TRUE(Near(TopDown(cx, 4, 0), 0xFF000000, 8)) << std::hex << TopDown(cx, 4, 0);
}

TEST(ImageImport, MetafileIsRenderedAtItsShape) {
    const sample::Bytes wmf = sample::Wmf(0xFF0000);
    CxImage cx;
    ASSERT_TRUE(ImportImage(wmf.data(), wmf.size(), cx));
    EXPECT_GT(cx.GetHeight(), 0);
    EXPECT_EQ(cx.GetWidth(), 2 * cx.GetHeight());
    EXPECT_EQ(TopDown(cx, cx.GetWidth() / 2, cx.GetHeight() / 2), 0xFFFF0000u);
}

TEST(ImageImport, CameraRawDecodesThroughTheRawDecoder) {
    const sample::Bytes dng = sample::Dng(32, 32, 6000, 40000);
    CxImage cx;
    ASSERT_TRUE(ImportImage(dng.data(), dng.size(), cx));
    EXPECT_EQ(cx.GetWidth(), 32);
    EXPECT_EQ(cx.GetHeight(), 32);
    EXPECT_FALSE(cx.AlphaIsValid());
    // Each half is flat, the left one darker, and neither is black or white.
    const uint32_t left = TopDown(cx, 4, 16), right = TopDown(cx, 27, 16);
    EXPECT_TRUE(Near(TopDown(cx, 2, 2), left, 2)) << std::hex << TopDown(cx, 2, 2) << " " << left;
    EXPECT_TRUE(Near(TopDown(cx, 29, 29), right, 2)) << std::hex << TopDown(cx, 29, 29) << " " << right;
    EXPECT_GT((right >> 8 & 0xFF), (left >> 8 & 0xFF) + 40) << std::hex << left << " " << right;
    // Developed, not read as grey samples: the output curve lifts the dark
    // half well above its linear value 6000 / 257 = 23.
    EXPECT_GT(left >> 8 & 0xFF, 2u * 23u) << std::hex << left;
}

TEST(ImageImport, RefusesOtherFormatsDamagedDataAndOversizedImages) {
    const std::string svg =
        "<?xml version=\"1.0\"?><svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">"
        "<rect width=\"10\" height=\"10\" fill=\"red\"/></svg>";
    const std::string ps =
        "%!PS-Adobe-3.0\n%%BoundingBox: 0 0 10 10\nnewpath 0 0 moveto 10 10 lineto stroke\nshowpage\n";
    const std::string text = "just some text that is not an image at all\n";
    const std::string mvg = "viewbox 0 0 10 10\nfill red\nrectangle 0 0 10 10\n";
    sample::Bytes png = sample::Png(3, 2, kColours6, false);
    const sample::Bytes truncatedPng(png.begin(), png.begin() + 40);
    sample::Bytes gif =
        sample::Gif(3, 2, {0, 1, 2, 3, 2, 1}, {0xFF000000, 0xFFFFFFFF, 0xFF00FF00, 0xFFFF0000}, -1);
    // A PNG signature in front of a GIF: the decoder asked for is PNG, and it fails.
    sample::Bytes pngSignedGif(png.begin(), png.begin() + 8);
    pngSignedGif.insert(pngSignedGif.end(), gif.begin(), gif.end());
    const struct {
        const char* name;
        sample::Bytes bytes;
    } cases[] = {
        {"svg", sample::Bytes(svg.begin(), svg.end())},
        {"postscript", sample::Bytes(ps.begin(), ps.end())},
        {"text", sample::Bytes(text.begin(), text.end())},
        {"drawing commands", sample::Bytes(mvg.begin(), mvg.end())},
        {"truncated png", truncatedPng},
        {"png signature on a gif", pngSignedGif},
        {"empty", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CxImage cx;
        cx.Create(2, 2);
        EXPECT_FALSE(ImportImage(c.bytes.data(), c.bytes.size(), cx));
        EXPECT_FALSE(cx.IsValid());
    }
    // Refused for its size, the picture's size and the limit are told.
    CxImage cx;
    ImportSize size;
    EXPECT_FALSE(ImportImage(png.data(), png.size(), cx, 5, &size));
    EXPECT_FALSE(cx.IsValid());
    EXPECT_EQ(size.width, 3u);
    EXPECT_EQ(size.height, 2u);
    EXPECT_EQ(TooLargeText(size, 5),
              "The picture is 3 x 2 pixels, more than the 5 pixels a picture may have.");
    EXPECT_TRUE(ImportImage(png.data(), png.size(), cx, 6, &size));
    EXPECT_EQ(size.width, 0u) << "nothing refused";
}

// A little-endian TIFF whose first strip starts by bytes later than it does:
// its pixels run past the end of the file.
sample::Bytes StripMoved(sample::Bytes tiff, uint32_t by) {
    const auto get = [&](size_t at, int n) {
        uint32_t v = 0;
        for (int i = n - 1; i >= 0; --i) v = v << 8 | tiff[at + size_t(i)];
        return v;
    };
    const uint32_t ifd = get(4, 4);
    for (uint32_t i = 0, n = get(ifd, 2); i < n; ++i) {
        const size_t entry = ifd + 2 + size_t(i) * 12;
        if (get(entry, 2) != 273) continue;
        const uint32_t at = get(entry + 8, 4) + by;
        for (int b = 0; b < 4; ++b) tiff[entry + 8 + size_t(b)] = uint8_t(at >> (8 * b));
    }
    return tiff;
}

// Every format the tests write, cut short at several lengths, is refused
// with the decoder's reason; whole, each is imported. A headerless picture
// cut short is told from other bytes by nothing: it is no picture.
TEST(ImageImport, AFileCutShortIsRefusedWithTheDecodersReason) {
    constexpr int w = 40, h = 30;
    std::vector<uint32_t> argb(size_t(w) * h), alpha(argb.size());
    std::vector<uint8_t> index(argb.size());
    for (size_t i = 0; i < argb.size(); ++i) {
        argb[i] = 0xFF000000u | uint32_t(i * 0x9E3779B1u >> 8);
        alpha[i] = (argb[i] & 0xFFFFFF) | uint32_t(i * 37 % 255 + 1) << 24;
        index[i] = uint8_t(i * 7 % 4);
    }
    const std::vector<uint32_t> palette = {0xFF102030, 0xFFFFFF00, 0xFF00FFFF, 0xFF808080};
    const struct {
        const char* name;
        sample::Bytes bytes;
        bool told;
    } cases[] = {
        {"png", sample::Png(w, h, argb, false), true},
        {"png rgba", sample::Png(w, h, alpha, true), true},
        {"png 16-bit", sample::Png16(w, h, alpha), true},
        {"png palette", sample::PngPalette(w, h, index, palette), true},
        {"gif", sample::Gif(w, h, index, palette, -1), true},
        {"jpeg", sample::Jpeg(w, h, argb), true},
        {"jpeg cmyk", sample::JpegCmyk(w, h, argb), true},
        {"bmp", sample::Bmp(w, h, argb), true},
        {"tga", sample::Tga(w, h, argb, 0x20), false},
        {"run-length tga", sample::Tga(w, h, argb, 0x00, true), true},
        {"tiff", sample::Tiff(w, h, argb), true},
        {"icon", sample::Ico(w, h, alpha), true},
        {"pcx", sample::Pcx(w, h, argb), true},
        {"mng", sample::Mng(w, h, argb), true},
        {"camera raw", sample::Dng(w, h, 6000, 40000), true},
        {"metafile", sample::Wmf(0xFF0000), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CxImage cx;
        std::string damage = "before";
        ASSERT_TRUE(ImportImage(c.bytes.data(), c.bytes.size(), cx, kMaxImportPixels, nullptr, &damage));
        EXPECT_EQ(damage, "");
        for (const size_t keep : {c.bytes.size() / 3, c.bytes.size() / 2, c.bytes.size() * 3 / 4}) {
            SCOPED_TRACE("cut to " + std::to_string(keep) + " of " + std::to_string(c.bytes.size()) + " bytes");
            const sample::Bytes cut(c.bytes.begin(), c.bytes.begin() + std::ptrdiff_t(keep));
            cx.Create(2, 2);
            damage = "before";
            EXPECT_FALSE(ImportImage(cut.data(), cut.size(), cx, kMaxImportPixels, nullptr, &damage));
            EXPECT_FALSE(cx.IsValid());
            EXPECT_NE(damage, "before");
            EXPECT_EQ(damage.empty(), !c.told) << damage;
        }
    }
}

// Pixels that run past the end of the file, which the decoders would fill
// with grey or black, refuse the picture with the decoder's reason: a JPEG
// without its end (the lower part missing), a TIFF and a camera raw whose
// strip starts late.
TEST(ImageImport, PixelsPastTheEndOfTheFileRefuseThePicture) {
    constexpr int w = 64, h = 64;
    std::vector<uint32_t> argb(size_t(w) * h);
    for (size_t i = 0; i < argb.size(); ++i)
        argb[i] = 0xFF000000u | uint32_t(i * 0x9E3779B1u >> 8);
    const sample::Bytes jpeg = sample::Jpeg(w, h, argb);
    const struct {
        const char* name;
        sample::Bytes bytes;
        std::string damage; // what it starts with
    } cases[] = {
        {"jpeg cut to a half", sample::Bytes(jpeg.begin(), jpeg.begin() + std::ptrdiff_t(jpeg.size() / 2)),
         "Premature end of JPEG file"},
        {"jpeg without its end marker", sample::Bytes(jpeg.begin(), jpeg.end() - 2), "Premature end of JPEG file"},
        {"tiff", StripMoved(sample::Tiff(w, h, argb), w * h), "Read error on strip"},
        {"camera raw", StripMoved(sample::Dng(w, h, 6000, 40000), w * h), "the raw data is cut short"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CxImage cx;
        std::string damage;
        EXPECT_FALSE(ImportImage(c.bytes.data(), c.bytes.size(), cx, kMaxImportPixels, nullptr, &damage));
        EXPECT_FALSE(cx.IsValid());
        EXPECT_EQ(damage.substr(0, c.damage.size()), c.damage) << damage;
    }
    EXPECT_EQ(DamagedText("Premature end of JPEG file"),
              "The picture's data is damaged or cut short: Premature end of JPEG file.");
    EXPECT_EQ(DamagedText("Read error."), "The picture's data is damaged or cut short: Read error.");
}

TEST(ImageImport, ThePixelCapIsTheOnlySizeLimitWhateverTheMachinesPolicy) {
    // A machine's policy file may limit the library's pictures to fewer
    // pixels, or fewer a side, than the program takes.
    const struct { int w, h; } cases[] = {{16001, 1}, {1, 16001}, {100000, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        const sample::Bytes png = sample::GreyPng(c.w, c.h, 0x80);
        CxImage cx;
        ImportSize size;
        ASSERT_TRUE(ImportImage(png.data(), png.size(), cx, kMaxImportPixels, &size));
        EXPECT_EQ(cx.GetWidth(), c.w);
        EXPECT_EQ(cx.GetHeight(), c.h);
        EXPECT_EQ(TopDown(cx, c.w - 1, c.h - 1), 0xFF808080u);
    }
    EXPECT_EQ(Magick::ResourceLimits::area(), kMaxImportPixels);
    EXPECT_EQ(Magick::ResourceLimits::width(), kMaxImportPixels);
    EXPECT_EQ(Magick::ResourceLimits::height(), kMaxImportPixels);
    // Room for the library's pixels of the largest picture, in memory or on disk.
    const uint64_t bytes =
        kMaxImportPixels * (sizeof(MagickCore::PixelPacket) + sizeof(MagickCore::IndexPacket));
    EXPECT_EQ(Magick::ResourceLimits::memory(), bytes);
    EXPECT_EQ(Magick::ResourceLimits::disk(), bytes);
}

TEST(ImageImport, APictureOfSixteenThousandPixelsSquareIsImported) {
    const sample::Bytes png = sample::GreyPng(16000, 16000, 0x80);
    CxImage cx;
    ASSERT_TRUE(ImportImage(png.data(), png.size(), cx));
    EXPECT_EQ(cx.GetWidth(), 16000);
    EXPECT_EQ(cx.GetHeight(), 16000);
    EXPECT_EQ(TopDown(cx, 15999, 15999), 0xFF808080u);
}

// Imports each of the common formats, and a picture wider than the machine's
// policy lets the library take, in a process whose temporary folder is tmp;
// ends it with 0 when every one gave its pixels, naming the others on stderr.
[[noreturn]] void ImportAllWithTemporaryFolder(const std::string& tmp) {
    setenv("TMPDIR", tmp.c_str(), 1);
    const std::vector<uint32_t> index = {0, 1, 2, 3, 2, 1};
    const std::vector<uint32_t> palette = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
    std::vector<uint32_t> gifPixels;
    for (uint32_t i : index) gifPixels.push_back(palette[i]);
    const struct {
        const char* name;
        sample::Bytes bytes;
        std::vector<uint32_t> pixels; // top row first; none: only the size is checked
        int w, h;
    } cases[] = {
        {"png", sample::Png(3, 2, kColours6, false), kColours6, 3, 2},
        {"jpeg", sample::Jpeg(3, 2, kColours6), {}, 3, 2},
        {"bmp", sample::Bmp(3, 2, kColours6), kColours6, 3, 2},
        {"gif", sample::Gif(3, 2, {0, 1, 2, 3, 2, 1}, palette, -1), gifPixels, 3, 2},
        {"tga", sample::Tga(3, 2, kColours6, 0x20), kColours6, 3, 2},
        {"tiff", sample::Tiff(3, 2, kColours6), kColours6, 3, 2},
        {"png wider than the machine's policy", sample::GreyPng(16001, 1, 0x80), {}, 16001, 1},
    };
    int failed = 0;
    for (const auto& c : cases) {
        CxImage cx;
        bool ok = ImportImage(c.bytes.data(), c.bytes.size(), cx) && cx.GetWidth() == c.w && cx.GetHeight() == c.h;
        for (size_t i = 0; ok && i < c.pixels.size(); ++i)
            ok = TopDown(cx, int(i) % c.w, int(i) / c.w) == c.pixels[i];
        if (!ok) std::fprintf(stderr, "%s not imported\n", c.name), ++failed;
    }
    std::exit(failed);
}

TEST(ImageImport, TheTemporaryFolderIsNeitherNeededNorTouched) {
    // Each run is a new process, in which the library has not started yet.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string folder = testing::TempDir() + "vz-import-tmp-" + std::to_string(getpid());
    std::filesystem::remove_all(folder);
    ASSERT_TRUE(std::filesystem::create_directories(folder));
    const std::string file = folder + "/plain";
    std::ofstream(file) << "not a folder";
    EXPECT_EXIT(ImportAllWithTemporaryFolder(folder + "/missing"), testing::ExitedWithCode(0), "") << "missing";
    EXPECT_EXIT(ImportAllWithTemporaryFolder(file), testing::ExitedWithCode(0), "") << "plain file";
    // A usable temporary folder is left as it was.
    EXPECT_EXIT(ImportAllWithTemporaryFolder(folder), testing::ExitedWithCode(0), "") << "usable";
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(folder)) left.push_back(e.path().filename());
    EXPECT_EQ(left, std::vector<std::string>{"plain"});
    std::filesystem::remove_all(folder);
}

TEST(ImageImport, LibraryRefusesEveryOtherDecoderAndWritingOnceSetUp) {
    const sample::Bytes png = sample::Png(1, 1, {0xFF000000}, false);
    CxImage cx;
    ASSERT_TRUE(ImportImage(png.data(), png.size(), cx));
    // Even asked by name, the library now reads no drawing, text or
    // generated picture, and writes nothing.
    const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\"/>";
    for (const char* source : {"xc:red", "gradient:red-blue", "label:x"}) {
        SCOPED_TRACE(source);
        Magick::Image img;
        EXPECT_THROW(img.read(source), Magick::Exception);
    }
    Magick::Image img;
    img.magick("SVG");
    EXPECT_THROW(img.read(Magick::Blob(svg.data(), svg.size())), Magick::Exception);
    Magick::Image decoded;
    decoded.read(Magick::Blob(png.data(), png.size()));
    Magick::Blob out;
    EXPECT_THROW(decoded.write(&out, "PNG"), Magick::Exception);
}

TEST(ImageImport, DecodingStartsNoThread) {
    const auto threads = [] {
        size_t n = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/task"))
            ++n;
        return n;
    };
    const size_t before = threads();
    // A large CMYK picture goes through the library's colour conversion loops.
    std::vector<uint32_t> cmyk(2048 * 2048, 0x10203040);
    const sample::Bytes jpg = sample::JpegCmyk(2048, 2048, cmyk);
    CxImage cx;
    ASSERT_TRUE(ImportImage(jpg.data(), jpg.size(), cx));
    const sample::Bytes png = sample::Png(3, 2, kColours6, false);
    ASSERT_TRUE(ImportImage(png.data(), png.size(), cx));
    const sample::Bytes dng = sample::Dng(512, 512, 1000, 30000);
    ASSERT_TRUE(ImportImage(dng.data(), dng.size(), cx));
    EXPECT_EQ(threads(), before);
}

TEST(ImageFormat, SignaturesAndHeaderlessFormats) {
    // TGA: uncompressed 24-bit 2x1.
    const sample::Bytes tga = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 1, 0, 24, 0, 1, 2, 3, 4, 5, 6};
    sample::Bytes shortTga(tga.begin(), tga.end() - 1);
    // WBMP: 9x2, two bytes a row.
    const sample::Bytes wbmp = {0, 0, 9, 2, 0xFF, 0x80, 0x00, 0x00};
    const sample::Bytes shortWbmp(wbmp.begin(), wbmp.end() - 1);
    const struct {
        const char* name;
        sample::Bytes bytes;
        ImageFormat signed_, headerless;
    } cases[] = {
        {"png", sample::Png(1, 1, {0xFF000000}, false), ImageFormat::Png, ImageFormat::Unknown},
        {"gif", sample::Gif(1, 1, {0}, {0xFF000000, 0xFFFFFFFF}, -1), ImageFormat::Gif, ImageFormat::Unknown},
        {"jpeg", sample::Jpeg(1, 1, {0xFF000000}), ImageFormat::Jpeg, ImageFormat::Unknown},
        {"bmp", sample::Bmp(1, 1, {0xFF000000}), ImageFormat::Bmp, ImageFormat::Unknown},
        {"tiff", {'I', 'I', '*', 0, 8, 0, 0, 0}, ImageFormat::Tiff, ImageFormat::Unknown},
        {"mng", {0x8A, 'M', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}, ImageFormat::Mng, ImageFormat::Unknown},
        {"jp2",
         {0, 0, 0, 0x0C, 'j', 'P', ' ', ' ', 0x0D, 0x0A, 0x87, 0x0A},
         ImageFormat::Jp2,
         ImageFormat::Unknown},
        {"placeable wmf", {0xD7, 0xCD, 0xC6, 0x9A, 0, 0}, ImageFormat::Wmf, ImageFormat::Unknown},
        {"tga", tga, ImageFormat::Unknown, ImageFormat::Tga},
        {"tga one byte short", shortTga, ImageFormat::Unknown, ImageFormat::Unknown},
        {"wbmp", wbmp, ImageFormat::Unknown, ImageFormat::Wbmp},
        {"wbmp one byte short", shortWbmp, ImageFormat::Unknown, ImageFormat::Unknown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DetectImageFormat(c.bytes.data(), c.bytes.size()), c.signed_);
        EXPECT_EQ(DetectHeaderlessFormat(c.bytes.data(), c.bytes.size()), c.headerless);
    }
}

TEST(ImageImport, HeaderlessFormatsDecode) {
    // TGA rows run bottom-up unless the descriptor says otherwise; pixels B, G, R.
    const sample::Bytes tga = {
        0,    0,    2,    0,    0,    0,   0,    0,    0,    0,    0,    0,
        2,    0,    2,    0,    24,   0,   0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, // bottom row: red, green
        0xFF, 0x00, 0x00, 0xFF, 0xFF, 0xFF};                                   // top row: blue, white
    CxImage cx;
    ASSERT_TRUE(ImportImage(tga.data(), tga.size(), cx));
    EXPECT_EQ(TopDown(cx, 0, 0), 0xFF0000FFu);
    EXPECT_EQ(TopDown(cx, 1, 0), 0xFFFFFFFFu);
    EXPECT_EQ(TopDown(cx, 0, 1), 0xFFFF0000u);
    EXPECT_EQ(TopDown(cx, 1, 1), 0xFF00FF00u);
    // WBMP: a set bit is white.
    const sample::Bytes wbmp = {0, 0, 9, 2, 0xFF, 0x80, 0x00, 0x00};
    ASSERT_TRUE(ImportImage(wbmp.data(), wbmp.size(), cx));
    ASSERT_EQ(cx.GetWidth(), 9);
    EXPECT_EQ(TopDown(cx, 8, 0), 0xFFFFFFFFu);
    EXPECT_EQ(TopDown(cx, 8, 1), 0xFF000000u);
}

} // namespace
