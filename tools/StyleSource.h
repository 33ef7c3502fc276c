#pragma once

// The readable style sources of the data tools. A style is a list of
// "block.field = value" settings applied to a shape through its property
// keys ("styles." is added), in the units the style pages show. Values:
// integers, colours "#RRGGBB", gradients "pos:#RRGGBB ... / pos:opacity ..."
// (positions and opacities in percent; without the opacity part the gradient
// is opaque), the gloss shape as four "x,y" points. A malformed source ends
// the tool with a message naming the file and line.

#include "graphics/GradDef.h"
#include "graphics/HlsColor.h"
#include "graphics/Mat4.h"
#include "scene/KxShape.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

struct SourceLine {
    std::string file;
    int line = 0;
};

[[noreturn]] inline void SourceError(const SourceLine& at, const std::string& what) {
    std::fprintf(stderr, "%s:%d: %s\n", at.file.c_str(), at.line, what.c_str());
    std::exit(1);
}

inline std::string Trim(std::string_view s) {
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string_view::npos) return {};
    const size_t b = s.find_last_not_of(" \t\r");
    return std::string(s.substr(a, b - a + 1));
}

inline std::vector<std::string> SplitWords(std::string_view s) {
    std::vector<std::string> words;
    std::istringstream in{std::string(s)};
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

inline bool ParseNumber(std::string_view s, double& v) {
    const std::string t(s);
    char* end = nullptr;
    v = std::strtod(t.c_str(), &end);
    return !t.empty() && end == t.c_str() + t.size();
}

inline bool ParseInt(std::string_view s, long& v) {
    const std::string t(s);
    char* end = nullptr;
    v = std::strtol(t.c_str(), &end, 10);
    return !t.empty() && end == t.c_str() + t.size();
}

inline bool ParseColour(std::string_view s, HlsColor& out) {
    if (s.size() != 7 || s[0] != '#') return false;
    unsigned v = 0;
    for (char c : s.substr(1)) {
        const int d = c >= '0' && c <= '9'   ? c - '0'
                      : c >= 'A' && c <= 'F' ? c - 'A' + 10
                      : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                             : -1;
        if (d < 0) return false;
        v = v * 16 + unsigned(d);
    }
    RgbColor rgb{float(v >> 16 & 255), float(v >> 8 & 255), float(v & 255)};
    out = RgbToHls(rgb);
    return true;
}

// "pos:#RRGGBB ..." optionally followed by "/ pos:opacity ...", at least two
// stops of each kind (the gradient editor keeps at least two).
inline bool ParseGradient(std::string_view s, GradDef& gd) {
    gd.colors.clear();
    gd.opacs.clear();
    std::vector<GradStop>* list = &gd.colors;
    for (const std::string& w : SplitWords(s)) {
        if (w == "/") {
            if (list == &gd.opacs) return false;
            list = &gd.opacs;
            continue;
        }
        const size_t colon = w.find(':');
        double pos = 0;
        if (colon == std::string::npos || !ParseNumber(std::string_view(w).substr(0, colon), pos) ||
            pos < 0 || pos > 100)
            return false;
        GradStop stop;
        stop.pos = float(pos / 100);
        const std::string_view value = std::string_view(w).substr(colon + 1);
        if (list == &gd.colors) {
            if (!ParseColour(value, stop.colour)) return false;
        } else {
            double o = 0;
            if (!ParseNumber(value, o) || o < 0 || o > 100) return false;
            stop.opacity = float(o / 100);
        }
        list->push_back(stop);
    }
    if (gd.opacs.empty()) {
        gd.opacs.resize(2);
        gd.opacs[0].opacity = gd.opacs[1].opacity = 1;
        gd.opacs[1].pos = 1;
    }
    return gd.colors.size() >= 2 && gd.opacs.size() >= 2;
}

inline bool ParseGlossPoints(std::string_view s, Vec3 pts[4]) {
    const std::vector<std::string> words = SplitWords(s);
    if (words.size() != 4) return false;
    for (int i = 0; i < 4; ++i) {
        const size_t comma = words[i].find(',');
        double x = 0, y = 0;
        if (comma == std::string::npos || !ParseNumber(std::string_view(words[i]).substr(0, comma), x) ||
            !ParseNumber(std::string_view(words[i]).substr(comma + 1), y))
            return false;
        pts[i] = {float(x), float(y), 0};
    }
    return true;
}

enum class StyleValue { Int, Colour, Gradient, Gloss };

// Every settable field and the kind of its value.
inline const std::map<std::string, StyleValue>& StyleKeys() {
    static const std::map<std::string, StyleValue> keys = [] {
        std::map<std::string, StyleValue> k;
        const auto add = [&k](const char* block, std::initializer_list<const char*> ints,
                              std::initializer_list<const char*> colours = {},
                              const char* gradient = nullptr) {
            for (const char* f : ints)
                k[std::string(block) + "." + f] = StyleValue::Int;
            for (const char* f : colours)
                k[std::string(block) + "." + f] = StyleValue::Colour;
            if (gradient) k[std::string(block) + "." + gradient] = StyleValue::Gradient;
        };
        add("gradient", {"fill", "opacity", "angle", "scale", "horg", "vorg"}, {"color"}, "gd");
        add("emboss", {"enable", "depth", "size", "angle", "soften", "contour"});
        add("outshad", {"enable", "opacity", "size", "spread", "distance", "angle"}, {"color"});
        add("inshad", {"enable", "opacity", "size", "choke", "distance", "angle"}, {"color"});
        add("stroke", {"enable", "style", "opacity", "size", "fill", "gangle", "gscale"}, {"color"}, "gd");
        add("outglow", {"enable", "opacity", "size", "spread"}, {"color"});
        add("inglow", {"enable", "opacity", "size", "choke", "style"}, {"color"});
        add("general", {"opacity", "blur", "embolden"});
        add("reflect", {"enable", "opacity", "size", "pos"});
        add("glitter", {"enable", "opacity", "rotate", "grad", "grada"});
        k["glitter.shape"] = StyleValue::Gloss;
        return k;
    }();
    return keys;
}

// Applies "block.field" = value to shape: the shape's blocks through its
// property keys (the shape is selected meanwhile), reflection and gloss
// through their own blocks. false for an unknown key or a malformed value.
inline bool ApplySetting(KxShape& shape, const std::string& key, const std::string& value) {
    const auto it = StyleKeys().find(key);
    if (it == StyleKeys().end()) return false;
    long n = 0;
    HlsColor colour;
    GradDef gd;
    Vec3 pts[4];
    PropValue v = 0;
    switch (it->second) {
    case StyleValue::Int:
        if (!ParseInt(value, n)) return false;
        v = n;
        break;
    case StyleValue::Colour:
        if (!ParseColour(value, colour)) return false;
        v = PropFromPtr(&colour);
        break;
    case StyleValue::Gradient:
        if (!ParseGradient(value, gd)) return false;
        v = PropFromPtr(&gd);
        break;
    case StyleValue::Gloss:
        if (!ParseGlossPoints(value, pts)) return false;
        v = PropFromPtr(&pts[0].x);
        break;
    }
    const size_t dot = key.find('.');
    const std::string block = key.substr(0, dot), field = key.substr(dot + 1);
    if (block == "reflect")
        shape.reflect.SetProp(field, v);
    else if (block == "glitter")
        shape.glitter.SetProp(field, v);
    else {
        const uint32_t was = shape.selected;
        shape.selected = 1;
        shape.SetProp("styles." + key, v);
        shape.selected = was;
    }
    return true;
}

struct StyleSetting {
    std::string key;
    std::string value;
    SourceLine at;
};

struct StyleDef {
    std::string name;
    std::vector<StyleSetting> settings;
};

// "key = value" split at the first '='; false when there is none.
inline bool SplitSetting(const std::string& line, std::string& key, std::string& value) {
    const size_t eq = line.find('=');
    if (eq == std::string::npos) return false;
    key = Trim(std::string_view(line).substr(0, eq));
    value = Trim(std::string_view(line).substr(eq + 1));
    return !key.empty();
}

// The styles of a file: "[Name]" starts one, "key = value" lines follow;
// blank lines and lines starting with '#' are skipped. Every setting is
// checked on a scratch shape.
inline std::vector<StyleDef> ReadStyleFile(const std::string& path) {
    std::ifstream in(path);
    SourceLine at{path, 0};
    if (!in) SourceError(at, "cannot be read");
    std::vector<StyleDef> styles;
    KxShape scratch;
    for (std::string raw; std::getline(in, raw);) {
        ++at.line;
        const std::string line = Trim(raw);
        if (line.empty() || line[0] == '#') continue;
        if (line.front() == '[') {
            if (line.back() != ']' || line.size() < 3) SourceError(at, "a style name is written [Name]");
            styles.push_back({line.substr(1, line.size() - 2), {}});
            continue;
        }
        StyleSetting s;
        s.at = at;
        if (styles.empty() || !SplitSetting(line, s.key, s.value))
            SourceError(at, "expected [Name] or key = value");
        if (!ApplySetting(scratch, s.key, s.value)) SourceError(at, "unknown key or bad value: " + line);
        styles.back().settings.push_back(s);
    }
    return styles;
}

inline const StyleDef* FindStyle(const std::vector<StyleDef>& styles, const std::string& name) {
    for (const StyleDef& s : styles)
        if (s.name == name) return &s;
    return nullptr;
}

inline void ApplyStyle(KxShape& shape, const StyleDef& style) {
    for (const StyleSetting& s : style.settings)
        if (!ApplySetting(shape, s.key, s.value)) SourceError(s.at, "unknown key or bad value");
}
