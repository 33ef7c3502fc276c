#include "platform/core/InstalledFonts.h"

#include "platform/core/CodePage.h"

#include <fontconfig/fontconfig.h>

#include <QList>
#include <QString>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace {

struct PatternFree {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using Pattern = std::unique_ptr<FcPattern, PatternFree>;

struct Library {
    bool ready = FcInit() == FcTrue;
    ~Library() {
        if (ready) FcFini();
    }
};

struct ConfigFree {
    void operator()(FcConfig* c) const { FcConfigDestroy(c); }
};
std::unique_ptr<FcConfig, ConfigFree> g_folderConfig; // SetFontFolder's

FcConfig* Config() {
    static Library library;
    if (!library.ready) return nullptr;
    return g_folderConfig ? g_folderConfig.get() : FcConfigGetCurrent();
}

// A name folded character by character, as a comparison without regard to
// case folds it.
std::u32string Folded(const QString& name) {
    std::u32string key;
    for (char32_t c : name.toUcs4()) key.push_back(QChar::toCaseFolded(c));
    return key;
}

// Every family name of every font of a configuration, folded, made on first
// use: a request for a family no font has finds nothing, without
// fontconfig's costly match.
struct FamilyNames {
    FcConfig* config = nullptr;
    std::set<std::u32string> folded;
};
FamilyNames g_families;

const std::set<std::u32string>& InstalledFamilies(FcConfig* config) {
    if (g_families.config == config) return g_families.folded;
    g_families = FamilyNames{config, {}};
    Pattern all(FcPatternCreate());
    FcObjectSet* os = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* set = FcFontList(config, all.get(), os);
    FcObjectSetDestroy(os);
    if (!set) return g_families.folded;
    FcChar8* name = nullptr;
    for (int i = 0; i < set->nfont; ++i)
        for (int k = 0; FcPatternGetString(set->fonts[i], FC_FAMILY, k, &name) == FcResultMatch; ++k)
            g_families.folded.insert(Folded(QString::fromUtf8(reinterpret_cast<const char*>(name))));
    FcFontSetDestroy(set);
    return g_families.folded;
}

std::string Utf8ToAnsi(const FcChar8* s) {
    return QStringToAnsi(QString::fromUtf8(reinterpret_cast<const char*>(s)));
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
    g_families = FamilyNames{};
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
    QByteArray family = AnsiToQString(faceName).toUtf8();
    if (!InstalledFamilies(config).count(Folded(QString::fromUtf8(family)))) return false;
    const bool bold = lf.lfWeight >= 600;
    const bool italic = lf.lfItalic != 0;

    Pattern pat(FcPatternCreate());
    FcPatternAddString(pat.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.constData()));
    FcPatternAddInteger(pat.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pat.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(config, pat.get(), FcMatchPattern);
    FcDefaultSubstitute(pat.get());
    FcResult result = FcResultNoMatch;
    Pattern match(FcFontMatch(config, pat.get(), &result));
    if (!match) return false;

    FcChar8* file = nullptr;
    int index = 0;
    if (FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch) return false;
    FcPatternGetInteger(match.get(), FC_INDEX, 0, &index);

    // The match carries fontconfig's synthetic bold and slant: look at the
    // face's own family and style.
    Pattern own(FcPatternCreate());
    FcPatternAddString(own.get(), FC_FILE, file);
    FcPatternAddInteger(own.get(), FC_INDEX, index);
    FcObjectSet* os = FcObjectSetBuild(FC_FAMILY, FC_WEIGHT, FC_SLANT, nullptr);
    FcFontSet* set = FcFontList(config, own.get(), os);
    FcObjectSetDestroy(os);
    if (!set) return false;
    std::unique_ptr<FcFontSet, void (*)(FcFontSet*)> hold(set, FcFontSetDestroy);
    if (set->nfont < 1) return false;
    FcPattern* face = set->fonts[0];

    bool sameFamily = false;
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(face, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
        if (QString::fromUtf8(reinterpret_cast<const char*>(name))
                .compare(QString::fromUtf8(family), Qt::CaseInsensitive) == 0) {
            sameFamily = true;
            break;
        }
    }
    int weight = 0, slant = 0;
    if (!sameFamily || FcPatternGetInteger(face, FC_WEIGHT, 0, &weight) != FcResultMatch ||
        FcPatternGetInteger(face, FC_SLANT, 0, &slant) != FcResultMatch)
        return false;
    if ((weight >= FC_WEIGHT_DEMIBOLD) != bold || (slant != FC_SLANT_ROMAN) != italic) return false;

    out.path = reinterpret_cast<const char*>(file);
    out.faceIndex = index & 0xFFFF; // the upper bits name a variation instance
    return true;
}

int64_t GetFontData(const InstalledFont& font, void* buf, size_t size) {
    std::error_code ec;
    uintmax_t n = std::filesystem::file_size(font.path, ec);
    if (ec || n > static_cast<uintmax_t>(INT64_MAX)) return GDI_ERROR;
    if (!buf) return static_cast<int64_t>(n);
    if (size < n) return GDI_ERROR;
    std::ifstream in(font.path, std::ios::binary);
    if (!in.read(static_cast<char*>(buf), static_cast<std::streamsize>(n)) ||
        static_cast<uintmax_t>(in.gcount()) != n)
        return GDI_ERROR;
    return static_cast<int64_t>(n);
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

    std::map<std::string, int> families; // family -> font type
    for (int i = 0; i < set->nfont; ++i) {
        FcChar8* family = nullptr;
        FcChar8* format = nullptr;
        if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &family) != FcResultMatch) continue;
        FcPatternGetString(set->fonts[i], FC_FONTFORMAT, 0, &format);
        int& type = families[Utf8ToAnsi(family)];
        if (IsSfnt(format)) type = TRUETYPE_FONTTYPE;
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
