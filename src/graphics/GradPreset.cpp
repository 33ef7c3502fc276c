/*
 * Loads, saves and edits the gradient presets file inside the data-file envelope of kind
 * GradientPresets. Load and Save each wrap one envelope call. Add and Remove give ChangeDataFile
 * callbacks that read the file into list, apply one change and write list back. Inside the
 * envelope, ReadGradPresets and WriteGradPresets carry the magic number, version, count and preset
 * records.
 */
#include "graphics/GradPreset.h"

#include "graphics/DataEnvelope.h"
#include "platform/core/CArchive.h"
#include "platform/core/DataFolders.h"

#include <algorithm>
#include <functional>

namespace {

// The smallest preset: a gradient record without stops (16 bytes) and an
// empty name (1 byte).
constexpr uint64_t kMinPreset = 17;

// This is the prefix of every save failure message, whether shown or returned.
constexpr const char* kSaveFailure = "Gradient presets file could not be saved: ";

RecordFn WriterOf(const GradPresetList& list) {
    // The lambda captures list by reference, so the returned function must not outlive list; it
    // always returns true, and failures come from the archive.
    return [&list](CArchive& ar) {
        WriteGradPresets(ar, list);
        return true;
    };
}

} // namespace

std::string GradPresetsReadPath(const std::string& programFolder) {
    return DataFileForReading(programFolder, kGradPresetsFile);
}

std::string GradPresetsWritePath() {
    return DataFileForWriting(kGradPresetsFile);
}

int LoadGradPresets(const std::string& path, GradPresetList& list) {
    // The lambda turns the reader's 0 into a failed read, and ReadDataFile's result becomes 1 or
    // 0.
    return ReadDataFile(path, DataFileKind::GradientPresets,
                        [&list](CArchive& ar) { return ReadGradPresets(ar, list) != 0; })
               ? 1
               : 0;
}

bool TryLoadGradPresets(const std::string& path, GradPresetList& list, std::string& failure) {
    return TryReadDataFile(
        path, DataFileKind::GradientPresets, [&list](CArchive& ar) { return ReadGradPresets(ar, list) != 0; },
        failure);
}

int SaveGradPresets(const std::string& path, const GradPresetList& list) {
    return WriteDataFile(path, DataFileKind::GradientPresets, WriterOf(list), kSaveFailure) ? 1 : 0;
}

namespace {

int ChangeGradPresets(const std::string& programFolder, GradPresetList& list,
                      const std::function<void()>& change) {
    DataFileChange c;
    // Reading replaces list with the file's presets, which are the base the change applies to.
    c.read = [&list](const std::string& path, std::string& failure) {
        return TryLoadGradPresets(path, list, failure);
    };
    // This callback lets ChangeDataFile empty list.
    c.clear = [&list] { list.clear(); };
    c.change = change;
    // Writes list after the change, with the same failure prefix as SaveGradPresets.
    c.write = [&list](const std::string& path, std::string& failure) {
        return TryWriteDataFile(path, DataFileKind::GradientPresets, WriterOf(list), kSaveFailure, failure);
    };
    return ChangeDataFile(programFolder, kGradPresetsFile, c, kSaveFailure) ? 1 : 0;
}

} // namespace

int AddGradPreset(const std::string& programFolder, const GradPreset& preset, GradPresetList& list) {
    // The preset is copied into a new owned entry, so the caller keeps its own object.
    return ChangeGradPresets(programFolder, list,
                             [&] { list.push_back(std::make_unique<GradPreset>(preset)); });
}

int RemoveGradPreset(const std::string& programFolder, const GradPreset& preset, GradPresetList& list) {
    // preset may be one of list's, which the reading replaces.
    const GradPreset gone = preset;
    return ChangeGradPresets(programFolder, list, [&] {
        // Only the first match is removed; when there is none, list is written back as it was
        // read.
        const auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) {
            return p->name == gone.name && GradDef::Differs(p->gd, gone.gd) == 0;
        });
        if (it != list.end()) list.erase(it);
    });
}

int ReadGradPresets(CArchive& ar, GradPresetList& list) {
    uint32_t magic = 0, version = 0, count = 0;
    ar >> magic >> version >> count;
    if (magic != kGradPresetsMagic || version > kGradPresetsVersion) return 0;
    // Each preset takes at least 17 bytes, so 170 bytes left allow at most 10; a larger count is
    // refused before reserving.
    if (count > ar.BytesLeft() / kMinPreset) return 0;
    // Presets are read into a separate list, so a throw or refusal partway through leaves list
    // untouched.
    GradPresetList read;
    read.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        auto p = std::make_unique<GradPreset>();
        p->gd.Read(ar);
        ar >> p->name;
        read.push_back(std::move(p));
    }
    // The swap hands the old presets to read, which frees them on return.
    list.swap(read);
    return 1;
}

void WriteGradPresets(CArchive& ar, const GradPresetList& list) {
    // The file is written with the current version, so ReadGradPresets accepts it.
    ar << kGradPresetsMagic << kGradPresetsVersion << static_cast<uint32_t>(list.size());
    for (const auto& p : list) {
        p->gd.Write(ar);
        ar << p->name;
    }
}
