#pragma once

#include <cstdint>

class SImage;

namespace ires {

class Face;

// The colours of one drawn shape: its body runs from top to bottom, framed by
// the edge colour. Straight 0xAARRGGBB.
struct Palette {
    uint32_t top = 0;
    uint32_t bottom = 0;
    uint32_t edge = 0;
};

inline constexpr int32_t kIconSize = 16;

// A 16 x 16 icon: the icon font's glyph `code` in the palette's colours with
// an edge, a gloss and a soft shadow. badge != 0 adds that glyph small at the
// bottom right, in its own palette, cut out of the main glyph. The holes of
// the main glyph may be filled: solid in its colours (an outline drawing
// becomes a solid shape) or with light glass (a lens). False when the font
// has no such glyph.
enum class Holes { Open, Solid, Glass };
bool DrawIcon(SImage& image, const Face& icons, uint32_t code, const Palette& colours, Holes holes,
              uint32_t badge, const Palette& badgeColours);

// A 16 x 16 icon of cells x cells rounded tiles.
void DrawGridIcon(SImage& image, int32_t cells, const Palette& colours);

// A 16 x 16 colour wheel: hues around the icon font's circle glyph, white at
// the centre.
bool DrawWheelIcon(SImage& image, const Face& icons, uint32_t circle, const Palette& frame);

} // namespace ires
