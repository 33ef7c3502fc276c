#pragma once

#include <string>
#include <string_view>

// Dotted property keys such as "styles.general.opacity".

constexpr int kMaxKeyParts = 10;

// Cuts key at its dots into at most kMaxKeyParts parts and returns their number.
// Splitting stops at a dot that starts the rest (two dots in a row, or a
// leading dot): that rest, dot included, is the last part; the tenth part keeps
// any remaining dots; a key ending in a dot gives an empty last part.
int SplitKey(std::string_view key, std::string (&parts)[kMaxKeyParts]);

// The text after the last '.', or the whole key when it has none.
std::string KeyTail(std::string_view key);

// True when word equals name without regard to ASCII case.
bool KeyWordIs(std::string_view word, std::string_view name);
