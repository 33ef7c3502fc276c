#pragma once

#include "graphics/SImage.h"
#include "graphics/StrArray.h"
#include "platform/core/CPoint.h"
#include "scene/KxGroup.h"

#include <cstdint>
#include <functional>
#include <string>

class CArchive;
class KxShape;

// The styles library: its children are the entries, each a shape whose name
// is the style's name and whose style blocks are the style; entry 0 is the
// newest. Kept in "style.dat": read from the user's copy when there is one,
// else from the program folder, and written to the user's data folder.
class KxStyleLib : public KxGroup {
  public:
    static constexpr uint32_t kMagic = 0xA934B209u, kVersion = 1;
    static constexpr const char* kFileName = "style.dat";

    // Reads the library file; on failure shows "File could not be opened: "
    // and the path, returns 0 and keeps the entries as they were. A user's
    // copy that cannot be read is set aside (SetAsideDamaged) and the program
    // folder's library read instead.
    int LoadLib();
    int LoadLib(const std::string& path);
    // As LoadLib(path), showing nothing: false with failure set to the
    // message that tells why.
    bool TryLoadLib(const std::string& path, std::string& failure);
    // Writes the library file whole; on failure shows "File could not be
    // saved: " and the path and returns 0 (the old file stays).
    int SaveLib(const std::string& path);
    // As SaveLib, showing nothing: false with failure set to the message.
    bool TrySaveLib(const std::string& path, std::string& failure);

    // AddStyle, or RemoveStyle of entry index, made to the library as the
    // user's file holds it now and written there (ChangeDataFile), so that
    // what other runs saved meanwhile stays: the entries are then the file's
    // with the change. The entry to remove is looked up in the file by its
    // record; one no longer there is left alone. 1 written; 0 not, told, and
    // the entries are what the file holds (as they were when it could not
    // be read).
    int AddStyleToFile(const std::string& name);
    int RemoveStyleFromFile(int index);

    // The records inside the file: magic, version, the bitmap section of the
    // bitmaps the entries use, the entries as a group record. ReadLib replaces
    // the entries only when the whole record has been read and every entry
    // is a shape.
    int ReadLib(CArchive& ar);
    int WriteLib(CArchive& ar);

    // Appends the name of every entry, in order.
    void GetNames(StrArray& names) const;
    // Whether exactly one top-level object of the document is selected and
    // it is a text or a shape.
    static bool CanAddStyle();
    // When CanAddStyle, the selection's shape and styles become a new entry
    // 0 named name; otherwise nothing. Always 1.
    int AddStyle(const std::string& name);
    // Deletes entry index; an index outside the entries does nothing. Always 1.
    int RemoveStyle(int index);
    // A colour variant of entry ns for the cell (column, row) of a grid of
    // columns x rows: a rounded square with the entry's styles, hue shifted
    // by row, lightness by column, the last row gray. A grid of one row
    // shifts no hue and grays nothing, one of one column shifts no
    // lightness. Null when there is no such entry; the caller owns the shape.
    KxShape* MakeVariant(int ns, int column, int row, int columns, int rows);
    // Renders o selected into img at pos as a sample: o's matrix is scaled
    // by kItemObjectSize, the size of a new shape on the canvas, and viewed
    // at kItemSize / kItemObjectSize, so that a variant is kItemSize pixels
    // wide and its shadows, glows and emboss keep their proportion to it.
    // Always 1.
    static constexpr float kItemSize = 30, kItemObjectSize = 100;
    static int DrawItem(SImage& img, CPoint pos, KxObj* o);

  private:
    int ChangeLib(const std::function<void()>& change);
};
