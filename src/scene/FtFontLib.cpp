#include "scene/FtLib.h"

#include "graphics/DataEnvelope.h"
#include "graphics/DataFileFailure.h"
#include "graphics/ReportError.h"
#include "platform/core/CArchive.h"

#include <new>

namespace FtLib {

namespace {

// A font needs at least its name's length byte and its own length.
constexpr uint64_t kMinFontBytes = 1 + 4;

[[noreturn]] void Damaged() { throw CArchiveException(CArchiveException::endOfFile); }

} // namespace

void ReadFontLib(CArchive& ar) {
    uint32_t count;
    ar >> count;
    if (count > ar.BytesLeft() / kMinFontBytes) Damaged();
    for (uint32_t i = 0; i < count && n_fonts < TMP_FONT; ++i) {
        std::string name;
        uint32_t ffl;
        ar >> name >> ffl;
        if (ffl > ar.BytesLeft()) Damaged();
        FontSlot& fd = fonts[n_fonts];
        fd = FontSlot{};
        try {
            fd.fdt.resize(ffl);
        } catch (const std::bad_alloc&) {
            ReportOutOfMemory();
            Damaged();
        }
        ar.Read(fd.fdt.data(), ffl);
        if (VERIFY_STATUS_T("FT_New_Memory_Face(library,fd->fdt,ffl,0,&fd->face)",
                            FT_New_Memory_Face(library, fd.fdt.data(), ffl, 0, &fd.face)) != 0) {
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
    std::vector<uint8_t> contents;
    if (!LoadEnvelope(path, DataFileKind::FontLib, contents)) DataFileFailure("stdfs.dat");
    try {
        CArchive ar(contents.data(), contents.size());
        ReadFontLib(ar);
    } catch (const CException&) {
        DataFileFailure("stdfs.dat");
    }
    return 0;
}

} // namespace FtLib
