/*
 * Builds the cached background bi that DrawToBuf copies under the scene. It starts as a fill of
 * the scene's background colour with a grid at the horizontal ruler's spacing and the rulers'
 * offsets. On top go a page rectangle with pasteboard gradients around it and a 20-pixel shadow,
 * plus a checkerboard inside the page for transparent scenes. MakeBackground records the page,
 * spacing and offsets it used in bkpage, bks, bkx and bky. It returns early when these and the
 * size are unchanged, so a rebuild happens only when one of them moves.
 */
#include "app/MainView.h"

#include "controls/Ruler.h"
#include "graphics/ColorRamp.h"
#include "graphics/HlsColor.h"
#include "scene/KxScene.h"
#include "scene/StBase.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int kShadow = 20;
constexpr float kPi = 3.14159265358979f;

int Round(float v) { return static_cast<int>(v + 0.5f); }

// A 4:3 page around the picture, at least 400 x 300, centred on pos.
CRect FreePage(const CRect& c, int dx, int dy, CPoint pos) {
    // The half sizes are the picture's farthest reach from the origin, grown to a 4:3 ratio. For
    // example, halves of 600 x 300 become 600 x 450.
    int hw = std::max(std::abs(c.left), std::abs(c.right));
    int hh = std::max(std::abs(c.top), std::abs(c.bottom));
    if (hw > (4 * hh) / 3)
        hh = (3 * hw) / 4;
    else
        hw = (4 * hh) / 3;
    // A tenth of the view is added as margin before the 400 x 300 minimum applies.
    const int width = std::max(dx / 10 + 2 * hw, 400);
    const int height = std::max(dy / 10 + 2 * hh, 300);
    const int left = pos.x - width / 2, top = pos.y - height / 2;
    return CRect(left, top, left + width, top + height);
}

// The grid colour: four parts of the background to one of the accent.
uint32_t GridColour(uint32_t bg) {
    uint32_t out = 0xFF000000u;
    for (int shift : {16, 8, 0}) {
        // Each channel is blended with integer division, and the alpha byte is forced opaque.
        const uint32_t c = bg >> shift & 0xFF, a = 0x86B4CAu >> shift & 0xFF;
        out |= ((4 * c + a) / 5) << shift;
    }
    return out;
}

void BlendAt(SImage& img, int x, int y, uint32_t colour) {
    // A null result from PixelPtr is skipped.
    if (uint32_t* p = img.PixelPtr(x, y)) *p = SImage::BlendPixel(*p, colour);
}

// A rounded shadow corner: (x0 + sx i, y0 + sy j) takes ramp[distance].
void Corner(SImage& img, int x0, int y0, int sx, int sy, const uint32_t* ramp) {
    for (int i = 0; i < kShadow; ++i)
        for (int j = 0; j < kShadow; ++j) {
            // d is the rounded distance from the corner pixel, so only a quarter disc of radius
            // kShadow is drawn, with ramp[0] at the corner itself.
            const int d = static_cast<int>(std::sqrt(float(i * i + j * j)) + 0.5f);
            if (d < kShadow) BlendAt(img, x0 + sx * i, y0 + sy * j, ramp[d]);
        }
}

// The pasteboard gradients around the page (clipped to L, T, R, B) with the
// page's white edge and fading shadow.
void Pasteboard(SImage& bi, int L, int T, int R, int B, const uint32_t* ramp) {
    const int dx = bi.w, dy = bi.h;
    struct Band {
        int top, bottom;
        uint32_t c1, c2;
    };
    // Three horizontal bands split at the page's top and bottom, each a gradient between its own
    // two colours.
    const Band bands[3] = {{0, T, 0xFFEFEFF1, 0xFFD6E6ED}, {T, B, 0xFFD6E6ED, 0xFF86B4CA}, {B, dy, 0xFF86B4CA, 0xFFE6F0F4}};
    for (int row = 0; row < 3; ++row) {
        const Band& b = bands[row];
        const int cols[4] = {0, L, R, dx};
        for (int col = 0; col < 3; ++col) {
            // The 3 x 3 cells around the page are treated differently. Corner cells get a rounded
            // shadow, left and right cells get vertical shadow lines, and top and bottom cells get
            // horizontal ones. Each line lies i pixels out from the page edge and takes ramp[i].
            if (row == 1 && col == 1) continue; // the page itself
            const CRect r(cols[col], b.top, cols[col + 1], b.bottom);
            // A cell clipped away, for example where the page reaches the view edge, gets neither
            // gradient nor shadow.
            if (r.IsRectEmpty()) continue;
            bi.GradientRect(r.left, r.top, r.Width(), r.Height(), b.c1, b.c2, kPi / 2, 1);
            // x0, y0 is the first pixel outside the page on that side, and sx, sy step away from
            // the page; the left column, for instance, starts at L-1 and goes left.
            const int x0 = col == 0 ? L - 1 : R, y0 = row == 0 ? T - 1 : B;
            const int sx = col == 0 ? -1 : 1, sy = row == 0 ? -1 : 1;
            if (row != 1 && col != 1)
                Corner(bi, x0, y0, sx, sy, ramp);
            else if (row == 1)
                for (int i = 0; i < kShadow; ++i) bi.BlendVLine(T, B, x0 + sx * i, ramp[i]);
            else
                for (int i = 0; i < kShadow; ++i) bi.BlendHLine(L, R, y0 + sy * i, ramp[i]);
        }
    }
}

// White and light blue squares of side s inside the page, the first white.
void Checkerboard(SImage& bi, const CRect& page, float s, float xo, float yo) {
    int rowColour = 0;
    // Starting one square before the offsets covers the partial squares at the top and left. The
    // colour alternates square by square, and each row starts opposite the one before.
    for (float y = yo - s; y < float(bi.h); y += s, rowColour ^= 1) {
        int colour = rowColour;
        for (float x = xo - s; x < float(bi.w); x += s, colour ^= 1) {
            CRect sq(Round(x), Round(y), Round(x + s), Round(y + s));
            // Squares are clipped to the unclamped page, so the board stops at the page edge.
            sq &= page;
            if (!sq.IsRectEmpty()) bi.FillRect(sq, colour ? 0xFFD7E6EDu : 0xFFFFFFFFu);
        }
    }
}

} // namespace

int MainView::MakeBackground(int dx, int dy, CPoint pos) {
    const KxScene* scene = StBase::gscene;
    if (!scene) return 1;
    CRect page = bkpage;
    // The stored page is kept only while editing at an unchanged size; otherwise it is recentred
    // on pos. A fixed scene always pins it to its canvas rectangle moved by pos.
    if (dx != bi.w || dy != bi.h || !scene->editing) page = FreePage(scene->GetCanvasRect(scene->zoom), dx, dy, pos);
    if (scene->fixed) page = scene->GetCanvasRect(scene->zoom) + pos;
    // Without rulers s is 0, which leaves out both the grid and the checkerboard.
    const float s = hrul ? hrul->spacing : 0, xo = hrul ? hrul->offset : 0, yo = vrul ? vrul->offset : 0;
    // The floats are compared exactly, so any change in ruler spacing or offset causes a rebuild.
    if (bi.w == dx && bi.h == dy && s == bks && xo == bkx && yo == bky && page == bkpage) return 1;
    bks = s;
    bkx = xo;
    bky = yo;
    bkpage = page;

    const uint32_t bg = PackRgb(HlsToRgb(scene->bkcolor));
    bi.Create(dx, dy, bg);
    // Without a buffer nothing further is drawn.
    if (!bi.buf) return 1;
    if (!scene->transparent && s > 0) {
        const uint32_t grid = GridColour(bg);
        // Grid lines lie s pixels apart starting at the ruler offsets and are rounded to whole
        // pixels. Transparent scenes get no grid and take the checkerboard instead.
        for (float x = xo; x < float(dx); x += s) bi.SetVLine(0, dy, static_cast<int>(x + 0.5f), grid);
        for (float y = yo; y < float(dy); y += s) bi.SetHLine(0, dx, static_cast<int>(y + 0.5f), grid);
    }
    if (page.IsRectEmpty()) return 1;

    uint32_t ramp[kShadow];
    // ramp[0] is overwritten with opaque white so that the first ring next to the page is its
    // white edge.
    ColorRamp(0xFF1A97D4, 0x0086B4CA, kShadow, -0.2f, ramp);
    ramp[0] = 0xFFFFFFFF;
    // The edges are clamped to the image only for the band layout; the checkerboard uses the
    // unclamped page.
    const int L = std::clamp<int>(page.left, 0, dx), R = std::clamp<int>(page.right, 0, dx);
    const int T = std::clamp<int>(page.top, 0, dy), B = std::clamp<int>(page.bottom, 0, dy);
    Pasteboard(bi, L, T, R, B, ramp);
    if (scene->transparent && s > 0) Checkerboard(bi, page, s, xo, yo);
    return 1;
}
