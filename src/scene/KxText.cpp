/*
 * Lays out a line of text as a glyph outline and edits it in place. Update maps the 8-bit text
 * through the font's code page to UTF-16, loads each glyph from FreeType in font units, places it
 * with kerning and spacing, and gathers the outlines in LineParts that become a chain of KxOutline
 * parts when one would grow too large. It then slants, warps and aligns the chain and builds the
 * matrix from font units to view. EditKey and the caret helpers move and delete whole characters
 * of double-byte code pages, and Read and Write store the text fields after the shape's.
 */
#include "scene/KxText.h"

#include "graphics/FtLib.h"
#include "graphics/KeyHelpers.h"
#include "graphics/ReportError.h"
#include "graphics/Truncate.h"
#include "platform/core/CArchive.h"
#include "platform/core/CodePage.h"
#include "scene/FtLib.h"
#include "scene/TextWarp.h"

#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// Glyph outlines beyond these sizes end the line.
constexpr int kMaxGlyphParts = 32000;
// An outline holds fewer points and contours than this.
constexpr int kMaxOutlineParts = 32768;

// The glyph outlines of one part of a line, gathered before an outline is
// made of them.
struct LineParts {
    std::vector<FT_Vector> points;
    std::vector<char> tags;
    std::vector<short> contours;

    // Adds a glyph outline moved by (pen, 0); false when the part would grow
    // too large for one outline.
    bool Add(const FT_Outline& g, FT_Pos pen) {
        // np is also the offset for the glyph's contour ends, which FreeType stores as indices of
        // their last point: a second glyph's contour end 3 after 10 held points becomes 13.
        const size_t np = points.size();
        // Keeping both totals below 32768 lets every contour index fit the short the contours
        // vector holds.
        if (np + g.n_points >= kMaxOutlineParts || contours.size() + g.n_contours >= kMaxOutlineParts)
            return false;
        for (int i = 0; i < g.n_points; ++i)
            points.push_back({g.points[i].x + pen, g.points[i].y});
        tags.insert(tags.end(), g.tags, g.tags + g.n_points);
        for (int i = 0; i < g.n_contours; ++i)
            contours.push_back(static_cast<short>(g.contours[i] + np));
        return true;
    }

    // Makes ol of the gathered parts; false when the engine cannot allocate.
    bool MakeOutline(KxOutline& ol) const {
        FT_Outline o{};
        // The status is non-zero on failure; nothing is copied then.
        if (VERIFY_STATUS_T("FT_Outline_New(FtLib::library,np,nc,&o)",
                            FT_Outline_New(FtLib::library, static_cast<FT_UInt>(points.size()),
                                           static_cast<FT_Int>(contours.size()), &o)))
            return false;
        std::copy(points.begin(), points.end(), o.points);
        std::copy(tags.begin(), tags.end(), o.tags);
        std::copy(contours.begin(), contours.end(), o.contours);
        // Only the FreeType part of ol is assigned; the offset is reset so the part starts
        // unmoved.
        static_cast<FT_Outline&>(ol) = o;
        ol.dx = ol.dy = 0;
        return true;
    }
};

// The number of characters in the first n bytes of text; in double-byte code
// pages a lead byte and the byte after it are one character.
int32_t CountChars(const std::string& text, size_t n, int codePage) {
    int32_t count = 0;
    // A lead byte counts as two bytes only when another byte follows it. For a lead byte then two
    // ASCII bytes, n = 3 gives 2 characters.
    for (size_t i = 0; i < n; ++count)
        i += IsDBCSLeadByteEx(codePage, static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
    return count;
}

// The byte offset of the character boundary before pos (pos > 0).
int32_t PrevChar(const std::string& text, int32_t pos, int codePage) {
    int32_t at = 0;
    // The walk starts at 0 because in double-byte code pages a trail byte can take lead-byte
    // values, so the boundary before pos cannot be found by stepping back. For "ab", pos 2 returns
    // 1.
    for (;;) {
        const int32_t next =
            at + (IsDBCSLeadByteEx(codePage, static_cast<unsigned char>(text[at])) && at + 1 < int32_t(text.size())
                      ? 2
                      : 1);
        if (next >= pos) return at;
        at = next;
    }
}

// The byte length of the character at pos (pos below the length).
int32_t CharLen(const std::string& text, int32_t pos, int codePage) {
    return IsDBCSLeadByteEx(codePage, static_cast<unsigned char>(text[pos])) && pos + 1 < int32_t(text.size())
               ? 2
               : 1;
}

bool ReadFinite(CArchive& ar, float& v) {
    // A stored NaN or infinity refuses the record.
    ar >> v;
    return std::isfinite(v);
}

} // namespace

KxText::KxText() {
    type = KXT_TEXT;
    // New texts start scaled by 50, since the layout makes the font's height one object unit.
    mat = MatScale(50);
}

void KxText::CopyTo(KxObj* dst) {
    // dst must be a KxText; the cast is not checked.
    KxShape::CopyTo(dst);
    auto* d = static_cast<KxText*>(dst);
    d->text = text;
    d->font = font;
    d->spacing = spacing;
    d->italic = italic;
    d->warp0 = warp0;
    d->warp1 = warp1;
    d->warp2 = warp2;
}

int KxText::IsEqual(const KxObj* other) const {
    // Once the shape fields match, other is treated as a KxText.
    if (!KxShape::IsEqual(other)) return 0;
    const auto* o = static_cast<const KxText*>(other);
    return text == o->text && font == o->font && spacing == o->spacing && italic == o->italic &&
                   warp0 == o->warp0 && warp1 == o->warp1 && warp2 == o->warp2
               ? 1
               : 0;
}

int KxText::GetProp(std::string_view key, PropValue& value) {
    std::string parts[kMaxKeyParts];
    SplitKey(key, parts);
    // Without selection every key goes to the shape, so the text keys only act on the text being
    // edited.
    if (!selected || !KeyWordIs(parts[0], "text")) return KxShape::GetProp(key, value);
    const std::string& w = parts[1];
    // Fractions travel as hundredths: bold 0.5 reads as 50. An unknown word leaves value untouched
    // and still returns 1.
    if (KeyWordIs(w, "text"))
        value = PropFromPtr(&text);
    else if (KeyWordIs(w, "font"))
        value = PropFromPtr(&font);
    else if (KeyWordIs(w, "bold"))
        value = PropRound(embolden * 100.0f);
    else if (KeyWordIs(w, "italic"))
        value = PropRound(italic * 100.0f);
    else if (KeyWordIs(w, "spacing"))
        value = PropRound(spacing * 100.0f);
    else if (KeyWordIs(w, "warp0"))
        value = warp0;
    else if (KeyWordIs(w, "warp1"))
        value = PropRound(warp1 * 100.0f);
    else if (KeyWordIs(w, "warp2"))
        value = PropRound(warp2 * 100.0f);
    return 1;
}

void KxText::SetProp(std::string_view key, PropValue value) {
    std::string parts[kMaxKeyParts];
    SplitKey(key, parts);
    if (!selected || !KeyWordIs(parts[0], "text")) {
        KxShape::SetProp(key, value);
        return;
    }
    const std::string& w = parts[1];
    // The inverse of GetProp's scaling: 25 becomes 0.25; text and font are copied from the string
    // at the address.
    const float v = static_cast<float>(value) / 100.0f;
    if (KeyWordIs(w, "text"))
        text = *PropToPtr<const std::string>(value);
    else if (KeyWordIs(w, "font"))
        font = *PropToPtr<const std::string>(value);
    else if (KeyWordIs(w, "bold"))
        embolden = v;
    else if (KeyWordIs(w, "italic"))
        italic = v;
    else if (KeyWordIs(w, "spacing"))
        spacing = v;
    else if (KeyWordIs(w, "warp0"))
        warp0 = static_cast<uint32_t>(value);
    else if (KeyWordIs(w, "warp1"))
        warp1 = v;
    else if (KeyWordIs(w, "warp2"))
        warp2 = v;
    // Reached for every text key, known or not.
    KxObj::ClearCache();
}

KxObj* KxText::FindSelText(KxObj* obj) {
    return obj == this && selected ? this : nullptr;
}

int KxText::CodePage() const { return FtLib::TextCodePage(font); }

int KxText::Update(const Mat4& m0, const Mat4&, const Mat4& mo) {
    // While cached, the earlier layout stands and nothing is redone.
    if (cached) return 0;
    ol.Done();
    empty = 1;
    FT_Face face = nullptr;
    int cp = -1;
    FtLib::GetFace(font, face, cp);
    // Without a loaded font there is nothing to lay out.
    if (text.empty() || !face) {
        SetEmpty();
        return 0;
    }
    // A font without its own code page uses the system's ANSI one.
    if (cp == -1) cp = static_cast<int>(GetACP());

    const int slen = static_cast<int>(text.size());
    // Each byte yields at most one UTF-16 unit, so twice the bytes always suffices; a failed
    // conversion gives no characters and an empty layout.
    std::vector<char16_t> wtext(static_cast<size_t>(slen) * 2);
    const int nchars = MultiByteToWideChar(cp, 0, text.data(), slen, wtext.data(), slen * 2);
    VERIFY_CALL_T("MultiByteToWideChar((charset==-1)?(::GetACP()):charset,0,text,slen,wtext,slen*2)",
                  nchars > 0);

    const FT_Pos faceYMin = face->bbox.yMin, faceYMax = face->bbox.yMax;
    // H is the font box's height in font units, the unit the layout is later scaled by; a face
    // without a box falls back to its em size.
    int32_t H = static_cast<int32_t>(faceYMax - faceYMin);
    if (H <= 0) H = face->units_per_EM;
    if (H <= 0) {
        SetEmpty();
        return 0;
    }
    // Clears any transform left on the face, which is shared through the font library.
    FT_Set_Transform(face, nullptr, nullptr);
    const bool kern = FT_HAS_KERNING(face);
    // Spacing is a fraction of H: 0.1 with H 2000 adds 200 font units after each glyph; the caret
    // sits half of that gap before the next glyph.
    const int32_t gap = TruncateTo<int32_t>(spacing * static_cast<float>(H));
    const float halfGap = 0.5f * spacing * static_cast<float>(H);
    // The caret's character index; a caret beyond the text matches none.
    const int32_t caretChar =
        caret >= 0 && caret <= slen ? CountChars(text, static_cast<size_t>(caret), cp) : -1;

    // A line too long for one outline goes on in further ones.
    std::vector<LineParts> line(1);
    FT_Pos pen = 0;
    float caretx = 0;
    FT_UInt prev = 0;
    for (int i = 0; i < nchars; ++i) {
        const FT_UInt gi = FT_Get_Char_Index(face, wtext[static_cast<size_t>(i)]);
        // A glyph that fails to load is skipped without advancing the pen or becoming the kerning
        // predecessor.
        if (FT_Load_Glyph(face, gi, FT_LOAD_NO_SCALE)) continue;
        if (kern && i > 0) {
            FT_Vector delta{};
            if (VERIFY_STATUS_T("FT_Get_Kerning(face,previ,ci,FT_KERNING_UNSCALED,&delta)",
                                FT_Get_Kerning(face, prev, gi, FT_KERNING_UNSCALED, &delta)) == 0)
                pen += delta.x;
        }
        // The caret before character i stands at the pen after kerning; before character 0 it
        // stays at 0.
        if (i == caretChar && i > 0) caretx = static_cast<float>(pen) - halfGap;
        FT_Outline& g = face->glyph->outline;
        // An implausible glyph ends the line there; the glyphs before it are kept.
        if (g.n_points > kMaxGlyphParts || g.n_points < 0 || g.n_contours > kMaxGlyphParts || g.n_contours < 0)
            break;
        if (g.n_points > 0 && g.n_contours > 0) {
            // Contours are reversed so every glyph shares one orientation before they are merged
            // into one outline.
            if (FT_Outline_Get_Orientation(&g) == FT_ORIENTATION_POSTSCRIPT) ReverseContours(g);
            // A full part starts a new one; a glyph that does not fit even an empty part ends the
            // line.
            if (!line.back().Add(g, pen) && !line.emplace_back().Add(g, pen)) break;
        }
        // Empty glyphs such as spaces only advance the pen.
        pen += gap + face->glyph->advance.x;
        prev = gi;
    }
    if (caretChar == nchars) caretx = static_cast<float>(pen) - halfGap;
    // The caret runs from the font box's bottom to its top at caretx, in font units.
    FT_Vector cpts[2] = {{TruncateTo<int32_t>(caretx), faceYMin}, {TruncateTo<int32_t>(caretx), faceYMax}};

    KxOutline* part = &ol;
    // The first non-empty part fills ol and each further one a new outline chained through more;
    // if the engine cannot allocate, the whole chain is dropped and the text shows as empty.
    for (const LineParts& p : line) {
        if (p.points.empty()) continue;
        if (!part->IsEmpty()) part = (part->more = std::make_unique<KxOutline>()).get();
        if (!p.MakeOutline(*part)) {
            ol.Done();
            break;
        }
    }
    if (ol.IsEmpty()) {
        SetEmpty();
        return 0;
    }
    empty = 0;

    // In font units: italic 0.4 moves a point at y 1000 right by 200.
    if (italic != 0)
        for (part = &ol; part; part = part->more.get())
            for (int k = 0; k < part->n_points; ++k)
                part->points[k].x +=
                    TruncateTo<int32_t>(static_cast<float>(part->points[k].y) * italic * 0.5f);
    if (warp0 > 0) {
        // The box is taken once before any part moves, so all parts warp as one line; the caret
        // ends go through the warp with the first part.
        const FT_BBox whole = ol.ControlBox();
        for (part = &ol; part; part = part->more.get())
            WarpText(warp0, warp1, warp2, H, whole, *part, part == &ol ? cpts : nullptr, part == &ol ? 2 : 0);
    }

    const FT_BBox cb = ol.ControlBox();
    const float W = static_cast<float>(cb.xMax - cb.xMin), Ht = static_cast<float>(cb.yMax - cb.yMin);
    const float fH = static_cast<float>(H);
    // Coordinates are divided by 64 here and the matrix multiplies by 64 / H, so the font's height
    // ends up one object unit. The default shift puts the middle of the outline box at 0.
    float dx = -static_cast<float>(cb.xMin) / 64 - W / 128;
    // Later flags win: right over left, and below, top over outline centring and bottom over top.
    // Right puts the last pen position minus the trailing gap at 0.
    if (flags & KXT_LEFT) dx = 0;
    if (flags & KXT_RIGHT) dx = static_cast<float>(gap - pen) / 64;
    float dy = -static_cast<float>(faceYMin) / 64 - fH / 128;
    if (flags & KXT_OUTLINE_VC) dy = -static_cast<float>(cb.yMin) / 64 - Ht / 128;
    if (flags & KXT_TOP) dy = -static_cast<float>(faceYMax) / 64;
    if (flags & KXT_BOTTOM) dy = -static_cast<float>(faceYMin) / 64;
    halfw = W / (2 * fH);
    halfh = (flags & KXT_OUTLINE_VC) ? Ht / (2 * fH) : 0.5f;

    // The rotation about x by pi flips y, as font y points up; only the selected text is seen
    // through mo.
    const Mat4 M = MatTranslateXY(dx, dy) * MatRotateX(3.1415927f) * MatScale(64 / fH) * mat * (selected ? mo : m0);
    for (int k = 0; k < 2; ++k)
        caretPts[k] = MatTransformPoint(
            M, {static_cast<float>(cpts[k].x) / 64, static_cast<float>(cpts[k].y) / 64, 0});
    Extents(M, m0, mo);
    return 0;
}

int KxText::EditKey(uint32_t key, int isChar) {
    const int32_t len = static_cast<int32_t>(text.size());
    if (isChar) {
        const int32_t at = std::clamp(caret, 0, len);
        // A typed character is inserted as one byte; caret is clamped first since the text may
        // have changed under it.
        text.insert(text.begin() + at, static_cast<char>(key));
        caret = at + 1;
        KxObj::ClearCache();
        return 0;
    }
    // Clamping here means a caret left past a shortened text still edits at its end.
    caret = std::clamp(caret, 0, len);
    const int cp = CodePage();
    switch (key) {
    case 8: // backspace
        if (caret > 0) {
            const int32_t at = PrevChar(text, caret, cp);
            text.erase(static_cast<size_t>(at), static_cast<size_t>(caret - at));
            caret = at;
        }
        break;
    case 35: // end
        caret = len;
        break;
    case 36: // home
        caret = 0;
        break;
    case 37: // left
        if (caret > 0) caret = PrevChar(text, caret, cp);
        break;
    case 39: // right
        if (caret < len) caret += CharLen(text, caret, cp);
        break;
    case 46: // delete
        if (caret < len) text.erase(static_cast<size_t>(caret), static_cast<size_t>(CharLen(text, caret, cp)));
        break;
    default:
        // Unhandled keys leave the text and cache as they are.
        return 1;
    }
    KxObj::ClearCache();
    return 0;
}

std::string KxText::CharBeforeCaret() const {
    const int32_t end = std::clamp(caret, 0, static_cast<int32_t>(text.size()));
    if (end == 0) return std::string();
    // PrevChar keeps a double-byte character whole, so the result is one or two bytes.
    const int32_t at = PrevChar(text, end, CodePage());
    return text.substr(static_cast<size_t>(at), static_cast<size_t>(end - at));
}

void KxText::SetCaretEnd() {
    caret = static_cast<int32_t>(text.size());
    KxObj::ClearCache();
}

int KxText::Read(CArchive& ar) {
    if (!KxShape::Read(ar)) return 0;
    uint32_t version;
    ar >> version;
    // Versions 0 and 1 share the layout Write uses; caret, flags and the caret points are not
    // stored.
    if (version > 1) return 0;
    ar >> text >> font;
    if (!ReadFinite(ar, spacing) || !ReadFinite(ar, italic) || !ReadFinite(ar, warp1) || !ReadFinite(ar, warp2))
        return 0;
    ar >> warp0;
    return 1;
}

int KxText::Write(CArchive& ar) {
    KxShape::Write(ar);
    // The field order must match Read's.
    ar << uint32_t(1) << text << font << spacing << italic << warp1 << warp2 << warp0;
    return 1;
}
