/*
 * Checks the dotted-key helpers: how SplitKey divides a key into at most kMaxKeyParts parts, which
 * text KeyTail takes after the last dot, how KeyWordIs folds case, and how HasString tests exact
 * membership in a StrArray.
 */
#include "graphics/KeyHelpers.h"
#include "graphics/StrArray.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The cases expect ten parts at most, with everything past the ninth separator left in the tenth
// part. A dot only separates when a non-empty part stands before it, so "styles..size" keeps
// ".size" whole and ".styles.size" stays one part. An empty key still gives one empty part.
TEST(SplitKey, PartsAndLimits) {
    struct Case {
        const char* key;
        std::vector<std::string> want;
    } cases[] = {
        {"styles.general.opacity", {"styles", "general", "opacity"}},
        {"text", {"text"}},
        {"", {""}},
        {"a.b.c.d.e.f.g.h.i.j", {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"}},
        {"a.b.c.d.e.f.g.h.i.j.k", {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j.k"}},
        {"a.b.c.d.e.f.g.h.i.j.k.l", {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j.k.l"}},
        {"styles..size", {"styles", ".size"}},
        {"styles.", {"styles", ""}},
        {".styles.size", {".styles.size"}},
        {"a.b..", {"a", "b", "."}},
    };
    for (const Case& k : cases) {
        std::string parts[kMaxKeyParts];
        int n = SplitKey(k.key, parts);
        ASSERT_EQ(n, static_cast<int>(k.want.size())) << k.key;
        for (int i = 0; i < n; ++i)
            EXPECT_EQ(parts[i], k.want[i]) << k.key << " part " << i;
    }
}

// SplitKey writes only the parts it counts and leaves later slots as they were, so callers must
// read only the first n entries.
TEST(SplitKey, OverwritesOnlyTheUsedParts) {
    std::string parts[kMaxKeyParts];
    for (auto& p : parts)
        p = "old";
    EXPECT_EQ(SplitKey("x.y", parts), 2);
    EXPECT_EQ(parts[1], "y");
    EXPECT_EQ(parts[2], "old");
}

// A leading dot is passed over like any other ("font"); a trailing dot leaves an empty tail.
TEST(KeyTail, TextAfterTheLastDot) {
    struct Case {
        const char* key;
        const char* want;
    } cases[] = {{"styles.stroke.size", "size"},
                 {"text", "text"},
                 {"text.", ""},
                 {".font", "font"},
                 {"", ""},
                 {"a..b", "b"}};
    for (const Case& k : cases)
        EXPECT_EQ(KeyTail(k.key), k.want) << k.key;
}

// Both words must have the same length, and only ASCII letters compare across case. "[" and "{",
// and the two high bytes, differ in the same bit as upper and lower case letters, yet must not
// match.
TEST(KeyWordIs, IgnoresAsciiCaseOnly) {
    struct Case {
        const char* word;
        const char* name;
        bool want;
    } cases[] = {{"opacity", "opacity", true}, {"OpAcItY", "opacity", true}, {"color", "COLOR", true},
                 {"opacit", "opacity", false}, {"opacity ", "opacity", false}, {"", "", true},
                 {"gd", "g", false},          {"[", "{", false},            {"\xC4", "\xE4", false}};
    for (const Case& k : cases)
        EXPECT_EQ(KeyWordIs(k.word, k.name), k.want) << k.word << " / " << k.name;
}

// HasString gives 1 or 0 and compares case-sensitively. An empty string is not found in a list
// that does not hold one. Add returns the new item's index, and RemoveAll leaves nothing to find.
TEST(StrArray, HasStringIsCaseSensitive) {
    StrArray list;
    EXPECT_EQ(HasString(list, ""), 0);
    EXPECT_EQ(list.Add("c:/img/a.png,1,2,3"), 0);
    EXPECT_EQ(list.Add("B"), 1);
    EXPECT_EQ(list.GetSize(), 2);
    struct Case {
        const char* s;
        int want;
    } cases[] = {{"c:/img/a.png,1,2,3", 1}, {"B", 1}, {"b", 0}, {"C:/img/a.png,1,2,3", 0}, {"", 0}};
    for (const Case& k : cases)
        EXPECT_EQ(HasString(list, k.s), k.want) << k.s;
    list.RemoveAll();
    EXPECT_EQ(HasString(list, "B"), 0);
}

} // namespace
