/*
 * Turns parsed recipe lines into encoded PNG files. DrawRecipe walks the lines in order through
 * one Drawer, which keeps the palettes and the brand set by earlier "colour" and "brand" lines.
 * The Drawer passes every other kind to an icon or artwork routine after checking and converting
 * its arguments. A definition must therefore come before any line that uses it, and a later
 * definition under the same name replaces the earlier one for the lines after it. Each drawn image
 * is named by its first argument and encoded by PngBytes. Any problem ends the run with a
 * LineError.
 */
#include "ires/DrawRecipe.h"

#include "graphics/SImage.h"
#include "ires/Artwork.h"
#include "ires/Icons.h"
#include "ires/PngBytes.h"

#include <map>
#include <stdexcept>

namespace ires {

namespace {

class LineError : public std::runtime_error {
  public:
    LineError(const RecipeLine& r, const std::string& what)
        : std::runtime_error("recipe line " + std::to_string(r.line) + " (" + r.kind + "): " + what) {}
};

// Accepts 1 to `digits` hex digits in either case, with no prefix or sign, so for the 4 and 6 used
// here the value fits in 32 bits; e.g. "ff8800" with 6 digits gives 0xFF8800.
uint32_t Hex(const RecipeLine& r, const std::string& s, size_t digits) {
    if (s.empty() || s.size() > digits || s.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        throw LineError(r, "not a hexadecimal value: " + s);
    return uint32_t(std::stoul(s, nullptr, 16));
}

// A decimal of at most 4 digits, 1 to 9999; leading zeros pass but any all-zero value fails.
// Because of the short-circuit, the digit check runs before stoi, so stoi only ever sees digits.
int32_t Size(const RecipeLine& r, const std::string& s) {
    if (s.empty() || s.size() > 4 || s.find_first_not_of("0123456789") != std::string::npos ||
        std::stoi(s) == 0)
        throw LineError(r, "not a size: " + s);
    return std::stoi(s);
}

// Carries definitions from line to line: palettes by name and a single current brand, which later
// drawing lines read.
class Drawer {
  public:
    explicit Drawer(const Fonts& fonts) : fonts_(fonts) {}

    // Draws the line's image into image; false for lines that define
    // something instead of drawing.
    bool Draw(const RecipeLine& r, SImage& image) {
        const auto& a = r.args;
        // A colour line is name, top, bottom, edge, each 6 hex digits with alpha forced opaque;
        // "colour sky 88ccff 3366aa 224466" stores top 0xFF88CCFF.
        if (r.kind == "colour") {
            Need(r, 4);
            palettes_[a[0]] = {0xFF000000u | Hex(r, a[1], 6), 0xFF000000u | Hex(r, a[2], 6),
                               0xFF000000u | Hex(r, a[3], 6)};
            return false;
        }
        if (r.kind == "brand") {
            Need(r, 4);
            // The three palettes must already be defined and are copied into the brand, so
            // redefining them later leaves this brand unchanged.
            brand_ = {Colours(r, a[0]), Colours(r, a[1]), Colours(r, a[2]), a[3]};
            return false;
        }
        // Every drawing kind needs at least the image name, which DrawRecipe uses as the file
        // name.
        if (a.empty()) throw LineError(r, "the image has no name");
        if (r.kind == "icon") {
            // An optional last word picks the hole treatment; any other last word leaves holes
            // open and counts as an ordinary argument.
            const Holes holes = a.back() == "filled"  ? Holes::Solid
                                : a.back() == "glass" ? Holes::Glass
                                                      : Holes::Open;
            // n counts the arguments without that word: name, glyph and colour make 3, and a badge
            // glyph and colour make 5; "icon save.png e800 blue filled" has 4 arguments, so n = 3.
            const size_t n = a.size() - (holes == Holes::Open ? 0 : 1);
            if (n != 3 && n != 5) throw LineError(r, "needs a glyph and a colour, and maybe a badge");
            const bool badge = n == 5;
            // With no badge, code 0 and an empty Palette make DrawIcon draw none.
            if (!DrawIcon(image, fonts_.icons, Hex(r, a[1], 4), Colours(r, a[2]), holes,
                          badge ? Hex(r, a[3], 4) : 0, badge ? Colours(r, a[4]) : Palette{}))
                throw LineError(r, "the icon font has no such glyph");
        } else if (r.kind == "grid") {
            Need(r, 3);
            const int32_t cells = Size(r, a[1]);
            // Size already rejects 0, so cells ends up 1 to 4.
            if (cells > 4) throw LineError(r, "at most 4 cells a side");
            DrawGridIcon(image, cells, Colours(r, a[2]));
        } else if (r.kind == "wheel") {
            Need(r, 3);
            if (!DrawWheelIcon(image, fonts_.icons, Hex(r, a[1], 4), Colours(r, a[2])))
                throw LineError(r, "the icon font has no such glyph");
        } else if (r.kind == "backdrop") {
            Need(r, 3);
            DrawBackdrop(image, Size(r, a[1]), Size(r, a[2]));
        } else if (r.kind == "mark") {
            Need(r, 2);
            DrawMarkIcon(image, Size(r, a[1]), fonts_, Brand(r));
        } else if (r.kind == "logo") {
            Need(r, 4);
            DrawLogo(image, Size(r, a[1]), Size(r, a[2]), fonts_, Brand(r), a[3]);
        } else if (r.kind == "card") {
            Need(r, 5);
            DrawLogoCard(image, Size(r, a[1]), Size(r, a[2]), fonts_, Brand(r), a[3], a[4]);
        } else if (r.kind == "about") {
            Need(r, 6);
            DrawAbout(image, Size(r, a[1]), Size(r, a[2]), fonts_, Brand(r), a[3], a[4], a[5]);
        } else {
            throw LineError(r, "unknown kind");
        }
        return true;
    }

  private:
    // The count must be exact, so extra arguments are errors too.
    static void Need(const RecipeLine& r, size_t n) {
        if (r.args.size() != n) throw LineError(r, "needs " + std::to_string(n) + " arguments");
    }

    const Palette& Colours(const RecipeLine& r, const std::string& name) const {
        const auto it = palettes_.find(name);
        if (it == palettes_.end()) throw LineError(r, "no colour called " + name);
        return it->second;
    }

    const ires::Brand& Brand(const RecipeLine& r) const {
        // A non-empty letter is the sign that a brand line came before.
        if (brand_.letter.empty()) throw LineError(r, "no brand defined before");
        return brand_;
    }

    const Fonts& fonts_;
    std::map<std::string, Palette> palettes_;
    ires::Brand brand_;
};

} // namespace

// Each line gets a fresh SImage; definition lines leave it unused and are skipped.
std::vector<NamedFile> DrawRecipe(const std::vector<RecipeLine>& recipe, const Fonts& fonts) {
    Drawer drawer(fonts);
    std::vector<NamedFile> files;
    for (const RecipeLine& r : recipe) {
        SImage image;
        if (!drawer.Draw(r, image)) continue;
        // Draw returns true only after checking that args is not empty, so args[0] exists.
        NamedFile f{r.args[0], PngBytes(image)};
        // PngBytes returns empty on any failure, including an image that was never created.
        if (f.bytes.empty()) throw LineError(r, "the image could not be encoded");
        files.push_back(std::move(f));
    }
    return files;
}

} // namespace ires
