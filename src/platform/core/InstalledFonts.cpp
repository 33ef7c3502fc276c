#include "platform/core/InstalledFonts.h"

#include "platform/core/CodePage.h"
#include "platform/core/FileStatus.h"

#include <fontconfig/fontconfig.h>

#include <QList>
#include <QString>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <unistd.h>

namespace {

struct PatternFree {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using Pattern = std::unique_ptr<FcPattern, PatternFree>;


struct ConfigFree {
    void operator()(FcConfig* c) const { FcConfigDestroy(c); }
};
std::unique_ptr<FcConfig, ConfigFree> g_folderConfig; // SetFontFolder's

FcConfig* Config() {
    // Never finalised: Qt's font database shares the library to the end of
    // the process, and finalising it under caches still held aborts.
    static const bool ready = FcInit() == FcTrue;
    if (!ready) return nullptr;
    return g_folderConfig ? g_folderConfig.get() : FcConfigGetCurrent();
}

// A name folded character by character, as a comparison without regard to
// case folds it.
std::u32string Folded(const QString& name) {
    std::u32string key;
    for (char32_t c : name.toUcs4())
        key.push_back(QChar::toCaseFolded(c));
    return key;
}

QString FromUtf8(const FcChar8* s) {
    return QString::fromUtf8(reinterpret_cast<const char*>(s));
}

// Where a face stands in one of its families.
enum class Rank {
    Named,    // its own style name for that family is one of the four styles
    Weighted, // its weight and slant put it there
};

// One installed face (a static font or a named instance of a variable one).
struct Face {
    std::string file;
    int index = 0;                        // the upper bits name a variation instance
    std::vector<std::u32string> families; // folded
    std::vector<QString> styles;          // the style names, in the families' order
    int weight = 0;
    int slant = 0;
};

// The four styles of a family: bold and italic.
struct Style {
    bool bold = false;
    bool italic = false;
    bool operator==(const Style& o) const { return bold == o.bold && italic == o.italic; }
};

// A style name that names one of the four styles.
bool NamedStyle(const QString& name, Style& out) {
    static const struct {
        const char* name;
        Style style;
    } kNames[] = {{"Regular", {false, false}}, {"Book", {false, false}},      {"Normal", {false, false}},
                  {"Roman", {false, false}},   {"Italic", {false, true}},     {"Oblique", {false, true}},
                  {"Bold", {true, false}},     {"Bold Italic", {true, true}}, {"Bold Oblique", {true, true}}};
    for (const auto& n : kNames)
        if (name.compare(QLatin1String(n.name), Qt::CaseInsensitive) == 0) {
            out = n.style;
            return true;
        }
    return false;
}

// The style of a face in its family k: the style name fontconfig pairs with
// that family when it is one of the four, else bold from semibold on and
// italic when slanted.
Style StyleIn(const Face& face, size_t k, Rank& rank) {
    Style s;
    if (k < face.styles.size() && NamedStyle(face.styles[k], s)) {
        rank = Rank::Named;
        return s;
    }
    rank = Rank::Weighted;
    return Style{face.weight >= FC_WEIGHT_DEMIBOLD, face.slant != FC_SLANT_ROMAN};
}

// Every installed face of a configuration, made on first use.
struct FaceList {
    FcConfig* config = nullptr;
    std::vector<Face> faces;
};
FaceList g_faces;

const std::vector<Face>& InstalledFaces(FcConfig* config) {
    if (g_faces.config == config) return g_faces.faces;
    g_faces = FaceList{config, {}};
    Pattern all(FcPatternCreate());
    FcObjectSet* os =
        FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_WEIGHT, FC_SLANT, FC_FILE, FC_INDEX, FC_VARIABLE, nullptr);
    FcFontSet* set = FcFontList(config, all.get(), os);
    FcObjectSetDestroy(os);
    if (!set) return g_faces.faces;
    for (int i = 0; i < set->nfont; ++i) {
        const FcPattern* p = set->fonts[i];
        FcBool variable = FcFalse;
        FcChar8* file = nullptr;
        Face f;
        // A variable font's own entry has a range of weights: its named
        // instances stand for it.
        if ((FcPatternGetBool(p, FC_VARIABLE, 0, &variable) == FcResultMatch && variable) ||
            FcPatternGetString(p, FC_FILE, 0, &file) != FcResultMatch ||
            FcPatternGetInteger(p, FC_WEIGHT, 0, &f.weight) != FcResultMatch ||
            FcPatternGetInteger(p, FC_SLANT, 0, &f.slant) != FcResultMatch)
            continue;
        f.file = reinterpret_cast<const char*>(file);
        FcPatternGetInteger(p, FC_INDEX, 0, &f.index);
        FcChar8* name = nullptr;
        for (int k = 0; FcPatternGetString(p, FC_FAMILY, k, &name) == FcResultMatch; ++k)
            f.families.push_back(Folded(FromUtf8(name)));
        for (int k = 0; FcPatternGetString(p, FC_STYLE, k, &name) == FcResultMatch; ++k)
            f.styles.push_back(FromUtf8(name));
        g_faces.faces.push_back(std::move(f));
    }
    FcFontSetDestroy(set);
    // One order whatever fontconfig's: static fonts before named instances.
    std::sort(g_faces.faces.begin(), g_faces.faces.end(), [](const Face& a, const Face& b) {
        return std::make_tuple(a.index >> 16 != 0, a.file, a.index) <
               std::make_tuple(b.index >> 16 != 0, b.file, b.index);
    });
    return g_faces.faces;
}

// The face of a family (folded) in a style: one whose own style name says
// so before one placed there by weight, then the weight nearest the
// style's, then the first in the list's order. Null when there is none.
const Face* FindFace(const std::vector<Face>& faces, const std::u32string& family, Style wanted) {
    const Face* best = nullptr;
    std::tuple<Rank, int> bestKey{};
    const int target = wanted.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR;
    for (const Face& f : faces) {
        const auto it = std::find(f.families.begin(), f.families.end(), family);
        if (it == f.families.end()) continue;
        Rank rank = Rank::Weighted;
        if (!(StyleIn(f, static_cast<size_t>(it - f.families.begin()), rank) == wanted)) continue;
        const std::tuple<Rank, int> key{rank, std::abs(f.weight - target)};
        if (!best || key < bestKey) {
            best = &f;
            bestKey = key;
        }
    }
    return best;
}

// A language written in each character set, for fontconfig's coverage test.
const char* LanguageOf(int charset) {
    switch (charset) {
    case 0: return "en";
    case 238: return "pl";
    case 204: return "ru";
    case 161: return "el";
    case 177: return "he";
    case 162: return "tr";
    case 178: return "ar";
    case 186: return "lt";
    case 136: return "zh-tw";
    case 134: return "zh-cn";
    case 129: return "ko";
    case 222: return "th";
    case 128: return "ja";
    default: return nullptr;
    }
}

bool IsSfnt(const FcChar8* format) {
    return format && (std::strcmp(reinterpret_cast<const char*>(format), "TrueType") == 0 ||
                      std::strcmp(reinterpret_cast<const char*>(format), "CFF") == 0);
}

} // namespace

bool SetFontFolder(const std::string& folder) {
    g_faces = FaceList{};
    g_folderConfig.reset();
    if (folder.empty()) return true;
    if (!Config()) return false;
    std::unique_ptr<FcConfig, ConfigFree> config(FcConfigCreate());
    if (!config ||
        FcConfigAppFontAddDir(config.get(), reinterpret_cast<const FcChar8*>(folder.c_str())) != FcTrue)
        return false;
    g_folderConfig = std::move(config);
    return true;
}

void SetFaceName(LOGFONT& lf, const std::string& face) {
    size_t n = std::min(face.size(), static_cast<size_t>(LF_FACESIZE - 1));
    std::memcpy(lf.lfFaceName, face.data(), n);
    lf.lfFaceName[n] = '\0';
}

bool FindInstalledFont(const LOGFONT& lf, InstalledFont& out) {
    FcConfig* config = Config();
    std::string faceName(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE));
    if (!config || faceName.empty()) return false;
    const Face* face = FindFace(InstalledFaces(config), Folded(AnsiToQString(faceName)),
                                Style{lf.lfWeight >= 600, lf.lfItalic != 0});
    if (!face) return false;
    out.path = face->file;
    out.faceIndex = face->index;
    return true;
}

std::string EquivalentFamily(const std::string& face) {
    FcConfig* config = Config();
    if (!config) return face;
    const std::vector<Face>& faces = InstalledFaces(config);
    Pattern pat(FcPatternCreate());
    const QByteArray family = AnsiToQString(face).toUtf8();
    FcPatternAddString(pat.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.constData()));
    FcConfigSubstitute(config, pat.get(), FcMatchPattern);
    // The face itself and its metric-compatible aliases are bound strongly,
    // the generic families' fonts after them weakly.
    std::string weak;
    FcValue v;
    FcValueBinding binding;
    for (int k = 0; FcPatternGetWithBinding(pat.get(), FC_FAMILY, k, &v, &binding) == FcResultMatch; ++k) {
        if (v.type != FcTypeString) continue;
        const QString name = FromUtf8(v.u.s);
        const std::string ansi = QStringToAnsi(name);
        if (AnsiToQString(ansi) != name || !FindFace(faces, Folded(name), Style{})) continue;
        if (binding != FcValueBindingWeak) return ansi;
        if (weak.empty()) weak = ansi;
    }
    return weak.empty() ? face : weak;
}

int64_t GetFontData(const InstalledFont& font, void* buf, size_t size) {
    int err = 0;
    const int fd = OpenRegularFile(font.path, err);
    if (fd < 0) return GDI_ERROR;
    FileStatus st;
    int64_t result = GDI_ERROR;
    if (GetFileStatus(fd, st) && st.size <= static_cast<uint64_t>(INT64_MAX) &&
        (!buf || (size >= st.size && ReadExactly(fd, buf, st.size, err))))
        result = static_cast<int64_t>(st.size);
    close(fd);
    return result;
}

int EnumFontFamiliesEx(const LOGFONT& lf, const FontEnumProc& proc) {
    FcConfig* config = Config();
    const char* lang = LanguageOf(lf.lfCharSet);
    if (!config || !lang) return 1;
    Pattern pat(FcPatternCreate());
    FcPatternAddString(pat.get(), FC_LANG, reinterpret_cast<const FcChar8*>(lang));
    FcObjectSet* os = FcObjectSetBuild(FC_FAMILY, FC_FONTFORMAT, nullptr);
    FcFontSet* set = FcFontList(config, pat.get(), os);
    FcObjectSetDestroy(os);
    if (!set) return 1;

    // Every family name of every face: a face of a weight or width family
    // also belongs to its wider family. A name the ANSI code page cannot
    // write, or too long for a request, is left out.
    std::map<std::string, int> families; // family -> font type
    for (int i = 0; i < set->nfont; ++i) {
        FcChar8* format = nullptr;
        FcPatternGetString(set->fonts[i], FC_FONTFORMAT, 0, &format);
        FcChar8* family = nullptr;
        for (int k = 0; FcPatternGetString(set->fonts[i], FC_FAMILY, k, &family) == FcResultMatch; ++k) {
            const QString name = FromUtf8(family);
            const std::string ansi = QStringToAnsi(name);
            if (ansi.empty() || ansi.size() >= LF_FACESIZE || AnsiToQString(ansi) != name) continue;
            int& type = families[ansi];
            if (IsSfnt(format)) type = TRUETYPE_FONTTYPE;
        }
    }
    FcFontSetDestroy(set);

    int answer = 1;
    for (const auto& [name, type] : families) {
        LOGFONT f;
        f.lfCharSet = lf.lfCharSet;
        SetFaceName(f, name);
        answer = proc(f, type);
        if (answer == 0) break;
    }
    return answer;
}
