#pragma once

#include <string>
#include <vector>

namespace ires {

// One line of an image recipe file: a kind, then its arguments. Arguments
// are separated by blanks; a double-quoted argument may hold blanks. '#'
// outside quotes starts a comment; blank lines are skipped.
struct RecipeLine {
    int line = 0;
    std::string kind;
    std::vector<std::string> args;
};

// Reads the lines of the file; throws std::runtime_error (with the line
// number) when it cannot be read or a quote is not closed.
std::vector<RecipeLine> ReadRecipe(const std::string& path);

// Parses lines of text as ReadRecipe does.
std::vector<RecipeLine> ParseRecipe(const std::string& text);

} // namespace ires
