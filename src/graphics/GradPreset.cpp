#include "graphics/GradPreset.h"

#include "graphics/DataEnvelope.h"
#include "platform/core/CArchive.h"
#include "platform/core/DataFolders.h"

namespace {

// The smallest preset: a gradient record without stops (16 bytes) and an
// empty name (1 byte).
constexpr uint64_t kMinPreset = 17;

} // namespace

std::string GradPresetsReadPath(const std::string& programFolder) {
    return DataFileForReading(programFolder, kGradPresetsFile);
}

std::string GradPresetsWritePath() {
    return DataFileForWriting(kGradPresetsFile);
}

int LoadGradPresets(const std::string& path, GradPresetList& list) {
    return ReadDataFile(path, DataFileKind::GradientPresets,
                        [&list](CArchive& ar) { return ReadGradPresets(ar, list) != 0; })
               ? 1
               : 0;
}

int SaveGradPresets(const std::string& path, const GradPresetList& list) {
    return WriteDataFile(
               path, DataFileKind::GradientPresets,
               [&list](CArchive& ar) {
                   WriteGradPresets(ar, list);
                   return true;
               },
               "Gradient presets file could not be saved: ")
               ? 1
               : 0;
}

int ReadGradPresets(CArchive& ar, GradPresetList& list) {
    uint32_t magic = 0, version = 0, count = 0;
    ar >> magic >> version >> count;
    if (magic != kGradPresetsMagic || version > kGradPresetsVersion) return 0;
    if (count > ar.BytesLeft() / kMinPreset) return 0;
    GradPresetList read;
    read.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        auto p = std::make_unique<GradPreset>();
        p->gd.Read(ar);
        ar >> p->name;
        read.push_back(std::move(p));
    }
    list.swap(read);
    return 1;
}

void WriteGradPresets(CArchive& ar, const GradPresetList& list) {
    ar << kGradPresetsMagic << kGradPresetsVersion << static_cast<uint32_t>(list.size());
    for (const auto& p : list) {
        p->gd.Write(ar);
        ar << p->name;
    }
}
