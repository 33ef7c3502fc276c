/*
 * Scans a StrArray in order for an item exactly equal to s, returning 1 at the first match.
 */
#include "graphics/StrArray.h"

int HasString(const StrArray& list, const std::string& s) {
    for (const std::string& item : list)
        if (item == s) return 1;
    // An empty list or no match gives 0.
    return 0;
}
