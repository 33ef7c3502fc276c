// Draws the interface images from their recipe and writes the image store.
// usage: make_ires <recipe> <icon font> <bold font> <regular font> <store>
//        [<folder for a PNG copy of each image>]

#include "graphics/DataEnvelope.h"
#include "graphics/FtLib.h"
#include "ires/DrawRecipe.h"
#include "ires/Outlines.h"
#include "ires/StoreContents.h"
#include "platform/core/CArchive.h"

#include <cstdio>
#include <exception>
#include <fstream>

namespace {

// Returns 2 on a wrong argument count, 1 when the store cannot be written and 0 otherwise; any
// exception from drawing, reading or preview writing passes up to main.
int Run(int argc, char** argv) {
    if (argc != 6 && argc != 7) {
        std::fprintf(stderr, "usage: make_ires <recipe> <icon font> <bold font> <regular font> <store> "
                             "[<preview folder>]\n");
        return 2;
    }
    std::vector<ires::NamedFile> files;
    {
        // The three faces exist only inside this block, so they are released as soon as drawing
        // finishes and before any preview or store is written.
        const ires::Face icons(argv[2]), bold(argv[3]), regular(argv[4]);
        files = ires::DrawRecipe(ires::ReadRecipe(argv[1]), {icons, bold, regular});
    }
    // With the seventh argument, each image is also written as a file under its own name in that
    // folder; a failed write throws, so the store is then never written.
    if (argc == 7)
        for (const ires::NamedFile& f : files) {
            std::ofstream out(std::string(argv[6]) + "/" + f.name, std::ios::binary);
            out.write(reinterpret_cast<const char*>(f.bytes.data()), std::streamsize(f.bytes.size()));
            if (!out) throw std::runtime_error("cannot write the preview of " + f.name);
        }
    const std::vector<uint8_t> contents = ires::StoreContents(files);
    // The store is the packed image list written as one raw block inside the data file's envelope;
    // the callback itself always reports success.
    const bool written = WriteDataFile(argv[5], DataFileKind::InterfaceImages, [&](CArchive& ar) {
        ar.Write(contents.data(), contents.size());
        return true;
    });
    return written ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    FtLib::InitLibrary();
    // Stays 1 when Run throws, and the library is freed on both paths.
    int status = 1;
    try {
        status = Run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_ires: %s\n", e.what());
    }
    FtLib::FreeLibrary();
    return status;
}
