// Writes the image library's policy of the program's own resource limits.
//   mkmagickpolicy <policy.xml>

#include "graphics/ImageLibraryPolicy.h"
#include "platform/core/CArchive.h"

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: mkmagickpolicy <policy.xml>\n");
        return 2;
    }
    const std::string xml = ImageLibraryLimitsPolicy();
    try {
        CArchive ar(std::string(argv[1]), CArchive::store);
        ar.Write(xml.data(), xml.size());
        ar.Close();
    } catch (const CFileException& e) {
        std::fprintf(stderr, "%s: %s\n", argv[1], std::strerror(e.m_lOsError));
        return 1;
    }
    return 0;
}
