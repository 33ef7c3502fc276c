#pragma once

#include "ires/Recipe.h"
#include "ires/StoreContents.h"

#include <string>
#include <vector>

namespace ires {

class Face;

struct Fonts {
    const Face& icons;   // the icon font
    const Face& bold;    // lettering of logos and titles
    const Face& regular; // small print
};

// Draws every image the recipe names, in its order, as PNG files. Palettes
// are defined by "colour" lines before their use. Throws std::runtime_error
// naming the line for an unknown kind, a wrong argument or a missing glyph.
std::vector<NamedFile> DrawRecipe(const std::vector<RecipeLine>& recipe, const Fonts& fonts);

} // namespace ires
