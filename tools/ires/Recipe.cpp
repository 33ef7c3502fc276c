/*
 * Splits recipe text into lines of words, numbering the lines from 1 so that errors can name them.
 * A plain word runs until a blank, '#' or quote; a quoted word runs to the next quote and may be
 * empty or hold '#'. Lines with no words are dropped but still counted.
 */
#include "ires/Recipe.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace ires {

std::vector<RecipeLine> ParseRecipe(const std::string& text) {
    std::vector<RecipeLine> out;
    std::istringstream in(text);
    std::string s;
    for (int n = 1; std::getline(in, s); ++n) {
        std::vector<std::string> words;
        size_t i = 0;
        while (i < s.size()) {
            const char c = s[i];
            if (c == ' ' || c == '\t' || c == '\r') {
                ++i;
            } else if (c == '#') {
                break;
            } else if (c == '"') {
                // There are no escapes: the next quote always closes the word.
                const size_t end = s.find('"', i + 1);
                if (end == std::string::npos)
                    throw std::runtime_error("line " + std::to_string(n) + ": the quote is not closed");
                words.push_back(s.substr(i + 1, end - i - 1));
                i = end + 1;
            } else {
                // A quote right after a word ends that word, so a"b c" gives the two words a and
                // "b c".
                const size_t end = s.find_first_of(" \t\r#\"", i);
                words.push_back(s.substr(i, end == std::string::npos ? std::string::npos : end - i));
                i = end == std::string::npos ? s.size() : end;
            }
        }
        if (words.empty()) continue;
        RecipeLine r;
        r.line = n;
        r.kind = words.front();
        r.args.assign(words.begin() + 1, words.end());
        out.push_back(std::move(r));
    }
    return out;
}

std::vector<RecipeLine> ReadRecipe(const std::string& path) {
    // Binary mode keeps '\r' at line ends, and the parser treats it as a blank.
    std::ifstream f(path, std::ios::binary);
    if (!f) throw std::runtime_error("cannot read " + path);
    std::ostringstream text;
    text << f.rdbuf();
    return ParseRecipe(text.str());
}

} // namespace ires
