/*
 * Creates and destroys the one shared font engine handle; each call does nothing when the handle
 * is already in the state it aims for.
 */
#include "graphics/FtLib.h"

#include "graphics/ReportError.h"

FT_Library FtLib::library = nullptr;

FT_Error FtLib::InitLibrary() {
    if (library) return 0;
    FT_Error err = VERIFY_STATUS(FT_Init_FreeType(&library));
    // A failed init leaves the handle null, so a later InitLibrary tries again.
    if (err) library = nullptr;
    return err;
}

FT_Error FtLib::FreeLibrary() {
    if (!library) return 0;
    FT_Error err = VERIFY_STATUS(FT_Done_FreeType(library));
    // The handle is cleared even when the engine reports an error, so a second FreeLibrary call
    // does nothing.
    library = nullptr;
    return err;
}
