// The web build's FreeType holds only what our fonts need. SDL_ttf starts FreeType with
// FT_Init_FreeType, whose library version registers every font driver FreeType was built
// with (Type 1, CFF, CID, PFR, the bitmap formats, the auto-hinter, the SDF renderers...),
// and through that table they all stay in the wasm: about a seventh of it. The game's fonts
// are hinted TrueType drawn anti-aliased (TTF_RenderUTF8_Blended), which takes the TrueType
// driver, the SFNT tables and the smooth renderer; the auto-hinter is never asked for a
// hinted TrueType font at the default hinting. These two definitions take the place of the
// library's (linked statically, FreeType's own file of them is then never pulled in), the
// way FreeType's documentation offers: FT_New_Library and FT_Add_Module.
// The desktop links the system's FreeType unchanged.
#ifdef __EMSCRIPTEN__

#include <initializer_list>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H

extern "C" {

// Defined in FreeType (each a module class, or a driver or renderer class that begins with one).
extern const FT_Module_Class tt_driver_class;
extern const FT_Module_Class sfnt_module_class;
extern const FT_Module_Class ft_smooth_renderer_class;
// FreeType's default memory (ftsystem.c), which its own FT_Init_FreeType uses.
FT_Memory FT_New_Memory(void);
void FT_Done_Memory(FT_Memory memory);

namespace {
// SDL_ttf keeps one library open at a time; its memory is freed with it.
FT_Library openLibrary = nullptr;
FT_Memory openMemory = nullptr;
}  // namespace

FT_Error FT_Done_FreeType(FT_Library library) {
    if (!library) return FT_Err_Invalid_Library_Handle;
    const FT_Error error = FT_Done_Library(library);
    if (library == openLibrary) {
        FT_Done_Memory(openMemory);
        openLibrary = nullptr;
        openMemory = nullptr;
    }
    return error;
}

FT_Error FT_Init_FreeType(FT_Library* library) {
    if (!library) return FT_Err_Invalid_Argument;
    *library = nullptr;
    if (openLibrary) return FT_Err_Invalid_Library_Handle;  // never two at once
    FT_Memory memory = FT_New_Memory();
    if (!memory) return FT_Err_Out_Of_Memory;
    FT_Error error = FT_New_Library(memory, library);
    if (error) {
        FT_Done_Memory(memory);
        return error;
    }
    openLibrary = *library;
    openMemory = memory;
    for (const FT_Module_Class* module : {&tt_driver_class, &sfnt_module_class, &ft_smooth_renderer_class}) {
        error = FT_Add_Module(*library, module);
        if (error) {
            FT_Done_FreeType(*library);
            *library = nullptr;
            return error;
        }
    }
    return FT_Err_Ok;
}

}  // extern "C"

#endif  // __EMSCRIPTEN__
