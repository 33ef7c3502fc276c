// Reads the font library archive (or a whole "stdfs.dat" when the input
// unpacks as one): the table never runs past its end and every font counted
// has a face.
#include "GeneratedSeeds.h"
#include "graphics/DataEnvelope.h"
#include "graphics/ReportError.h"
#include "platform/core/CArchive.h"
#include "scene/FtLib.h"

#include <algorithm>
#include <memory>

namespace {

// Fonts the engine refuses are reported; the report is answered "Retry".
int Retry(const std::string&) { return IDOK; }

std::vector<uint8_t> Seed(const std::vector<std::string>& names) {
    std::vector<uint8_t> out;
    CArchive ar(out);
    ar << static_cast<uint32_t>(names.size());
    for (const std::string& name : names) {
        // The start of a TrueType file: version 1.0 and no tables.
        const uint8_t head[12] = {0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        ar << name << uint32_t{sizeof head};
        ar.Write(head, sizeof head);
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    SetErrorDialog(&Retry);
    const std::vector<uint8_t> plain = Seed({"sans", "serif"});
    WriteArchiveSeeds(argc, argv, DataFileKind::FontLib, {plain, Seed({})});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> archive = ArchiveOf(DataFileKind::FontLib, data, size);
    std::shared_ptr<uint8_t[]> contents(new uint8_t[archive.size()]);
    std::copy(archive.begin(), archive.end(), contents.get());
    FtLib::InitLibrary();
    try {
        CArchive ar(contents.get(), archive.size());
        FtLib::ReadFontLib(ar, contents);
    } catch (const CException&) {
    }
    if (FtLib::n_fonts > TMP_FONT || FtLib::fonts[TMP_FONT].face) __builtin_trap();
    for (int i = 0; i < FtLib::n_fonts; ++i)
        if (!FtLib::fonts[i].face) __builtin_trap();
    FtLib::FreeFt();
    return 0;
}
