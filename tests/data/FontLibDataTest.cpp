#include "StartUpData.h"

#include "platform/core/CodePage.h"
#include "scene/UiText.h"

#include <QString>

#include <algorithm>
#include <string>
#include <vector>

namespace {

class FontLibData : public StartUpData {};

// The character of every code that Windows-1252 defines from the blank up.
std::u16string PrintableAnsi() {
    std::u16string chars;
    for (int code = 0x20; code <= 0xFF; ++code) {
        if (code == 0x7F) continue;
        const char byte = static_cast<char>(code);
        char16_t ch = 0;
        if (MultiByteToWideChar(1252, 0, &byte, 1, &ch, 1) == 1 && ch != u'\uFFFD') chars += ch;
    }
    return chars;
}

bool Blank(char16_t ch) {
    return ch == u' ' || ch == u'\u00A0' || ch == u'\u00AD';
}

} // namespace

TEST_F(FontLibData, HoldsTwentyFontsOrMoreWithTheCondensedSansFirst) {
    EXPECT_TRUE(startReports_.empty());
    EXPECT_TRUE(startBoxes_.empty());
    EXPECT_GE(FtLib::GetNumFonts(), 20);
    EXPECT_EQ(FtLib::GetFontName(0), "Roboto Condensed Regular");
    EXPECT_EQ(FtLib::fonts[0].file, "RobotoCondensed-Regular");
}

// The interface asks for its two faces by name: the library holds them, so
// that what the working fonts are never changes them, and they draw as its
// first face, which the interface was drawn in before it had them.
TEST_F(FontLibData, TheInterfaceFacesAreShippedAndDrawnAsTheCondensedSans) {
    const auto caption = [](const char* font) {
        UiText ut("Vumo Zore Vovazuve 0123 Templates", 4);
        ut.SetFont(font);
        SImage img;
        img.Create(400, 40, 0, 1);
        EXPECT_EQ(ut.Render(img, CRect(0, 0, 400, 40), KXT_CENTER), 0);
        return std::vector<uint32_t>(img.buf, img.buf + size_t(img.w) * size_t(img.h));
    };
    const std::vector<uint32_t> condensed = caption("Roboto Condensed Regular");
    EXPECT_GT(std::count(condensed.begin(), condensed.end(), 0u), 0);
    EXPECT_LT(std::count(condensed.begin(), condensed.end(), 0u), long(condensed.size()));
    for (const char* name : {"Blue Highway Regular", "Headache Normal"}) {
        EXPECT_TRUE(FtLib::IsFont(name)) << name;
        EXPECT_NE(FtLib::GetFontFile(name), "") << name;
        EXPECT_TRUE(caption(name) == condensed) << name;
    }
}

TEST_F(FontLibData, EveryFontDrawsEveryPrintableAnsiCharacter) {
    const std::u16string chars = PrintableAnsi();
    ASSERT_EQ(chars.size(), 218u); // 0x20-0x7E, and 0x80-0xFF less the five undefined codes
    ReportRecorder reports;
    for (int n = 0; n < FtLib::n_fonts; ++n) {
        const FontSlot& fd = FtLib::fonts[n];
        ASSERT_NE(fd.face, nullptr);
        ASSERT_EQ(FT_Set_Char_Size(fd.face, 0, 32 * 64, 72, 72), 0) << fd.name;
        std::string missing;
        for (char16_t ch : chars) {
            const FT_UInt index = FT_Get_Char_Index(fd.face, ch);
            const bool drawn = index != 0 && FT_Load_Glyph(fd.face, index, FT_LOAD_NO_BITMAP) == 0 &&
                               (Blank(ch) || fd.face->glyph->outline.n_points > 0);
            if (!drawn) missing += QString(" U+%1").arg(int{ch}, 4, 16, QChar('0')).toStdString();
        }
        EXPECT_EQ(missing, "") << fd.name;
    }
    EXPECT_TRUE(reports.reports().empty());
}
