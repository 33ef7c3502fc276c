#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Installed fonts through fontconfig, in the shape of a Windows font request.

inline constexpr int LF_FACESIZE = 32;
inline constexpr int FW_NORMAL = 400;
inline constexpr int FW_BOLD = 700;
inline constexpr int ANSI_CHARSET = 0;
inline constexpr int DEFAULT_CHARSET = 1;
inline constexpr int SYMBOL_CHARSET = 2;
inline constexpr int TRUETYPE_FONTTYPE = 4;

// A font request (8-bit face name in the ANSI code page).
struct LOGFONT {
    int32_t lfHeight = 0;
    int32_t lfWidth = 0;
    int32_t lfWeight = 0; // 0 = normal
    uint8_t lfItalic = 0;
    uint8_t lfCharSet = 0;
    char lfFaceName[LF_FACESIZE] = {};
};

// Copies a face name into a request, cut to fit with its terminator.
void SetFaceName(LOGFONT& lf, const std::string& face);

// An installed font file; faceIndex picks the face inside a collection, its
// upper 16 bits a named instance of a variable font (as the font engine reads it).
struct InstalledFont {
    std::string path;
    int faceIndex = 0;
};

// Finds the installed face for a request: a face that has the face name
// among its family names (letter case aside) in the asked style. A face's
// style in one of its families is its own style name for that family when
// that names one of the four styles (regular, italic, bold, bold italic),
// else bold from semibold on and italic when slanted or oblique; a face of
// the first kind comes before one of the second, then the weight nearest
// regular or bold. So "Lato Light" is regular in the family "Lato Light"
// and has no bold there. False when no face is in that family and style.
bool FindInstalledFont(const LOGFONT& lf, InstalledFont& out);

// The font file's bytes, in place of the platform's font data call: answers
// the file size, and with buf not null and size at least the file size also
// copies the whole file into buf. Answers GDI_ERROR when the file cannot be
// read or buf is too small.
inline constexpr int64_t GDI_ERROR = -1;
int64_t GetFontData(const InstalledFont& font, void* buf, size_t size);

// Calls proc once for every family name of the installed fonts that cover
// the character set lf.lfCharSet (fontconfig's language coverage of a
// language written in it), in name order, with lfFaceName the family and
// lfCharSet the character set: a face lists all its family names, e.g.
// "Lato" and "Lato Light". Names the ANSI code page cannot write or too long
// for a request are left out. The font type is TRUETYPE_FONTTYPE when the
// family has a face in the sfnt container (TrueType or CFF outlines), else
// 0. A character set without a language here (symbol, default) lists
// nothing. Stops when proc answers 0; answers the last answer of proc (1
// when it was never called).
using FontEnumProc = std::function<int(const LOGFONT& lf, int fontType)>;
int EnumFontFamiliesEx(const LOGFONT& lf, const FontEnumProc& proc);

// The installed family that stands in for a face on this platform: the
// face itself when it is installed, else the first of fontconfig's metric-
// compatible aliases of it that is installed ("Liberation Sans" for
// "Arial"), else the first installed family of fontconfig's substitutes
// for it; the face itself when nothing is installed. A family counts as
// installed here when it has a regular face.
std::string EquivalentFamily(const std::string& face);

// For tests: from now on only the font files in folder count as installed
// (an empty folder name returns to the system's fonts). False when fontconfig
// cannot read the folder.
bool SetFontFolder(const std::string& folder);
