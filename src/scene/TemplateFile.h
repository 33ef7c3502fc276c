#pragma once

#include "platform/core/CRect.h"
#include "scene/KxSceneHolder.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CArchive;

// One template: a scene root with the aspect of its canvas and the grid cell
// the template library last drew it in.
class TmpScene : public KxSceneHolder {
  public:
    CRect canvas; // the canvas rect at scale 1, measured after loading
    CRect cell;

    // Canvas width / height; 1 for a canvas without height.
    float Aspect() const {
        if (canvas.Height() <= 0) return 1.0f;
        return static_cast<float>(canvas.Width()) / static_cast<float>(canvas.Height());
    }
};

// The templates of one category file ("tmpf/<key>.dat"), ascending by aspect
// after a load. The program only reads these files.
class TemplateFile {
  public:
    static constexpr uint32_t kMagic = 0xF039A2B4u, kVersion = 1;

    std::string path;
    std::vector<std::unique_ptr<TmpScene>> entries;

    // Replaces the entries with the templates of the file at path. On failure
    // shows "File could not be opened: " and the path and returns 0; the
    // templates read whole before the failure stay.
    int Load(const std::string& path);
    // The records inside the file: magic, version, count, then count
    // scene-root records. Each template read whole is measured and kept; a
    // template that fails is dropped and ends the read with 0. The kept
    // templates are sorted by aspect (stable) in either case.
    int ReadTemplates(CArchive& ar);
    void Clear();
};
