#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

// The process-wide font and outline library: free functions over file-scope
// data. This part holds the font engine handle used by every outline
// operation of the program; the font table and the shapes library join it in
// the scene layer (scene/FtLib.h).
namespace FtLib {

extern FT_Library library;

// Creates the handle (checking scope "FT_Init_FreeType(&library)"); a handle
// that already exists is kept. Returns the engine's status.
FT_Error InitLibrary();
// Destroys the handle (checking scope "FT_Done_FreeType(library)") and
// clears it; without a handle nothing happens. Returns the engine's status.
FT_Error FreeLibrary();

} // namespace FtLib
