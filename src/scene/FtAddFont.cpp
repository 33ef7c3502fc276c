/*
 * Fills slots of the shared font table with faces opened either from a font file on disk or from
 * the bytes of an installed font. AddFont puts a face in the next free slot or in the temporary
 * slot. InstallTmpFont later moves the temporary face into the table. LoadUFonts fills the table
 * at start-up, first from the profile's font list and then from the font files that match a mask.
 */
#include "scene/FtLib.h"

#include "graphics/ReportError.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Profile.h"

#include <algorithm>
#include <filesystem>
#include <fnmatch.h>
#include <new>

namespace FtLib {

namespace {

// Opens the face of a font file. 1 when it was not opened.
int FaceFromPath(FontSlot& fd, const char* path) {
    const std::string p(path);
    const size_t slash = p.rfind('/');
    const size_t dot = p.rfind('.');
    // A path needs a slash and a nonempty name between it and the last dot: "/f/Sans.ttf" keeps
    // "Sans" as the file, while "/f/.ttf" is refused.
    if (slash == std::string::npos || dot == std::string::npos || dot <= slash + 1) return 1;
    FT_Face face = nullptr;
    if (FT_New_Face(library, path, 0, &face) != 0) {
        AfxMessageBox("Not enough memory or the file is not valid true type font (TTF): " + p);
        return 1;
    }
    fd.face = face;
    fd.name = FaceDisplayName(face);
    fd.file = p.substr(slash + 1, dot - slash - 1);
    return 0;
}

// Opens the installed font asked for by lf from the bytes of its file.
// 1, with nothing kept, when it cannot be found, read or opened.
int FaceFromInstalled(FontSlot& fd, const LOGFONT& request) {
    LOGFONT lf = request;
    // The lookup runs at a fixed height, because only the face's file bytes are used afterwards.
    lf.lfHeight = 20;
    InstalledFont font;
    if (!FindInstalledFont(lf, font)) return 1;
    const int64_t size = GetFontData(font, nullptr, 0);
    if (size < 10 || size > 100000000) return 1;
    // The bytes are held in a shared pointer that the slot keeps as fdt, because a memory face
    // reads from them for as long as it stays open.
    std::shared_ptr<FT_Byte[]> bytes(new (std::nothrow) FT_Byte[static_cast<size_t>(size)]);
    if (!bytes) {
        ReportOutOfMemory();
        return 1;
    }
    FT_Face face = nullptr;
    if (GetFontData(font, bytes.get(), static_cast<size_t>(size)) != size ||
        FT_New_Memory_Face(library, bytes.get(), static_cast<FT_Long>(size), font.faceIndex, &face) != 0)
        return 1;
    // The slot is written only after the face opened, so a failure here leaves it untouched.
    fd.fdt = std::move(bytes);
    fd.face = face;
    fd.name = FaceDisplayName(face);
    fd.file = lf.lfFaceName;
    return 0;
}

} // namespace

int AddFont(const LOGFONT* lf, const char* path, bool temporary, int codePage) {
    FontSlot* fd = &fonts[n_fonts];
    // A temporary font lands in TMP_FONT, and that slot's previous face is closed first.
    if (temporary) {
        fd = &fonts[TMP_FONT];
        if (fd->face) VERIFY_STATUS_T("FT_Done_Face(fd->face)", FT_Done_Face(fd->face));
        fd->face = nullptr;
        fd->fdt.reset();
    }
    if (n_fonts >= kMaxAddedFonts) {
        AfxMessageBox("No more than 500 fonts are allowed to load");
        return 1;
    }
    fd->charset = codePage;
    if (path) {
        VERIFY_CALL_T("lf==NULL", lf == nullptr);
        if (FaceFromPath(*fd, path) != 0) return 1;
    } else {
        if (!VERIFY_CALL_T("lf!=NULL", lf != nullptr)) return 1;
        if (FaceFromInstalled(*fd, *lf) != 0) return 1;
    }
    // Only a non-temporary success takes the slot. A failure leaves n_fonts as it was, so the next
    // call reuses the slot.
    if (!temporary) ++n_fonts;
    return 0;
}

int InstallTmpFont() {
    if (!VERIFY_CALL_T("fonts[TMP_FONT].face!=NULL", fonts[TMP_FONT].face != nullptr)) return 0;
    // Moves the face and its bytes into the next table slot and empties the temporary slot. 0 is
    // returned in either case.
    fonts[n_fonts] = std::move(fonts[TMP_FONT]);
    fonts[TMP_FONT] = FontSlot{};
    ++n_fonts;
    return 0;
}

int LoadUFonts(const std::string& mask) {
    // Only the sections present below the count: a damaged count costs nothing.
    const int num = GetProfileInt("wFonts", "num", 0);
    for (int i : ProfileSectionNumbers("wFont")) {
        if (i >= num) break;
        const std::string section = "wFont" + std::to_string(i);
        const std::string face = GetProfileString(section.c_str(), "font", "");
        if (face.empty()) continue;
        const int style = GetProfileInt(section.c_str(), "style", 0);
        LOGFONT lf;
        SetFaceName(lf, face);
        lf.lfCharSet = static_cast<uint8_t>(GetProfileInt(section.c_str(), "cs1", 1));
        // style 0 is regular, 1 italic, 2 bold and 3 bold italic. cs2, -1 when absent, becomes the
        // slot's code page.
        lf.lfWeight = style >= 2 ? FW_BOLD : FW_NORMAL;
        lf.lfItalic = style == 1 || style == 3;
        AddFont(&lf, nullptr, false, GetProfileInt(section.c_str(), "cs2", -1));
    }

    namespace fs = std::filesystem;
    const size_t slash = mask.rfind('/');
    const fs::path folder = slash == std::string::npos ? fs::path(".") : fs::path(mask.substr(0, slash));
    const std::string pattern = slash == std::string::npos ? mask : mask.substr(slash + 1);
    std::vector<std::string> files;
    std::error_code ec;
    // Any directory error ends the scan quietly, keeping the files found so far.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (it->is_regular_file(ec) && fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) == 0)
            files.push_back(it->path().string());
    }
    // Sorting gives the files a fixed load order, and so fixed slot numbers.
    std::sort(files.begin(), files.end());
    for (const std::string& file : files) AddFont(nullptr, file.c_str(), false, -1);
    return 0;
}

} // namespace FtLib
