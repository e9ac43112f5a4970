#pragma once
// The text module's one FreeType library: every FreeType allocation goes
// through the engine's labelled allocator under "Font". Made at the font
// class's start-up, freed at its clean-up; fonts open their faces on it.
//
//   InitializeFreeTypeLibrary();               // Font::InitializeClass
//   FT_New_Memory_Face(GetFreeTypeLibrary(), bytes, size, 0, &face);
//   CleanupFreeTypeLibrary();                  // Font::CleanupClass

struct FT_LibraryRec_;

namespace Nuvra
{
// Null until started, and when start-up failed ("Could not initialize FreeType").
FT_LibraryRec_* GetFreeTypeLibrary();
void InitializeFreeTypeLibrary();
void CleanupFreeTypeLibrary();

// The start-up and shut-down themselves: a library over our memory hooks
// with FreeType's default modules. Answers a FreeType error (0 on success);
// a failure leaves *library null.
int CreateFreeTypeLibrary(FT_LibraryRec_** library);
void DestroyFreeTypeLibrary(FT_LibraryRec_* library);

// Frees the state the faces share (the conversion bitmap, the installed-font
// registry, the glyph pixel buffer); before the library goes.
void CleanupFontFaceState();
} // namespace Nuvra
