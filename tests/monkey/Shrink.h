#pragma once

// Delta debugging: the shortest list found whose replay still fails, by
// taking out ever smaller runs of its items while the rest still fails,
// until no single item can go or the deadline passes.

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

template <class T>
std::vector<T> Shrink(std::vector<T> list, const std::function<bool(const std::vector<T>&)>& fails,
                      std::chrono::steady_clock::time_point deadline) {
    size_t parts = 2;
    while (list.size() >= 2 && std::chrono::steady_clock::now() < deadline) {
        const size_t run = (list.size() + parts - 1) / parts;
        bool shorter = false;
        for (size_t start = 0; start < list.size() && std::chrono::steady_clock::now() < deadline; start += run) {
            std::vector<T> rest(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(start));
            rest.insert(rest.end(), list.begin() + static_cast<std::ptrdiff_t>(std::min(list.size(), start + run)),
                        list.end());
            if (fails(rest)) {
                list = std::move(rest);
                parts = std::max<size_t>(parts - 1, 2);
                shorter = true;
                break;
            }
        }
        if (shorter) continue;
        if (parts >= list.size()) break;
        parts = std::min(parts * 2, list.size());
    }
    if (list.size() == 1 && fails({})) list.clear();
    return list;
}
