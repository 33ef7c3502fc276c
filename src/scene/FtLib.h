#pragma once

#include "graphics/FtLib.h"
#include "graphics/KxOutline.h"
#include "platform/core/InstalledFonts.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CArchive;
class KxGroup;

// One entry of the font table.
struct FontSlot {
    FT_Face face = nullptr;       // null: the slot is empty
    std::string name;             // family name, a blank, style name
    std::string file;             // file base name, installed face name or stored name
    std::shared_ptr<const FT_Byte[]> fdt; // the bytes of a face opened from memory (the
                                          // font library's faces share its contents)
    int charset = -1;             // code page of the font's text; -1 the ANSI one
};

// The slot of a font being previewed or installed; "TMP_FONT" names it.
inline constexpr int TMP_FONT = 999;

// The shapes and icons library.
struct ShapeLibDesc {
    static constexpr int kMaxCats = 20;
    int ncats = 0;
    int thumbw = 0;
    int thumbh = 0;
    int nols[kMaxCats] = {};
    std::vector<std::unique_ptr<KxOutline>> ollib[kMaxCats];
    // Per category nols x thumbw x thumbh bytes: 8-bit coverage, rows top down.
    std::vector<uint8_t> thumbs[kMaxCats];
};

namespace FtLib {

inline constexpr int kTableSize = 1000;
inline constexpr int kMaxAddedFonts = 500;
inline constexpr int kThumbSize = 40;

extern FontSlot fonts[kTableSize];
extern int n_fonts;
extern ShapeLibDesc prlibd;
extern std::string catnames[ShapeLibDesc::kMaxCats];
extern std::string cattags[ShapeLibDesc::kMaxCats];

// Starts the font engine and loads, from the program folder, the shapes and
// icons library, the profile's working fonts, the "fonts" folder's "*.ttf"
// files and the font library "data/stdfs.dat". Returns 0.
int InitFt(const std::string& programFolder);
// Closes every font, releases the shapes library and stops the engine.
int FreeFt();

// Loads one font from an installed font request (lf) or a font file (path)
// into the next entry, or with temporary into TMP_FONT. Returns 0, or 1 when
// it was not added.
int AddFont(const LOGFONT* lf, const char* path, bool temporary, int codePage);
// Moves the TMP_FONT entry to the end of the loaded fonts. Returns 0.
int InstallTmpFont();
// The face and code page of the first loaded font of that display name,
// "TMP_FONT" for the temporary slot, else those of entry 0. Returns 1.
int GetFace(const std::string& name, FT_Face& face, int& codePage);
// The code page a text in that font is written in: the code page GetFace
// gives, the ANSI one for -1.
int TextCodePage(const std::string& name);
bool IsFont(const std::string& name);
std::string GetFontFile(const std::string& name);
std::string GetFontName(int n);
int GetNumFonts();
// The family name, a blank and the style name of a face.
std::string FaceDisplayName(FT_Face face);

// Library outline ng of category cat, named "<tag>-<ng>"; null when either is
// out of range (reported).
const KxOutline* GetShape(int cat, int ng, std::string& name);

// Loads the shapes and icons library from the program folder's
// "data/outm.dat" (a project file of shapes; when it cannot be read the
// failure is shown and reported, and the library goes on without them) and
// "data/outf.dat", and renders its thumbnails. Returns 0.
int ReadOllib(const std::string& programFolder);
// Loads the profile's working fonts, then every file matching the mask
// (folder and a pattern, "*.ttf" matched without regard to case). Returns 0.
int LoadUFonts(const std::string& mask);
// Loads the font library file. Returns 0.
int ReadLib(const std::string& path);

// The archives inside "stdfs.dat" and "outf.dat". Every count, index and
// length is checked against the bytes left; a damaged archive throws
// CArchiveException. The font library stops at the table's end and counts
// only fonts the engine opened; its archive reads the memory contents holds,
// which the faces keep and use where it lies. The shapes library is taken
// whole or not at all. The top-level shapes of shapes, when given, come
// first in category 0 (unless it has no records).
void ReadFontLib(CArchive& ar, const std::shared_ptr<const uint8_t[]>& contents);
void ReadShapeLib(CArchive& ar, const KxGroup* shapes = nullptr);

} // namespace FtLib
