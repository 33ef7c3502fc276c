/*
 * Helpers for dotted keys: splitting into parts, taking the last part, and comparing words with
 * ASCII letters folded to lower case.
 */
#include "graphics/KeyHelpers.h"

int SplitKey(std::string_view key, std::string (&parts)[kMaxKeyParts]) {
    std::string_view rest = key;
    int i = 0;
    // The last slot takes whatever remains. A leading dot stops the split: "a..b" gives "a" and
    // ".b", and an empty key gives one empty part.
    while (i < kMaxKeyParts - 1 && !rest.empty()) {
        size_t dot = rest.find('.');
        if (dot == std::string_view::npos || dot == 0) break;
        parts[i++] = std::string(rest.substr(0, dot));
        rest = rest.substr(dot + 1);
    }
    parts[i] = std::string(rest);
    return i + 1;
}

std::string KeyTail(std::string_view key) {
    size_t dot = key.rfind('.');
    // A key without a dot is returned whole; one ending in a dot gives an empty tail.
    return std::string(dot == std::string_view::npos ? key : key.substr(dot + 1));
}

bool KeyWordIs(std::string_view word, std::string_view name) {
    if (word.size() != name.size()) return false;
    for (size_t i = 0; i < word.size(); ++i) {
        unsigned char a = static_cast<unsigned char>(word[i]), b = static_cast<unsigned char>(name[i]);
        // Only ASCII letters are folded; other bytes must match exactly.
        if (a >= 'A' && a <= 'Z') a = static_cast<unsigned char>(a - 'A' + 'a');
        if (b >= 'A' && b <= 'Z') b = static_cast<unsigned char>(b - 'A' + 'a');
        if (a != b) return false;
    }
    return true;
}
