// Writes the font library "stdfs.dat" from the font list in data/fonts, and
// the notice of the fonts it changes, which ships beside their licences:
//   mkfontlib <fontlib.txt> <stdfs.dat> <notice.txt>
// Every font must open in the font engine; the fonts keep the list's order.
// A line with a family and a style after its four fields stores the font
// renamed to them, and the notice lists it with its change.

#include "ListFile.h"
#include "SfntRename.h"

#include "graphics/DataEnvelope.h"
#include "graphics/FtLib.h"
#include "platform/core/CArchive.h"

#include <cstdio>
#include <fstream>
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

// The notice of the renamed fonts: stored name, package and file of each,
// and the description its name table now carries.
bool WriteNotice(const std::string& path, const std::string& renamed) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << "Fonts changed by the build of Vumo Zore Vovazuve\n\n"
           "The font library data/stdfs.dat holds the fonts below changed from the files\n"
           "their Debian packages install; each is under the licence of its package, whose\n"
           "copyright file is \"<package>.txt\" beside this notice (and the Apache License\n"
           "it may name, \"Apache-2.0.txt\"). Every other font of the library is stored as\n"
           "its package installs it.\n"
        << renamed;
    out.close();
    return !out.fail();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: mkfontlib <fontlib.txt> <stdfs.dat> <notice.txt>\n");
        return 2;
    }
    FtLib::InitLibrary();
    std::vector<Font> fonts;
    std::string renamed;
    for (const auto& row : ReadListFile(argv[1])) {
        if (row.size() != 4 && row.size() != 6) {
            std::fprintf(stderr, "mkfontlib: a line needs 4 fields, or 6 with a new name: %s\n",
                         row[0].c_str());
            return 1;
        }
        Font f{row[0], ReadWholeFile(row[2])};
        if (row.size() == 6) {
            std::string notice;
            if (!RenameFace(f.bytes, row[4], row[5], notice)) {
                std::fprintf(stderr, "mkfontlib: %s cannot be renamed\n", row[2].c_str());
                return 1;
            }
            renamed += "\n" + row[4] + " " + row[5] + ", stored as \"" + row[0] + "\"\nfrom " + row[2] +
                       " of the package " + row[1] + ":\n" + notice + "\n";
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
    if (!ok) return 1;
    if (!WriteNotice(argv[3], renamed)) {
        std::fprintf(stderr, "mkfontlib: %s cannot be written\n", argv[3]);
        return 1;
    }
    return 0;
}
