// The describer of two saved documents names, in words, what tells them
// apart: the count of objects, an object's matrix, text or style block,
// the canvas; nothing for the same document.

#include "monkey/DocumentDiff.h"

#include "graphics/Mat4.h"
#include "monkey/UndoOracle.h"
#include "scene/KxScene.h"
#include "scene/KxText.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// One edit made to the second of two equally filled documents, with the phrase its description
// must contain.
struct Change {
    const char* name;
    std::function<void(KxScene&)> make;
    const char* told; // what the description holds; "" for none
};

// A shape named "circle" and a text "Logo".
void Fill(KxScene& doc) {
    // CreateObj is relied on to append, so the shape is object 0 and the text object 1, which
    // Shape and Text below index.
    KxGroup::CreateObj(&doc, KXT_SHAPE, 1)->name = "circle";
    static_cast<KxText*>(KxGroup::CreateObj(&doc, KXT_TEXT, 1))->text = "Logo";
}

// at() throws when the document has fewer objects than expected.
KxShape& Shape(KxScene& doc) { return *static_cast<KxShape*>(doc.objs.at(0)); }
KxText& Text(KxScene& doc) { return *static_cast<KxText*>(doc.objs.at(1)); }

TEST(DocumentDiffTest, TellsInWordsWhatDiffers) {
    // The selection case expects an empty description, meaning selecting changes nothing in the
    // project bytes. The canvas case implies a default width of 800.
    const Change changes[] = {
        {"nothing", [](KxScene&) {}, ""},
        {"a selection", [](KxScene& d) { d.SelectAll(1); }, ""},
        {"a shape moved", [](KxScene& d) { Shape(d).mat = MatTranslateXY(12, 0); },
         "object 0 (shape \"circle\"): matrix translation differs (0,0 vs 12,0)"},
        {"a shape scaled", [](KxScene& d) { Shape(d).mat = MatScaleXY(0.01f, 0.01f); },
         "object 0 (shape \"circle\"): matrix scale and rotation differs (1,0,0,1 vs 0.01,0,0,0.01)"},
        {"an object added", [](KxScene& d) { KxGroup::CreateObj(&d, KXT_SHAPE, 1); }, "object count 2 vs 3"},
        {"a text typed", [](KxScene& d) { Text(d).text = "Log"; },
         "object 1 (text \"Logo\"): text differs (\"Logo\" vs \"Log\")"},
        {"a stroke turned on", [](KxScene& d) { Shape(d).stroke.enable = !Shape(d).stroke.enable; },
         "object 0 (shape \"circle\"): Stroke differs"},
        {"the canvas narrowed", [](KxScene& d) { d.width = 640; }, "canvas width 800 vs 640"},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        KxScene before, after;
        Fill(before);
        Fill(after);
        c.make(after);
        const std::string told = DescribeDifference(ProjectBytes(before), ProjectBytes(after));
        // A non-empty told must appear somewhere in the description; an empty one requires the
        // whole description to be empty.
        if (*c.told) EXPECT_NE(told.find(c.told), std::string::npos) << told;
        else EXPECT_EQ(told, "");
    }
}

TEST(DocumentDiffTest, TellsWhenADocumentDoesNotReadBack) {
    KxScene doc;
    Fill(doc);
    std::vector<uint8_t> bytes = ProjectBytes(doc);
    const std::vector<uint8_t> whole = bytes;
    // Halving the bytes stops the second document from reading back; rfind with 0 checks that the
    // answer starts with the phrase.
    bytes.resize(bytes.size() / 2);
    EXPECT_EQ(DescribeDifference(whole, bytes).rfind("the second document does not read back", 0), 0u);
}

} // namespace
