/*
 * Tells in words how two saved projects differ. Equal bytes give an empty answer; otherwise both
 * are read back into KxSceneHolder documents, and a Differences collector compares the canvas
 * settings, then the top-level objects pairwise, recursing into groups, adding one phrase per
 * difference. Style blocks are compared as the bytes CArchive writes for them, so no per-field
 * equality is needed. Only the first few phrases are kept and the rest are counted. When both
 * documents read back but no phrase is found, the answer falls back to the offset of the first
 * differing byte.
 */
#include "monkey/DocumentDiff.h"

#include "platform/core/CArchive.h"
#include "scene/KxBitmap.h"
#include "scene/KxSceneHolder.h"
#include "scene/KxText.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <typeinfo>
#include <utility>

namespace {

// At most six phrases are kept; any beyond that only add to the "and N more" count.
constexpr size_t kMostTold = 6;

using Bytes = std::vector<uint8_t>;

// Runs write against an archive over an in-memory vector; the bytes returned are those present
// after Close.
Bytes Written(const std::function<void(CArchive&)>& write) {
    Bytes out;
    CArchive ar(out);
    write(ar);
    ar.Close();
    return out;
}

// %g gives the shortest form, so 12.0 prints as "12", 1 as "1" and 0.01 as "0.01", which is how
// matrices read as "0,0 vs 12,0".
std::string Number(float v) {
    char s[32];
    std::snprintf(s, sizeof s, "%g", static_cast<double>(v));
    return s;
}

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// Any type tag other than text, shape or bitmap is reported as "group".
const char* KindOf(const KxObj& o) {
    switch (o.type) {
    case KXT_TEXT: return "text";
    case KXT_SHAPE: return "shape";
    case KXT_BITMAP: return "bitmap";
    default: return "group";
    }
}

// The object as the report names it: its place, kind, and name or text.
std::string NameOf(const std::string& place, const KxObj& o) {
    // The name comes first; an unnamed text falls back to its text. For example, a shape "circle"
    // gives "object 0 (shape \"circle\")", and an unnamed shape gives "object 0 (shape)".
    std::string what = o.name;
    if (what.empty())
        if (const auto* t = dynamic_cast<const KxText*>(&o)) what = t->text;
    return place + " (" + KindOf(o) + (what.empty() ? "" : " " + Quoted(what)) + ")";
}

// The parts of an object's record that a user tells apart, each as its bytes.
std::vector<std::pair<std::string, Bytes>> Parts(KxObj& o) {
    // Object compares pa[i] with pb[i] by index, so both objects must yield their parts in the
    // same order. Object only gets here after checking that both have the same dynamic type, which
    // keeps the lists aligned.
    std::vector<std::pair<std::string, Bytes>> parts = {
        {"name", Written([&](CArchive& ar) { ar << o.name; })},
        {"blend mode", Written([&](CArchive& ar) { ar << o.blend; })},
        {"Reflection", Written([&](CArchive& ar) { o.reflect.Write(ar); })},
        {"Gloss", Written([&](CArchive& ar) { o.glitter.Write(ar); })},
    };
    if (auto* s = dynamic_cast<KxShape*>(&o)) {
        const std::pair<std::string, std::function<void(CArchive&)>> more[] = {
            {"opacity", [&](CArchive& ar) { ar << s->opacity; }},
            {"blur", [&](CArchive& ar) { ar << s->blur; }},
            {"embolden", [&](CArchive& ar) { ar << s->embolden; }},
            {"outline", [&](CArchive& ar) { s->shape.Write(ar); }},
            {"Shape Fill", [&](CArchive& ar) { s->gradient.Write(ar); }},
            {"Emboss", [&](CArchive& ar) { s->emboss.Write(ar); }},
            {"Drop Shadow", [&](CArchive& ar) { s->outshad.Write(ar); }},
            {"Inner Shadow", [&](CArchive& ar) { s->inshad.Write(ar); }},
            {"Stroke", [&](CArchive& ar) { s->stroke.Write(ar); }},
            {"Outer Glow", [&](CArchive& ar) { s->outglow.Write(ar); }},
            {"Inner Glow", [&](CArchive& ar) { s->inglow.Write(ar); }},
        };
        for (const auto& [name, write] : more) parts.emplace_back(name, Written(write));
    }
    if (auto* t = dynamic_cast<KxText*>(&o)) {
        parts.emplace_back("font", Written([&](CArchive& ar) { ar << t->font; }));
        parts.emplace_back("spacing, slant or warp", Written([&](CArchive& ar) {
                               // These fields share one part, so the report cannot say which of
                               // them changed.
                               ar << t->spacing << t->italic << t->warp1 << t->warp2 << t->warp0;
                           }));
    }
    if (auto* b = dynamic_cast<KxBitmap*>(&o)) {
        parts.emplace_back("image", Written([&](CArchive& ar) { ar << b->bmid; }));
        parts.emplace_back("colour shift or opacity", Written([&](CArchive& ar) {
                               ar << b->cshift.h << b->cshift.l << b->cshift.s << b->opacity;
                           }));
    }
    return parts;
}

// Collects the phrases of one comparison; Add is the only way a phrase gets in.
class Differences {
  public:
    void Add(std::string what) {
        if (told_.size() < kMostTold) told_.push_back(std::move(what));
        else ++more_;
    }
    // The first Add always lands in told_, so a non-zero more_ implies told_ is not empty.
    bool any() const { return !told_.empty(); }
    std::string Text() const {
        std::string out;
        for (const std::string& t : told_) out += (out.empty() ? "" : "; ") + t;
        if (more_) out += "; and " + std::to_string(more_) + " more";
        return out;
    }

    // The canvas settings.
    void Canvas(const KxSceneHolder& a, const KxSceneHolder& b) {
        // Both sides are rendered as strings and compared as strings. A background difference
        // below %g's six significant digits finds no phrase and leaves the byte fallback to report
        // it.
        const std::pair<const char*, std::pair<std::string, std::string>> fields[] = {
            {"fixed size", {std::to_string(a.fixed), std::to_string(b.fixed)}},
            {"width", {std::to_string(a.width), std::to_string(b.width)}},
            {"height", {std::to_string(a.height), std::to_string(b.height)}},
            {"units", {std::to_string(a.units), std::to_string(b.units)}},
            {"dpi", {std::to_string(a.dpi), std::to_string(b.dpi)}},
            {"background",
             {Number(a.bkcolor.h) + "," + Number(a.bkcolor.l) + "," + Number(a.bkcolor.s),
              Number(b.bkcolor.h) + "," + Number(b.bkcolor.l) + "," + Number(b.bkcolor.s)}},
            {"transparent", {std::to_string(a.transparent), std::to_string(b.transparent)}},
        };
        // For example, a width of 800 against 640 adds "canvas width 800 vs 640".
        for (const auto& [name, values] : fields)
            if (values.first != values.second) Add("canvas " + std::string(name) + " " + values.first + " vs " + values.second);
    }

    // The objects of two groups, pairwise; place names the group ("" for the document).
    void Objects(const std::string& place, const KxGroup& a, const KxGroup& b) {
        // After a count mismatch the common prefix is still compared. An object appended at the
        // end gives only "object count 2 vs 3", but one inserted at the front shifts every later
        // pair and reports those too.
        if (a.objs.size() != b.objs.size())
            Add((place.empty() ? std::string("object count ") : place + ": object count ") +
                std::to_string(a.objs.size()) + " vs " + std::to_string(b.objs.size()));
        // Top-level places read "object 1"; nested ones read "object 1, its object 0".
        for (size_t i = 0; i < std::min(a.objs.size(), b.objs.size()); ++i)
            Object((place.empty() ? std::string("object ") : place + ", its object ") + std::to_string(i), *a.objs[i],
                   *b.objs[i]);
    }

  private:
    void Object(const std::string& place, KxObj& a, KxObj& b) {
        const std::string name = NameOf(place, a);
        // Both the type tag and the dynamic type must match; otherwise one phrase is added and
        // nothing deeper is compared, since the static casts and Parts below depend on the two
        // being the same class.
        if (a.type != b.type || typeid(a) != typeid(b)) {
            Add(name + " vs " + NameOf(place, b) + ": another kind of object");
            return;
        }
        if (auto* t = dynamic_cast<KxText*>(&a); t && t->text != static_cast<KxText&>(b).text)
            Add(name + ": text differs (" + Quoted(t->text) + " vs " + Quoted(static_cast<KxText&>(b).text) + ")");
        Matrix(name, a.mat, b.mat);
        const auto pa = Parts(a), pb = Parts(b);
        for (size_t i = 0; i < pa.size(); ++i)
            if (pa[i].second != pb[i].second) Add(name + ": " + pa[i].first + " differs");
        // The same place is passed down, so a group's members are named "<place>, its object <i>".
        if (auto* g = dynamic_cast<KxGroup*>(&a)) Objects(place, *g, static_cast<KxGroup&>(b));
    }

    void Matrix(const std::string& name, const Mat4& a, const Mat4& b) {
        const auto list = [](const Mat4& m, const std::vector<int>& at) {
            std::string out;
            for (int i : at) out += (out.empty() ? "" : ",") + Number(m.m[i]);
            return out;
        };
        // The indices name elements of m.m. For example, MatTranslateXY(12, 0) against an identity
        // matrix differs only at 12 and 13, giving "translation differs (0,0 vs 12,0)".
        const std::pair<const char*, std::vector<int>> parts[] = {
            {"translation", {12, 13}},
            {"scale and rotation", {0, 1, 4, 5}},
            {"depth", {2, 3, 6, 7, 8, 9, 10, 11, 14, 15}},
        };
        for (const auto& [what, at] : parts)
            if (list(a, at) != list(b, at))
                Add(name + ": matrix " + what + " differs (" + list(a, at) + " vs " + list(b, at) + ")");
    }

    std::vector<std::string> told_;
    size_t more_ = 0;
};

// Gives null when Read fails, throws anything, or leaves bytes unread, so trailing bytes count as
// not reading back.
std::unique_ptr<KxSceneHolder> ReadBack(const Bytes& bytes) {
    auto doc = std::make_unique<KxSceneHolder>();
    try {
        CArchive ar(bytes.data(), bytes.size());
        if (doc->Read(ar) && ar.BytesLeft() == 0) return doc;
    } catch (...) {
    }
    return nullptr;
}

} // namespace

std::string DescribeDifference(const Bytes& a, const Bytes& b) {
    if (a == b) return {};
    const std::unique_ptr<KxSceneHolder> da = ReadBack(a), db = ReadBack(b);
    // When both fail, only "first" is named.
    if (!da || !db)
        return std::string("the ") + (!da ? "first" : "second") + " document does not read back (" +
               std::to_string(a.size()) + " vs " + std::to_string(b.size()) + " bytes)";
    Differences d;
    d.Canvas(*da, *db);
    d.Objects("", *da, *db);
    // The byte fallback is reached only when both documents read back and agree in every compared
    // part.
    if (d.any()) return d.Text();
    size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
    return "the bytes differ from byte " + std::to_string(at) + " (" + std::to_string(a.size()) + " vs " +
           std::to_string(b.size()) + " bytes): the images held";
}
