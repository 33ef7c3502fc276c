// Writes the font library "stdfs.dat" from the font list in data/fonts:
//   mkfontlib <fontlib.txt> <stdfs.dat>
// Every font must open in the font engine; the fonts keep the list's order.
// A line with a family and a style after its four fields stores the font
// renamed to them.

#include "ListFile.h"
#include "SfntRename.h"

#include "graphics/DataEnvelope.h"
#include "graphics/FtLib.h"
#include "platform/core/CArchive.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Font {
    std::string name;
    std::vector<uint8_t> bytes;
};

bool OpensInEngine(const Font& f) {
    FT_Face face;
    if (FT_New_Memory_Face(FtLib::library, f.bytes.data(), static_cast<FT_Long>(f.bytes.size()), 0, &face) !=
        0)
        return false;
    FT_Done_Face(face);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: mkfontlib <fontlib.txt> <stdfs.dat>\n");
        return 2;
    }
    FtLib::InitLibrary();
    std::vector<Font> fonts;
    for (const auto& row : ReadListFile(argv[1])) {
        if (row.size() != 4 && row.size() != 6) {
            std::fprintf(stderr, "mkfontlib: a line needs 4 fields, or 6 with a new name: %s\n",
                         row[0].c_str());
            return 1;
        }
        Font f{row[0], ReadWholeFile(row[2])};
        if (row.size() == 6 && !RenameFace(f.bytes, row[4], row[5])) {
            std::fprintf(stderr, "mkfontlib: %s cannot be renamed\n", row[2].c_str());
            return 1;
        }
        if (f.bytes.empty() || f.bytes.size() > UINT32_MAX || !OpensInEngine(f)) {
            std::fprintf(stderr, "mkfontlib: %s is not a font the engine opens\n", row[2].c_str());
            return 1;
        }
        fonts.push_back(std::move(f));
    }
    if (fonts.empty()) {
        std::fprintf(stderr, "mkfontlib: no fonts in %s\n", argv[1]);
        return 1;
    }
    const bool ok = WriteDataFile(argv[2], DataFileKind::FontLib, [&](CArchive& ar) {
        ar << static_cast<uint32_t>(fonts.size());
        for (const Font& f : fonts) {
            ar << f.name << static_cast<uint32_t>(f.bytes.size());
            ar.Write(f.bytes.data(), f.bytes.size());
        }
        return true;
    });
    FtLib::FreeLibrary();
    return ok ? 0 : 1;
}
