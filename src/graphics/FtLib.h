#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

// The process-wide font and outline library. Its font engine handle is used by
// every outline operation of the program.
class FtLib {
  public:
    static FT_Library library;

    // Creates the handle (checking scope "FT_Init_FreeType(&library)"); a handle
    // that already exists is kept. Returns the engine's status.
    static FT_Error InitLibrary();
    // Destroys the handle (checking scope "FT_Done_FreeType(library)") and
    // clears it; without a handle nothing happens. Returns the engine's status.
    static FT_Error FreeLibrary();
};
