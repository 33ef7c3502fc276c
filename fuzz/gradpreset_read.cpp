// Reads a gradient presets archive (or a whole "gset.dat" when the input
// unpacks as one). A refused file leaves the list as it was; an accepted one
// writes back to an archive that reads as the same presets.
#include "GeneratedSeeds.h"
#include "graphics/DataEnvelope.h"
#include "graphics/GradPreset.h"
#include "platform/core/CArchive.h"

#include <vector>

namespace {

GradPresetList Sample() {
    GradPresetList list;
    for (const char* name : {"Sunset", "Steel", ""}) {
        auto p = std::make_unique<GradPreset>();
        p->name = name;
        AddGradientStop(p->gd, 0, 1, {0, 240, 120});
        AddGradientStop(p->gd, 1, 0.5f, {160, 240, 60});
        list.push_back(std::move(p));
    }
    return list;
}

std::vector<uint8_t> Archive(const GradPresetList& list) {
    std::vector<uint8_t> out;
    CArchive ar(out);
    WriteGradPresets(ar, list);
    ar.Close();
    return out;
}

bool Same(const GradPresetList& a, const GradPresetList& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i]->name != b[i]->name || GradDef::Differs(a[i]->gd, b[i]->gd)) return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    const std::vector<uint8_t> plain = Archive(Sample());
    WriteArchiveSeeds(argc, argv, DataFileKind::GradientPresets, {plain, Archive({})});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> contents = ArchiveOf(DataFileKind::GradientPresets, data, size);
    const GradPresetList sample = Sample();
    GradPresetList list = Sample();
    int ok = 0;
    try {
        CArchive ar(contents.data(), contents.size());
        ok = ReadGradPresets(ar, list);
    } catch (const CException&) {
        ok = 0;
    }
    if (!ok) {
        if (!Same(list, sample)) __builtin_trap();
        return 0;
    }
    const std::vector<uint8_t> out = Archive(list);
    GradPresetList back;
    CArchive in(out.data(), out.size());
    if (ReadGradPresets(in, back) != 1 || !Same(back, list)) __builtin_trap();
    return 0;
}
