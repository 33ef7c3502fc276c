/*
 * Owns the font table: slots 0 to n_fonts - 1 hold loaded faces, and TMP_FONT holds a separate
 * temporary one. InitFt fills the table from the font sources in order, and FreeFt closes every
 * face and clears the shape library. The lookups find a slot by its display name.
 */
#include "scene/FtLib.h"

#include "graphics/ReportError.h"
#include "platform/core/CodePage.h"

namespace FtLib {

FontSlot fonts[kTableSize];
int n_fonts = 0;
ShapeLibDesc prlibd;
std::string catnames[ShapeLibDesc::kMaxCats];
std::string cattags[ShapeLibDesc::kMaxCats];

namespace {

// When names repeat, the first slot with that name wins.
const FontSlot* FindFont(const std::string& name) {
    for (int i = 0; i < n_fonts; ++i)
        if (fonts[i].name == name) return &fonts[i];
    return nullptr;
}

void CloseSlot(FontSlot& fd, const char* text) {
    if (fd.face) VERIFY_STATUS_T(text, FT_Done_Face(fd.face));
    fd = FontSlot{};
}

} // namespace

int InitFt(const std::string& programFolder) {
    VERIFY_CALL_T("n_fonts==0", n_fonts == 0);
    for (FontSlot& fd : fonts) fd = FontSlot{};
    // The library must be up before any source opens a face.
    InitLibrary();
    VERIFY_STATUS(ReadOllib(programFolder));
    VERIFY_STATUS(LoadUFonts(programFolder + "/fonts/*.ttf"));
    VERIFY_STATUS(ReadLib(programFolder + "/data/stdfs.dat"));
    return 0;
}

int FreeFt() {
    for (int n = 0; n < n_fonts; ++n) CloseSlot(fonts[n], "FT_Done_Face(fonts[n].face)");
    CloseSlot(fonts[TMP_FONT], "FT_Done_Face(fonts[TMP_FONT].face)");
    n_fonts = 0;
    for (int n = 0; n < ShapeLibDesc::kMaxCats; ++n) {
        for (auto& ol : prlibd.ollib[n]) ol->Done();
        prlibd.ollib[n].clear();
        prlibd.thumbs[n].clear();
        prlibd.nols[n] = 0;
    }
    prlibd.ncats = 0;
    FreeLibrary();
    return 0;
}

int GetFace(const std::string& name, FT_Face& face, int& codePage) {
    const FontSlot* fd = name == "TMP_FONT" ? &fonts[TMP_FONT] : FindFont(name);
    // An unknown name or an empty slot falls back to slot 0, and 1 is returned in every case.
    if (!fd || !fd->face) fd = &fonts[0];
    face = fd->face;
    codePage = fd->charset;
    return 1;
}

int TextCodePage(const std::string& name) {
    FT_Face face = nullptr;
    int cp = -1;
    GetFace(name, face, cp);
    // -1 marks a slot without its own code page, and then the system's ANSI code page is used.
    return cp == -1 ? static_cast<int>(GetACP()) : cp;
}

bool IsFont(const std::string& name) {
    const FontSlot* fd = name == "TMP_FONT" ? &fonts[TMP_FONT] : FindFont(name);
    return fd && fd->face;
}

std::string GetFontFile(const std::string& name) {
    const FontSlot* fd = FindFont(name);
    return fd ? fd->file : std::string();
}

std::string GetFontName(int n) {
    // TMP_FONT is served even though it lies past n_fonts. Other numbers outside the loaded range
    // give an empty name.
    if (n == TMP_FONT || (n >= 0 && n < n_fonts)) return fonts[n].name;
    return std::string();
}

std::string FaceDisplayName(FT_Face face) {
    // The family and style are joined by one space, with a missing part counted as empty.
    return std::string(face->family_name ? face->family_name : "") + " " +
           (face->style_name ? face->style_name : "");
}

int GetNumFonts() {
    const int nf = n_fonts;
    VERIFY_CALL_T("nf>0", nf > 0);
    return nf;
}

} // namespace FtLib
