// Writes the gradient presets "gset.dat" from their readable source: one
// preset a line, "name | stops" (the stops as the style sources write a
// gradient), in the source's order.
//   mkgradsets <presets.txt> <gset.dat>

#include "StyleSource.h"

#include "graphics/DataEnvelope.h"
#include "platform/core/CArchive.h"

#include <cstdio>
#include <fstream>
#include <utility>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: mkgradsets <presets.txt> <gset.dat>\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    SourceLine at{argv[1], 0};
    if (!in) SourceError(at, "cannot be read");
    std::vector<std::pair<std::string, GradDef>> presets;
    for (std::string raw; std::getline(in, raw);) {
        ++at.line;
        const std::string line = Trim(raw);
        if (line.empty() || line[0] == '#') continue;
        const size_t bar = line.find('|');
        GradDef gd;
        if (bar == std::string::npos || Trim(line.substr(0, bar)).empty() ||
            !ParseGradient(line.substr(bar + 1), gd))
            SourceError(at, "expected name | gradient stops");
        presets.emplace_back(Trim(line.substr(0, bar)), std::move(gd));
    }
    const bool ok = WriteDataFile(argv[2], DataFileKind::GradientPresets, [&presets](CArchive& ar) {
        ar << KeyOf(DataFileKind::GradientPresets).magic << uint32_t(1) << uint32_t(presets.size());
        for (const auto& [name, gd] : presets) {
            gd.Write(ar);
            ar << name;
        }
        return true;
    });
    return ok ? 0 : 1;
}
