// Writes the gradient presets "gset.dat" from their readable source: one
// preset a line, "name | stops" (the stops as the style sources write a
// gradient), in the source's order.
//   mkgradsets <presets.txt> <gset.dat>

#include "StyleSource.h"

#include "graphics/GradPreset.h"

#include <cstdio>
#include <fstream>
#include <memory>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: mkgradsets <presets.txt> <gset.dat>\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    SourceLine at{argv[1], 0};
    if (!in) SourceError(at, "cannot be read");
    GradPresetList presets;
    for (std::string raw; std::getline(in, raw);) {
        ++at.line;
        const std::string line = Trim(raw);
        if (line.empty() || line[0] == '#') continue;
        const size_t bar = line.find('|');
        auto preset = std::make_unique<GradPreset>();
        preset->name = Trim(line.substr(0, bar));
        if (bar == std::string::npos || preset->name.empty() ||
            !ParseGradient(line.substr(bar + 1), preset->gd))
            SourceError(at, "expected name | gradient stops");
        presets.push_back(std::move(preset));
    }
    return SaveGradPresets(argv[2], presets) ? 0 : 1;
}
