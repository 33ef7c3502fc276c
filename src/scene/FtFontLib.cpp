/*
 * Reads the bundled font library: a count, then a name and length-prefixed font bytes for each
 * font. Each font is opened in place from the loaded file contents, and any damage is reported
 * through DataFileFailure.
 */
#include "scene/FtLib.h"

#include "graphics/DataEnvelope.h"
#include "graphics/DataFileFailure.h"
#include "graphics/ReportError.h"
#include "platform/core/CArchive.h"


namespace FtLib {

namespace {

// A font needs at least its name's length byte and its own length.
constexpr uint64_t kMinFontBytes = 1 + 4;

[[noreturn]] void Damaged() { throw CArchiveException(CArchiveException::endOfFile); }

} // namespace

void ReadFontLib(CArchive& ar, const std::shared_ptr<const uint8_t[]>& contents) {
    uint32_t count;
    ar >> count;
    // Each font takes at least kMinFontBytes, so a count that the remaining bytes cannot hold is
    // refused before the loop.
    if (count > ar.BytesLeft() / kMinFontBytes) Damaged();
    // Stopping at TMP_FONT keeps the temporary slot out of reach.
    for (uint32_t i = 0; i < count && n_fonts < TMP_FONT; ++i) {
        std::string name;
        uint32_t ffl;
        ar >> name >> ffl;
        if (ffl > ar.BytesLeft()) Damaged();
        const FT_Byte* bytes = ar.ReadInPlace(ffl);
        if (!bytes) Damaged();
        FontSlot& fd = fonts[n_fonts];
        fd = FontSlot{};
        // This shares ownership of the whole contents while pointing at this font's bytes, so the
        // contents outlive the face that reads them.
        fd.fdt = std::shared_ptr<const FT_Byte[]>(contents, bytes);
        if (VERIFY_STATUS_T("FT_New_Memory_Face(library,fd->fdt,ffl,0,&fd->face)",
                            FT_New_Memory_Face(library, bytes, ffl, 0, &fd.face)) != 0) {
            // Only fonts the engine opened count.
            fd = FontSlot{};
            continue;
        }
        fd.name = FaceDisplayName(fd.face);
        fd.file = name;
        fd.charset = -1;
        ++n_fonts;
    }
}

int ReadLib(const std::string& path) {
    EnvelopeContents contents;
    if (!LoadEnvelope(path, DataFileKind::FontLib, contents)) DataFileFailure("stdfs.dat");
    try {
        CArchive ar(contents.data.get(), contents.size);
        ReadFontLib(ar, contents.data);
    } catch (const CException&) {
        DataFileFailure("stdfs.dat");
    }
    return 0;
}

} // namespace FtLib
