#pragma once

#include <string>
#include <vector>

// List of strings (bitmap keys and the like).
class StrArray {
  public:
    virtual ~StrArray() = default;

    int GetSize() const { return static_cast<int>(items.size()); }
    bool IsEmpty() const { return items.empty(); }
    // Appends s and returns its index.
    int Add(const std::string& s) {
        items.push_back(s);
        return GetSize() - 1;
    }
    const std::string& GetAt(int i) const { return items.at(static_cast<size_t>(i)); }
    const std::string& operator[](int i) const { return GetAt(i); }
    void RemoveAll() { items.clear(); }

    auto begin() const { return items.begin(); }
    auto end() const { return items.end(); }

  private:
    std::vector<std::string> items;
};

// 1 when list holds a string equal to s (case-sensitive), else 0.
int HasString(const StrArray& list, const std::string& s);
