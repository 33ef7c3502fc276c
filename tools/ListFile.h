#pragma once

// Reading the line lists in data/ for the data tools: blank lines and lines
// starting with '#' are skipped; fields are split at " | ".

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

inline std::vector<std::vector<std::string>> ReadListFile(const std::string& path) {
    std::vector<std::vector<std::string>> rows;
    std::ifstream in(path);
    if (!in) return rows;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> fields;
        size_t start = 0, bar;
        while ((bar = line.find(" | ", start)) != std::string::npos) {
            fields.push_back(line.substr(start, bar - start));
            start = bar + 3;
        }
        fields.push_back(line.substr(start));
        rows.push_back(std::move(fields));
    }
    return rows;
}

inline std::vector<uint8_t> ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
