#pragma once

#include "graphics/ImageImport.h"
#include "graphics/SImage.h"
#include "graphics/StrArray.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CArchive;

// One cached bitmap: level 0 is the bitmap padded to a multiple of 2^k in both
// directions and centred in the padding, level i has half the width and height
// of level i - 1.
class BitmapEntry {
  public:
    static constexpr int kLevels = 16;

    SImage img[kLevels];
    std::string key;
    int32_t imgs = 0; // levels in use, 1 to 16 (0 while the entry is filled)
    // Where the bitmap lies in level 0, without the padding.
    CRect picture;

    // Pixel bytes over the levels in use.
    int64_t Size();
};

// The shared cache of imported bitmaps; entries in the order of their arrival.
class BitmapMan {
  public:
    // Largest key a bitmap section may hold.
    static constexpr uint32_t kMaxKeyLength = 65536;

    BitmapMan() = default;
    BitmapMan(const BitmapMan&) = delete;
    BitmapMan& operator=(const BitmapMan&) = delete;

    // Why LoadBitmap failed: the system's error number of a file that could
    // not be read or the program's own reason (FileMessage.h: not a regular
    // file, an empty one, no picture it can decode), the size of a picture
    // refused for it, or the decoder's words on data it found damaged.
    struct LoadFailure {
        int err = 0;
        ImportSize tooLarge;
        std::string damage;
    };

    // Loads an image file into the cache and sets key to its key (path, creation
    // time, modification time, size); an unchanged file already cached is not
    // decoded again. On failure key is empty, nothing is cached, why (when
    // given) says why and 0 is returned.
    int LoadBitmap(const std::string& path, std::string& key, LoadFailure* why = nullptr);
    BitmapEntry* Find(const std::string& key) const;
    // The level to draw at the wanted scale; scale becomes the level's own.
    // Null when the entry's key differs from key.
    SImage* GetMip(BitmapEntry* entry, const std::string& key, float* scale);
    // Builds the entry's levels from a full-size image; 0 for an empty one.
    int CreateMips(BitmapEntry* entry, const SImage& img0);
    // The same from a level 0 made by CreateMips (as a bitmap section holds
    // it), taken as it is: the levels below it come out as they were.
    int CreateMipsOfLevel0(BitmapEntry* entry, SImage&& level0);
    // Writes the bitmap section of the listed keys, one record a key found.
    int Write(CArchive& ar, const StrArray& keys);
    // Reads a bitmap section; on 0 the cache is left as it was.
    int Read(CArchive& ar);
    // Deletes every entry whose key is in neither list; returns the pixel bytes
    // of the entries whose key is in a but not in b.
    int64_t FreeBitmaps(const StrArray& a, const StrArray& b);

    int GetCount() const { return static_cast<int>(entries.size()); }

  private:
    int ReadRecords(CArchive& ar, int32_t count);
    // Makes levels 1 to k of the entry, each half the one above; returns
    // the number of levels made, level 0 included.
    static int32_t Reduce(BitmapEntry* entry, int k);

    std::vector<std::unique_ptr<BitmapEntry>> entries;
};
