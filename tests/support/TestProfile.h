#pragma once

// The program's profile as the tests see it.

#include "platform/core/Profile.h"
#include "platform/core/ProfileIni.h"

#include <QByteArray>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

// Empties the profile.
inline void ClearProfile() {
    std::error_code ec;
    std::filesystem::remove(ProfilePath(), ec);
}

// Every entry of the profile ("section/name") with its value, in UTF-8.
inline std::vector<std::pair<std::string, std::string>> ProfileEntries() {
    std::ifstream in(ProfilePath(), std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& [key, value] : ParseProfileIni(QByteArray::fromStdString(text)))
        out.emplace_back(key.toStdString(), value.toStdString());
    return out;
}
