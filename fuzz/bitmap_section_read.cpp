// The bitmap section reader on arbitrary bytes. A section that reads is
// written back and must read again to the same keys with the same pixels.
#include "graphics/BitmapMan.h"
#include "platform/core/CArchive.h"

#include <cstring>
#include <vector>

namespace {

bool SamePixels(const SImage& a, const SImage& b) {
    if (a.w != b.w || a.h != b.h || !a.buf != !b.buf) return false;
    return !a.buf || std::memcmp(a.buf, b.buf, size_t(a.w) * size_t(a.h) * sizeof(uint32_t)) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    BitmapMan man;
    CArchive ar(data, size);
    if (!man.Read(ar)) {
        if (man.GetCount() != 0) __builtin_trap(); // a failed read keeps nothing
        return 0;
    }
    // The keys of the section, in their order, from the bytes themselves.
    StrArray keys;
    {
        CArchive again(data, size);
        int32_t version = 0, count = 0;
        again >> version >> count;
        for (int32_t i = 0; i < count; ++i) {
            int32_t v = 0;
            std::string key;
            again >> v >> key;
            if (!HasString(keys, key)) keys.Add(key);
            SImage skip;
            skip.Read(again);
        }
    }
    std::vector<uint8_t> out;
    {
        CArchive store(out);
        man.Write(store, keys);
        store.Close();
    }
    BitmapMan back;
    CArchive in(out.data(), out.size());
    if (back.Read(in) != 1 || back.GetCount() != man.GetCount()) __builtin_trap();
    for (int i = 0; i < keys.GetSize(); ++i) {
        const BitmapEntry* a = man.Find(keys[i]);
        const BitmapEntry* b = back.Find(keys[i]);
        if (!a || !b || a->key != b->key || a->imgs != b->imgs) __builtin_trap();
        for (int level = 0; level < a->imgs; ++level)
            if (!SamePixels(a->img[level], b->img[level])) __builtin_trap();
    }
    return 0;
}
