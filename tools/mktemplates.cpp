// Writes a template file ("tmpf/<category>.dat") from its readable source.
//   mktemplates <styles.txt> <templates.txt> <icon font> <out.dat>
//
// The source is a list of lines "kind key=value ..." (values with blanks in
// double quotes); '#' starts a comment line. "template name=... width=...
// height=... background=#RRGGBB" starts a template on a fixed canvas; the
// lines after it are its objects, bottom first, in canvas pixels from the
// top-left corner:
//   rect x= y= w= h= [r=]          circle cx= cy= r=
//   ellipse cx= cy= rx= ry=         ring cx= cy= r= inner=
//   star cx= cy= r= points= inner=(percent of r) [turn=]
//   polygon cx= cy= r= sides= [turn=]
//   path d="M x y L x y Q cx cy x y Z ..."
//   icon code=(hex character code in the icon font) x= y= size=
//        (centred on x, y; size is the larger side)
//   text x= y= size= font= text= [spacing=] [italic=] [warp= bend= origin=]
//        (centred on x, y; size is the font's height; spacing, italic, bend
//        and origin in percent)
// Every object takes [rotate=degrees] [name=] [blend=composition code]
// (no two objects of a template may be listed alike in the context menu)
// [style=name of a style of styles.txt] and then "block.field=value" style
// settings as in styles.txt.

#include "OutlineSource.h"
#include "StyleSource.h"

#include "graphics/DataEnvelope.h"
#include "graphics/FtLib.h"
#include "platform/core/CArchive.h"
#include "scene/KxSceneHolder.h"
#include "scene/KxText.h"
#include "scene/TemplateFile.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>

namespace {

using Attrs = std::vector<std::pair<std::string, std::string>>;

// The kind word and the key=value pairs of a line; false when malformed.
bool SplitLine(const std::string& line, std::string& kind, Attrs& attrs) {
    size_t i = line.find_first_of(" \t");
    kind = line.substr(0, i);
    while (i != std::string::npos && i < line.size()) {
        i = line.find_first_not_of(" \t", i);
        if (i == std::string::npos) break;
        const size_t eq = line.find('=', i);
        if (eq == std::string::npos) return false;
        std::string key = line.substr(i, eq - i), value;
        if (key.find_first_of(" \t") != std::string::npos) return false;
        i = eq + 1;
        if (i < line.size() && line[i] == '"') {
            const size_t end = line.find('"', i + 1);
            if (end == std::string::npos) return false;
            value = line.substr(i + 1, end - i - 1);
            i = end + 1;
        } else {
            const size_t end = line.find_first_of(" \t", i);
            value = line.substr(i, end == std::string::npos ? std::string::npos : end - i);
            i = end;
        }
        attrs.emplace_back(key, value);
    }
    return true;
}

// Takes the attributes of one line by name; what is left over are the
// style settings.
class Line {
  public:
    Line(Attrs attrs, SourceLine at) : attrs_(std::move(attrs)), at_(std::move(at)) {}

    bool Has(const std::string& key) const {
        for (const auto& a : attrs_)
            if (a.first == key) return true;
        return false;
    }
    std::string Text(const std::string& key) {
        for (auto it = attrs_.begin(); it != attrs_.end(); ++it)
            if (it->first == key) {
                std::string v = it->second;
                attrs_.erase(it);
                return v;
            }
        SourceError(at_, "missing " + key + "=");
    }
    double Number(const std::string& key) {
        double v = 0;
        if (!ParseNumber(Text(key), v)) SourceError(at_, key + "= is not a number");
        return v;
    }
    double Number(const std::string& key, double fallback) { return Has(key) ? Number(key) : fallback; }
    const SourceLine& at() const { return at_; }
    const Attrs& rest() const { return attrs_; }

  private:
    Attrs attrs_;
    SourceLine at_;
};

OutlinePath ShapeOutline(const std::string& kind, Line& l) {
    OutlinePath p;
    if (kind == "rect") {
        const double x = l.Number("x"), y = l.Number("y");
        p.contours.push_back(RoundRect(x, y, l.Number("w"), l.Number("h"), l.Number("r", 0)));
    } else if (kind == "circle") {
        const double cx = l.Number("cx"), cy = l.Number("cy"), r = l.Number("r");
        p.contours.push_back(Ellipse(cx, cy, r, r));
    } else if (kind == "ellipse") {
        const double cx = l.Number("cx"), cy = l.Number("cy");
        p.contours.push_back(Ellipse(cx, cy, l.Number("rx"), l.Number("ry")));
    } else if (kind == "ring") {
        const double cx = l.Number("cx"), cy = l.Number("cy"), r = l.Number("r"), inner = l.Number("inner");
        if (!(inner > 0 && inner < r)) SourceError(l.at(), "a ring needs 0 < inner < r");
        p.contours.push_back(Ellipse(cx, cy, r, r));
        p.contours.push_back(Ellipse(cx, cy, inner, inner, true));
    } else if (kind == "star") {
        const double cx = l.Number("cx"), cy = l.Number("cy"), r = l.Number("r");
        const int n = int(l.Number("points"));
        if (n < 3) SourceError(l.at(), "a star needs 3 points or more");
        p.contours.push_back(Star(cx, cy, r, n, l.Number("inner") / 100, l.Number("turn", 0)));
    } else if (kind == "polygon") {
        const double cx = l.Number("cx"), cy = l.Number("cy"), r = l.Number("r");
        const int n = int(l.Number("sides"));
        if (n < 3) SourceError(l.at(), "a polygon needs 3 sides or more");
        p.contours.push_back(Star(cx, cy, r, n, 1, l.Number("turn", 0)));
    } else if (kind == "path") {
        if (!ParsePath(l.Text("d"), p)) SourceError(l.at(), "bad path");
    } else {
        SourceError(l.at(), "unknown kind " + kind);
    }
    return p;
}

// Places an object's unit box (centred on the origin, larger side 1) at the
// canvas point (x, y) with that size and turn; the scene's origin is the
// canvas centre.
Mat4 Placement(double size, double turn, double x, double y, const KxSceneHolder& scene) {
    return MatScale(float(size)) * MatRotateZ(float(turn * kPi / 180)) *
           MatTranslateXY(float(x - scene.width / 2.0), float(y - scene.height / 2.0));
}

// The glyph of the icon font for the character code written in hex.
void IconOutline(FT_Face icons, Line& l, CuShape& out) {
    const std::string hex = l.Text("code");
    char* end = nullptr;
    const unsigned long code = std::strtoul(hex.c_str(), &end, 16);
    const FT_UInt index = hex.empty() || *end ? 0 : FT_Get_Char_Index(icons, code);
    if (index == 0 || FT_Load_Glyph(icons, index, FT_LOAD_NO_SCALE) != 0 ||
        icons->glyph->format != FT_GLYPH_FORMAT_OUTLINE || icons->glyph->outline.n_points == 0)
        SourceError(l.at(), "no outline glyph for code=" + hex);
    out.Append(icons->glyph->outline);
}

void AddObject(KxSceneHolder& scene, const std::string& kind, Line& l, const std::vector<StyleDef>& styles,
               FT_Face icons) {
    KxShape* obj;
    const double turn = l.Number("rotate", 0);
    if (kind == "icon") {
        CuShape outline;
        IconOutline(icons, l, outline);
        obj = new KxShape;
        scene.objs.push_back(obj);
        obj->SetOutline(outline);
        const double x = l.Number("x"), y = l.Number("y");
        obj->mat = Placement(l.Number("size"), turn, x, y, scene);
        outline.Reset();
    } else if (kind == "text") {
        auto* t = new KxText;
        scene.objs.push_back(t);
        t->text = l.Text("text");
        t->font = l.Text("font");
        t->spacing = float(l.Number("spacing", 0) / 100);
        t->italic = float(l.Number("italic", 0) / 100);
        t->warp0 = uint32_t(l.Number("warp", 0));
        t->warp1 = float(l.Number("bend", 75) / 100);
        t->warp2 = float(l.Number("origin", 0) / 100);
        const double x = l.Number("x"), y = l.Number("y");
        t->mat = Placement(l.Number("size"), turn, x, y, scene);
        t->SetCaretEnd();
        obj = t;
    } else {
        const OutlinePath path = ShapeOutline(kind, l);
        double x0, y0, x1, y1;
        path.Bounds(x0, y0, x1, y1);
        CuShape outline;
        path.Build(outline);
        if (outline.IsEmpty()) SourceError(l.at(), "the outline could not be built");
        obj = new KxShape;
        scene.objs.push_back(obj);
        obj->SetOutline(outline);
        obj->mat = Placement(std::max(x1 - x0, y1 - y0), turn, (x0 + x1) / 2, (y0 + y1) / 2, scene);
        outline.Reset();
    }
    // A text without a name is listed by its words, a shape by its kind.
    obj->name = l.Has("name") ? l.Text("name") : obj->type == KXT_TEXT ? "" : kind;
    const std::string label = obj->GetMenuLabel();
    for (const KxObj* other : scene.objs)
        if (other != obj && other->GetMenuLabel() == label)
            SourceError(l.at(), "another object of this template is listed as \"" + label + "\": name= tells them apart");
    obj->blend = uint32_t(l.Number("blend", 0));
    if (l.Has("style")) {
        const std::string name = l.Text("style");
        const StyleDef* style = FindStyle(styles, name);
        if (!style) SourceError(l.at(), "no style named " + name);
        ApplyStyle(*obj, *style);
    }
    for (const auto& [key, value] : l.rest())
        if (!ApplySetting(*obj, key, value))
            SourceError(l.at(), "unknown key or bad value: " + key + "=" + value);
}

std::vector<std::unique_ptr<KxSceneHolder>> ReadTemplates(const std::string& path,
                                                          const std::vector<StyleDef>& styles, FT_Face icons) {
    std::ifstream in(path);
    SourceLine at{path, 0};
    if (!in) SourceError(at, "cannot be read");
    std::vector<std::unique_ptr<KxSceneHolder>> scenes;
    for (std::string raw; std::getline(in, raw);) {
        ++at.line;
        const std::string text = Trim(raw);
        if (text.empty() || text[0] == '#') continue;
        std::string kind;
        Attrs attrs;
        if (!SplitLine(text, kind, attrs)) SourceError(at, "expected kind key=value ...");
        Line l(std::move(attrs), at);
        if (kind == "template") {
            auto s = std::make_unique<KxSceneHolder>();
            s->name = l.Text("name");
            s->fixed = 1;
            s->width = int32_t(l.Number("width"));
            s->height = int32_t(l.Number("height"));
            if (s->width < 16 || s->height < 16 || s->width > 4000 || s->height > 4000)
                SourceError(at, "canvas size out of range");
            if (!ParseColour(l.Text("background"), s->bkcolor)) SourceError(at, "background is #RRGGBB");
            if (!l.rest().empty()) SourceError(at, "unknown " + l.rest()[0].first + "=");
            scenes.push_back(std::move(s));
            continue;
        }
        if (scenes.empty()) SourceError(at, "an object before the first template");
        AddObject(*scenes.back(), kind, l, styles, icons);
    }
    return scenes;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: mktemplates <styles.txt> <templates.txt> <icon font> <out.dat>\n");
        return 2;
    }
    FtLib::InitLibrary();
    FT_Face icons;
    if (FT_New_Face(FtLib::library, argv[3], 0, &icons) != 0) {
        std::fprintf(stderr, "mktemplates: cannot open the icon font %s\n", argv[3]);
        return 1;
    }
    bool ok;
    {
        const auto scenes = ReadTemplates(argv[2], ReadStyleFile(argv[1]), icons);
        ok = WriteDataFile(argv[4], DataFileKind::Template, [&scenes](CArchive& ar) {
            ar << TemplateFile::kMagic << TemplateFile::kVersion << uint32_t(scenes.size());
            for (const auto& s : scenes)
                if (!s->Write(ar)) return false;
            return true;
        });
    }
    FT_Done_Face(icons);
    FtLib::FreeLibrary();
    return ok ? 0 : 1;
}
