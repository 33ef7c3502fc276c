#pragma once

#include "graphics/HlsColor.h"
#include "scene/KxGroup.h"

// A root group with the canvas settings: the document, its undo snapshots and
// saved copy, and the template scenes.
class KxSceneHolder : public KxGroup {
  public:
    uint32_t fixed = 0; // 1: fixed canvas size; 0: the canvas is the objects' bounding box
    int32_t width = 800; // canvas size in pixels at scale 1
    int32_t height = 600;
    uint32_t units = 0; // shown to the user in 0 pixels, 1 inches, 2 cm
    uint32_t dpi = 72;
    HlsColor bkcolor = {0, 0, 240}; // white
    uint32_t transparent = 0;

    // Canvas sizes outside these are refused when read.
    static constexpr int32_t kMinSize = 1, kMaxSize = 65000;
    // The scene-root record: magic, version, canvas, bitmap section, root group.
    static constexpr uint32_t kMagic = 14815, kVersion = 10;

    // Makes this holder a deep copy of src: objects and canvas settings.
    void CopyFrom(KxSceneHolder& src);
    int IsEqual(const KxObj* other) const override;
    // The canvas in view coordinates at scale: centred on the origin when
    // fixed (an odd size puts the extra pixel right and below), else the
    // root's bounds with reflection from the last update.
    CRect GetCanvasRect(float scale) const;

    // The scene-root record. Read appends to the objects already there;
    // versions below 10 are read by the older layout and converted.
    int Read(CArchive& ar) override;
    int Write(CArchive& ar) override;

    // The canvas settings of the record; width, height or dpi out of range
    // or a colour that is not a number fail the read.
    int ReadCanvas(CArchive& ar);
    void WriteCanvas(CArchive& ar) const;

  private:
    // The rest of a record of versions 0 to 9, after magic and version.
    int ReadLegacy(CArchive& ar, uint32_t version);
};
