#pragma once

#include <QString>
#include <QStringList>

// The list search of the standard list controls: from the item after start
// (start -1: from the top), wrapping once round, the first item equal to
// text (exact) or beginning with it, ignoring case; -1 when none.
inline int FindItem(const QStringList& items, int start, const QString& text, bool exact) {
    const int n = static_cast<int>(items.size());
    if (n == 0) return -1;
    int first = (start < -1 || start >= n) ? 0 : start + 1;
    for (int k = 0; k < n; ++k) {
        int i = (first + k) % n;
        bool hit = exact ? items[i].compare(text, Qt::CaseInsensitive) == 0
                         : items[i].startsWith(text, Qt::CaseInsensitive);
        if (hit) return i;
    }
    return -1;
}

// Where a sorted list puts a new item: after the items that do not sort
// after it, ignoring case.
inline int SortedPosition(const QStringList& items, const QString& s) {
    int i = 0;
    while (i < items.size() && items[i].compare(s, Qt::CaseInsensitive) <= 0) ++i;
    return i;
}
