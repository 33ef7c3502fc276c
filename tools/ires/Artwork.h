#pragma once

#include "ires/Icons.h"

#include <string>

class SImage;

namespace ires {

struct Fonts;

// The product's mark: a rounded tile holding a letter, crossed by an accent
// swoosh; and the colours of its lettering.
struct Brand {
    Palette tile;
    Palette accent;
    Palette lettering;
    std::string letter;
};

// A w x h backdrop for logo previews: near-white in the middle, a soft cool
// vignette toward the edges (it is tinted by multiplying).
void DrawBackdrop(SImage& image, int32_t w, int32_t h);

// A size x size picture of the mark alone (the program's window icon).
void DrawMarkIcon(SImage& image, int32_t size, const Fonts& fonts, const Brand& brand);

// A w x h logo: the mark at the left, the name beside it.
void DrawLogo(SImage& image, int32_t w, int32_t h, const Fonts& fonts, const Brand& brand,
              const std::string& name);

// A w x h logo card: the mark on top, a name and a second line below it.
void DrawLogoCard(SImage& image, int32_t w, int32_t h, const Fonts& fonts, const Brand& brand,
                  const std::string& name, const std::string& second);

// The w x h picture of the about box: the mark and the title, right-aligned
// at x = 650 above the version line the program writes on rows 310 to 330,
// and a line of small print at the bottom.
void DrawAbout(SImage& image, int32_t w, int32_t h, const Fonts& fonts, const Brand& brand,
               const std::string& title, const std::string& subtitle, const std::string& credit);

} // namespace ires
