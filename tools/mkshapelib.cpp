// Writes the shapes and icons library:
//   mkshapelib <shapes.txt> <icons.txt> <icon font> <outf.dat> <outm.dat>
// Category 0 holds the shapes drawn by the recipes of shapes.txt (the format
// is described at its top), category 1 the glyphs of the icon font named in
// icons.txt. The shapes under "file outm.dat" are stored as the shape objects
// of a project file, which the library takes first; the others, and the
// icons, as point records of "outf.dat" that make one outline each.

#include "ListFile.h"

#include "graphics/CuShape.h"
#include "graphics/DataEnvelope.h"
#include "graphics/FtLib.h"
#include "platform/core/CArchive.h"
#include "scene/KxScene.h"
#include "scene/KxShape.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;
// PutRecord rejects any coordinate above this, because the top bit of the stored x word carries
// the on-curve flag.
constexpr int32_t kMaxCoord = 0x7FFF;  // 15 bits per stored coordinate
// The most points PutRecord accepts for one outline.
constexpr int32_t kMaxPoints = 0x4000; // contour ends are 14 bits
// ReadIcons multiplies this by 64 in its scale, so an icon's larger side ends up at 12800 outline
// units.
constexpr double kIconSize = 200;      // pixels, the larger side of an icon

using Outline = std::unique_ptr<CuShape>;

// Library outlines have no negative coordinates: the control box is moved to
// start at (0, 0).
void MoveToOrigin(FT_Outline& ol) {
    // The control box includes control points, so after the move every point, on or off the curve,
    // has x and y of at least 0; for example, a box with xMin = -30 shifts every x by +30.
    FT_BBox box;
    FT_Outline_Get_CBox(&ol, &box);
    FT_Outline_Translate(&ol, -box.xMin, -box.yMin);
}

// Builds one shape: contours are drawn with the pen of a CuShape and closed
// with the orientation their role asks for.
class ShapeBuilder {
  public:
    // open_ is true while a contour has a start point; hole_ marks the contour being drawn as a
    // hole and is cleared by Close.
    ShapeBuilder() : out_(std::make_unique<CuShape>()) {}

    // Closes first, so the hole flag applies to the next contour only.
    void Hole() {
        Close();
        hole_ = true;
    }
    // Every Move ends the contour in progress, so each Move begins a new contour.
    void Move(double x, double y) {
        Close();
        out_->MoveTo(V(x, y));
        open_ = true;
    }
    void Line(double x, double y) {
        // With no open contour, a Line starts one; a point within 1e-3 of the pen is skipped, so
        // the end of one arc and the start of the next do not leave a zero-length edge.
        if (!open_) return Move(x, y);
        if (!Same(x, y)) out_->LineTo(V(x, y));
    }
    void Conic(double cx, double cy, double x, double y) {
        if (!open_) throw std::runtime_error("a curve needs a start point");
        out_->ConicTo(V(cx, cy), V(x, y));
    }
    // The arc of the ellipse from angle a0 to a1 (degrees), in conic pieces
    // of 45 degrees at most; a line leads to it from the pen.
    void Arc(double cx, double cy, double rx, double ry, double a0, double a1) {
        // The number of pieces is at least 1; the 1e-9 keeps an exact multiple of 45 from rounding
        // up, so 0 to 360 gives 8 pieces and 270 to 360 gives 2.
        const int n = std::max(1, static_cast<int>(std::ceil(std::abs(a1 - a0) / 45 - 1e-9)));
        // Scaling the radius by k = 1 / cos(step / 2) puts the control point where the tangents at
        // both ends of a piece meet; for 45-degree pieces k is about 1.082.
        const double step = (a1 - a0) / n * kPi / 180, k = 1 / std::cos(step / 2);
        double a = a0 * kPi / 180;
        // This line joins the arc to the pen or starts the contour; in RoundRect it draws the
        // straight edge between corners.
        Line(cx + rx * std::cos(a), cy + ry * std::sin(a));
        for (int i = 0; i < n; ++i, a += step) {
            const double m = a + step / 2, e = a + step;
            // The control point sits at the middle angle of the piece and the end point at its far
            // angle.
            Conic(cx + k * rx * std::cos(m), cy + k * ry * std::sin(m), cx + rx * std::cos(e),
                  cy + ry * std::sin(e));
        }
    }
    // Ends the contour: a last point on the first is dropped, then the points
    // are turned round when they run the wrong way for a fill or a hole.
    void Close() {
        if (!open_) return;
        std::vector<CuPoint>& p = out_->newpnts;
        // A last point with tag 1 that repeats the first point is dropped, so a full 360-degree
        // arc does not store its start twice.
        if (p.size() > 1 && p.back().tag == 1 && p.back().x == p.front().x && p.back().y == p.front().y)
            p.pop_back();
        if (p.size() < 3) throw std::runtime_error("a contour needs three points");
        // Twice the signed area by the shoelace sum, in 64 bits so the products of coordinates
        // cannot overflow.
        int64_t area2 = 0;
        for (size_t i = 0; i < p.size(); ++i) {
            const CuPoint &a = p[i], &b = p[(i + 1) % p.size()];
            area2 += int64_t{a.x} * b.y - int64_t{b.x} * a.y;
        }
        // Fills end with area2 <= 0 and holes with area2 > 0; the square
        // (0,0),(10,0),(10,10),(0,10) gives 200, so it is reversed as a fill and kept as a hole.
        // The first point stays first, so the cycle keeps its start.
        if ((area2 > 0) != hole_) std::reverse(p.begin() + 1, p.end());
        out_->AppendContour();
        open_ = hole_ = false;
    }
    Outline Finish() {
        Close();
        // Finish moves the outline out, so the builder must not be used after it.
        if (out_->IsEmpty()) throw std::runtime_error("a shape needs a contour");
        MoveToOrigin(*out_);
        return std::move(out_);
    }

  private:
    // Points are stored as floats with z = 0.
    static Vec3 V(double x, double y) { return {static_cast<float>(x), static_cast<float>(y), 0}; }
    bool Same(double x, double y) const {
        return std::abs(x - out_->pen.x) < 1e-3 && std::abs(y - out_->pen.y) < 1e-3;
    }

    Outline out_;
    bool open_ = false;
    bool hole_ = false;
};

double Rad(double degrees) {
    return degrees * kPi / 180;
}

// The primitives: each draws one closed contour.
void Polygon(ShapeBuilder& b, const std::vector<std::pair<double, double>>& pts) {
    // pts must hold at least one point, and Close needs three after a repeated last point is
    // dropped.
    b.Move(pts[0].first, pts[0].second);
    for (size_t i = 1; i < pts.size(); ++i)
        b.Line(pts[i].first, pts[i].second);
    b.Close();
}

void RoundRect(ShapeBuilder& b, double x0, double y0, double x1, double y1, double r) {
    // Corners are drawn from 270 degrees round to 180 to 270; with 0,0,100,50 and r = 10, the
    // first arc runs from (90,0) to (100,10), and each later Arc's leading line draws an edge.
    b.Arc(x1 - r, y0 + r, r, r, 270, 360);
    b.Arc(x1 - r, y1 - r, r, r, 0, 90);
    b.Arc(x0 + r, y1 - r, r, r, 90, 180);
    b.Arc(x0 + r, y0 + r, r, r, 180, 270);
    b.Close();
}

void Star(ShapeBuilder& b, double cx, double cy, double r1, double r2, int n, double rot) {
    std::vector<std::pair<double, double>> pts;
    // 2n points alternate between r1 at even i and r2 at odd i, 180/n degrees apart, starting at
    // 90 + rot; n = 5 gives 10 points 36 degrees apart.
    for (int i = 0; i < 2 * n; ++i) {
        const double a = Rad(90 + rot + 180.0 * i / n), r = i % 2 ? r2 : r1;
        pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    Polygon(b, pts);
}

void Scallop(ShapeBuilder& b, double cx, double cy, double rx, double ry, double depth, int n) {
    const double step = 2 * kPi / n;
    b.Move(cx + rx, cy);
    for (int i = 0; i < n; ++i) {
        const double m = (i + 0.5) * step, e = (i + 1) * step;
        // Each of the n pieces is one conic between neighbouring points on the ellipse, with its
        // control point 2 * depth further out at the middle angle, so each piece bulges outward.
        b.Conic(cx + (rx + 2 * depth) * std::cos(m), cy + (ry + 2 * depth) * std::sin(m),
                cx + rx * std::cos(e), cy + ry * std::sin(e));
    }
    b.Close();
}

void Gear(ShapeBuilder& b, double cx, double cy, double r1, double r2, int n) {
    // Per tooth: flank up, top, flank down, then the root to the next tooth.
    const double fractions[4] = {0, 0.15, 0.4, 0.55};
    const double radii[4] = {r2, r1, r1, r2};
    std::vector<std::pair<double, double>> pts;
    for (int t = 0; t < n; ++t)
        for (int k = 0; k < 4; ++k) {
            const double a = Rad(90 + 360.0 * (t + fractions[k]) / n);
            pts.push_back({cx + radii[k] * std::cos(a), cy + radii[k] * std::sin(a)});
        }
    Polygon(b, pts);
}

void Wave(ShapeBuilder& b, double x0, double x1, double y, double amp, double thick, int n) {
    const int halves = 2 * n;
    // The width is split into 2n halves; x0 = 0, x1 = 100, n = 2 gives four halves 25 wide.
    const double w = (x1 - x0) / halves;
    b.Move(x0, y);
    for (int i = 0; i < halves; ++i)
        b.Conic(x0 + (i + 0.5) * w, y + (i % 2 ? -2 : 2) * amp, x0 + (i + 1) * w, y);
    // The outline drops by thick at x1 and comes back along the same wave shifted down, closing at
    // (x0, y - thick).
    b.Line(x1, y - thick);
    for (int i = halves - 1; i >= 0; --i)
        b.Conic(x0 + (i + 0.5) * w, y - thick + (i % 2 ? -2 : 2) * amp, x0 + i * w, y - thick);
    b.Close();
}

// Runs one recipe line on the shape being built.
void RunLine(ShapeBuilder& b, const std::string& cmd, const std::vector<double>& v) {
    // need demands an exact count; pairs demands a non-empty multiple of the group size, so L and
    // Q can take several segments on one line.
    auto need = [&](size_t n) {
        if (v.size() != n) throw std::runtime_error(cmd + " takes " + std::to_string(n) + " numbers");
    };
    auto pairs = [&](size_t group) {
        if (v.empty() || v.size() % group != 0)
            throw std::runtime_error(cmd + " takes groups of " + std::to_string(group) + " numbers");
    };
    if (cmd == "hole") {
        need(0);
        b.Hole();
    } else if (cmd == "circle") {
        need(3);
        // A circle closes at once, so it is always its own contour.
        b.Arc(v[0], v[1], v[2], v[2], 0, 360);
        b.Close();
    } else if (cmd == "ellipse") {
        need(4);
        b.Arc(v[0], v[1], v[2], v[3], 0, 360);
        b.Close();
    } else if (cmd == "rect") {
        need(4);
        Polygon(b, {{v[0], v[1]}, {v[2], v[1]}, {v[2], v[3]}, {v[0], v[3]}});
    } else if (cmd == "roundrect") {
        need(5);
        RoundRect(b, v[0], v[1], v[2], v[3], v[4]);
    } else if (cmd == "cutrect") {
        need(5);
        const double c = v[4];
        // The eight corners of the rectangle with each corner cut back by c along both sides.
        Polygon(b, {{v[0] + c, v[1]},
                    {v[2] - c, v[1]},
                    {v[2], v[1] + c},
                    {v[2], v[3] - c},
                    {v[2] - c, v[3]},
                    {v[0] + c, v[3]},
                    {v[0], v[3] - c},
                    {v[0], v[1] + c}});
    } else if (cmd == "polygon") {
        need(5);
        std::vector<std::pair<double, double>> pts;
        // The side count is v[3] truncated to an int, but the angle step divides by v[3] itself;
        // v[4] turns the first vertex from straight up at 90 degrees.
        for (int i = 0; i < static_cast<int>(v[3]); ++i) {
            const double a = Rad(90 + v[4] + 360.0 * i / v[3]);
            pts.push_back({v[0] + v[2] * std::cos(a), v[1] + v[2] * std::sin(a)});
        }
        Polygon(b, pts);
    } else if (cmd == "star") {
        need(6);
        Star(b, v[0], v[1], v[2], v[3], static_cast<int>(v[4]), v[5]);
    } else if (cmd == "scallop") {
        need(6);
        Scallop(b, v[0], v[1], v[2], v[3], v[4], static_cast<int>(v[5]));
    } else if (cmd == "gear") {
        need(5);
        Gear(b, v[0], v[1], v[2], v[3], static_cast<int>(v[4]));
    } else if (cmd == "wave") {
        need(6);
        Wave(b, v[0], v[1], v[2], v[3], v[4], static_cast<int>(v[5]));
    } else if (cmd == "M") {
        need(2);
        b.Move(v[0], v[1]);
    } else if (cmd == "L") {
        pairs(2);
        for (size_t i = 0; i < v.size(); i += 2)
            b.Line(v[i], v[i + 1]);
    } else if (cmd == "Q") {
        pairs(4);
        for (size_t i = 0; i < v.size(); i += 4)
            b.Conic(v[i], v[i + 1], v[i + 2], v[i + 3]);
    } else if (cmd == "A") {
        need(6);
        b.Arc(v[0], v[1], v[2], v[3], v[4], v[5]);
    } else if (cmd == "Z") {
        need(0);
        b.Close();
    } else {
        throw std::runtime_error("unknown command " + cmd);
    }
}

struct LibItem {
    std::string name;
    Outline outline;
};

// The shapes of the recipes, by the file that stores them.
struct ShapeFiles {
    std::vector<LibItem> project; // "outm.dat"
    std::vector<LibItem> points;  // "outf.dat"
};

// Reads the recipes; a fault names the line.
ShapeFiles ReadShapes(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    ShapeFiles files;
    // shapes points at the list chosen by the last file line; b is the builder of the shape in
    // progress and is null between shapes.
    std::vector<LibItem>* shapes = nullptr;
    std::unique_ptr<ShapeBuilder> b;
    // Stores the finished outline in the last item of the current list; it must run before shapes
    // or b change, which is why both file and shape lines call it first.
    auto finish = [&] {
        if (b) shapes->back().outline = b->Finish();
        b.reset();
    };
    std::string line;
    for (int no = 1; std::getline(in, line); ++no) {
        try {
            std::istringstream words(line);
            std::string cmd;
            if (!(words >> cmd) || cmd[0] == '#') continue;
            if (cmd == "file") {
                finish();
                std::string name;
                words >> name;
                // Only the two store names are accepted.
                shapes = name == "outm.dat" ? &files.project : name == "outf.dat" ? &files.points : nullptr;
                if (!shapes) throw std::runtime_error("shapes go to outm.dat or outf.dat");
                continue;
            }
            if (cmd == "shape") {
                if (!shapes) throw std::runtime_error("a shape before the first file line");
                finish();
                std::string name;
                // The name is the rest of the line after the blanks, so it may contain spaces.
                std::getline(words >> std::ws, name);
                shapes->push_back({name, nullptr});
                b = std::make_unique<ShapeBuilder>();
                continue;
            }
            if (!b) throw std::runtime_error("a shape line before the first shape");
            std::vector<double> v;
            std::string word;
            while (words >> word) {
                size_t used = 0;
                // stod throws when a word starts with no number, and the used count catches
                // trailing characters such as "12x".
                v.push_back(std::stod(word, &used));
                if (used != word.size()) throw std::runtime_error("not a number: " + word);
            }
            RunLine(*b, cmd, v);
        } catch (const std::exception& e) {
            // Every fault inside the loop is rethrown with the file and line number in front.
            throw std::runtime_error(path + ":" + std::to_string(no) + ": " + e.what());
        }
    }
    try {
        // The last shape is finished after the loop, so an error here names the shape instead of a
        // line; shapes is non-null here whenever b was set.
        finish();
    } catch (const std::exception& e) {
        throw std::runtime_error(path + ": shape " + shapes->back().name + ": " + e.what());
    }
    // The project list may be empty, but the point records need at least one shape.
    if (files.points.empty()) throw std::runtime_error(path + " has no shapes for outf.dat");
    return files;
}

// The glyphs named in the list, scaled so that their larger side is
// kIconSize pixels.
std::vector<LibItem> ReadIcons(const std::string& list, const std::string& fontPath) {
    FT_Face face;
    if (FT_New_Face(FtLib::library, fontPath.c_str(), 0, &face) != 0)
        throw std::runtime_error("cannot open the icon font " + fontPath);
    std::vector<LibItem> icons;
    for (const auto& row : ReadListFile(list)) {
        const std::string& name = row[0];
        // FT_Get_Name_Index returns 0 for a name the font lacks, and FT_LOAD_NO_SCALE keeps the
        // glyph in font units.
        const FT_UInt index = FT_Get_Name_Index(face, name.c_str());
        if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE) != 0 ||
            face->glyph->format != FT_GLYPH_FORMAT_OUTLINE || face->glyph->outline.n_points == 0)
            throw std::runtime_error("no outline glyph " + name + " in " + fontPath);
        auto ol = std::make_unique<CuShape>();
        ol->Append(face->glyph->outline);
        FT_BBox box;
        FT_Outline_Get_CBox(ol.get(), &box);
        // s maps the larger side of the box to 200 * 64; a larger side of 1000 units gives s =
        // 12.8, that is 12800.
        const double s =
            kIconSize * 64 / static_cast<double>(std::max(box.xMax - box.xMin, box.yMax - box.yMin));
        // FT_Matrix holds 16.16 fixed-point values, so s is multiplied by 65536.
        const FT_Matrix m = {static_cast<FT_Fixed>(s * 65536), 0, 0, static_cast<FT_Fixed>(s * 65536)};
        FT_Outline_Transform(ol.get(), &m);
        MoveToOrigin(*ol);
        icons.push_back({name, std::move(ol)});
    }
    FT_Done_Face(face);
    if (icons.empty()) throw std::runtime_error("no icons in " + list);
    return icons;
}

// One point record making the whole outline one library outline.
void PutRecord(CArchive& ar, const LibItem& item) {
    const FT_Outline& ol = *item.outline;
    if (ol.n_points > kMaxPoints) throw std::runtime_error(item.name + " has too many points");
    // Record layout: a point count and a contour count, one x and y word pair per point, the word
    // 0x4000, then each contour's last point index, all as 16-bit words.
    ar << static_cast<uint16_t>(ol.n_points) << static_cast<uint16_t>(ol.n_contours);
    for (int i = 0; i < ol.n_points; ++i) {
        const FT_Pos x = ol.points[i].x, y = ol.points[i].y;
        if (x < 0 || y < 0 || x > kMaxCoord || y > kMaxCoord)
            throw std::runtime_error(item.name + " is too large");
        const int tag = FT_CURVE_TAG(ol.tags[i]);
        if (tag == FT_CURVE_TAG_CUBIC) throw std::runtime_error(item.name + " has cubic curves");
        // An on-curve point at x = 100 is stored as 0x8064; an off-curve point keeps its top bit
        // clear.
        ar << static_cast<uint16_t>(x | (tag == FT_CURVE_TAG_ON ? 0x8000 : 0)) << static_cast<uint16_t>(y);
    }
    ar << uint16_t{0x4000};
    for (int i = 0; i < ol.n_contours; ++i)
        ar << static_cast<uint16_t>(ol.contours[i]);
}

// The project file of shape objects, one per outline, named as the recipes.
bool WriteProject(const std::string& path, const std::vector<LibItem>& shapes) {
    KxScene doc;
    for (const LibItem& item : shapes) {
        // Creates one shape object per recipe outline in a new scene; the write counts as success
        // only when it returns 1.
        auto* shape = static_cast<KxShape*>(KxGroup::CreateObj(&doc, KXT_SHAPE, 1));
        shape->name = item.name;
        shape->SetOutline(*item.outline);
    }
    return doc.Write(path) == 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr,
                     "usage: mkshapelib <shapes.txt> <icons.txt> <icon font> <outf.dat> <outm.dat>\n");
        return 2;
    }
    FtLib::InitLibrary();
    try {
        ShapeFiles shapes = ReadShapes(argv[1]);
        // The arrays are initialised in order, so the shapes are read and checked before the icon
        // font is opened; shapes.points is moved out, and its count is read from cats[0] from here
        // on.
        const std::vector<LibItem> cats[2] = {std::move(shapes.points), ReadIcons(argv[2], argv[3])};
        // The project file is written before the point data file.
        if (!WriteProject(argv[5], shapes.project)) return 1;
        const bool ok = WriteDataFile(argv[4], DataFileKind::ShapePoints, [&](CArchive& ar) {
            ar << uint32_t{0} << uint32_t{0}; // an unused word; no outline of the second set
            for (const std::vector<LibItem>& cat : cats) {
                // Each category writes its item count twice before its records.
                ar << static_cast<uint32_t>(cat.size()) << static_cast<uint32_t>(cat.size());
                for (const LibItem& item : cat)
                    PutRecord(ar, item);
            }
            return true;
        });
        if (!ok) return 1;
        std::printf("mkshapelib: %zu + %zu shapes, %zu icons\n", shapes.project.size(), cats[0].size(),
                    cats[1].size());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mkshapelib: %s\n", e.what());
        return 1;
    }
    return 0;
}
