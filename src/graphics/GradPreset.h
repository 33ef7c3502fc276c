#pragma once

#include "graphics/GradDef.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CArchive;

// A named gradient of the gradient editor's preset list.
struct GradPreset {
    GradDef gd;
    std::string name;
};

// Owned presets in file order; each keeps its address while the list lives.
using GradPresetList = std::vector<std::unique_ptr<GradPreset>>;

// The presets file, "gset.dat": read from the user's copy when there is one,
// else from the program folder's "data" folder; written to the user's data
// folder.
inline constexpr const char* kGradPresetsFile = "gset.dat";
inline constexpr uint32_t kGradPresetsMagic = 0x34915099u, kGradPresetsVersion = 1;

std::string GradPresetsReadPath(const std::string& programFolder);
std::string GradPresetsWritePath();

// Reads the presets file at path into list. On failure shows "File could not
// be opened: " and the path, returns 0 and leaves list as it was.
int LoadGradPresets(const std::string& path, GradPresetList& list);
// As LoadGradPresets, showing nothing: false with failure set to the
// message that tells why.
bool TryLoadGradPresets(const std::string& path, GradPresetList& list, std::string& failure);
// Writes list to the file at path whole. On failure shows "Gradient presets
// file could not be saved: " and the path and returns 0 (the old file stays).
int SaveGradPresets(const std::string& path, const GradPresetList& list);

// Appends preset to, or removes it (the first with its name and gradient)
// from, the presets as the user's file holds them now, and writes them there
// (ChangeDataFile), so that what other runs saved meanwhile stays: list
// then holds what was written. 0 when it could not be, told, with list as
// the file holds it (as it was when the file could not be read).
int AddGradPreset(const std::string& programFolder, const GradPreset& preset, GradPresetList& list);
int RemoveGradPreset(const std::string& programFolder, const GradPreset& preset, GradPresetList& list);

// The records inside the file: magic, version, count, then per preset the
// gradient record and the name. Read replaces list only when every preset
// has been read; it may throw the archive's exceptions.
int ReadGradPresets(CArchive& ar, GradPresetList& list);
void WriteGradPresets(CArchive& ar, const GradPresetList& list);
