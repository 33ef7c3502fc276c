// The bitmap section reader on arbitrary bytes. A section that reads is
// written back and must read again to the same number of entries.
#include "graphics/BitmapMan.h"
#include "platform/core/CArchive.h"

#include <vector>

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
    return 0;
}
