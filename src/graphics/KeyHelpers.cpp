#include "graphics/KeyHelpers.h"

int SplitKey(std::string_view key, std::string (&parts)[kMaxKeyParts]) {
    std::string_view rest = key;
    int i = 0;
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
    return std::string(dot == std::string_view::npos ? key : key.substr(dot + 1));
}
