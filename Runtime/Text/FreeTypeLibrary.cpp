/*
 * Owns the FreeType library and the memory record whose callbacks send its allocations to the
 * engine allocator under kMemFont. CreateFreeTypeLibrary makes the record, then the library on it,
 * then adds the modules; DestroyFreeTypeLibrary releases the library before the record.
 * InitializeFreeTypeLibrary and CleanupFreeTypeLibrary apply that pair to the shared s_Library.
 */
#include "Runtime/Text/FreeTypeLibrary.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H

#include <new>

namespace Nuvra
{
namespace
{
constexpr int kFreeTypeAlignment = 16;
constexpr FT_Error kFreeTypeOutOfMemory = 7;
// FreeType answers a null block with its own out-of-memory error.
constexpr uint32_t kFreeTypeAllocationOptions = kAllocateOptionReturnNullIfOutOfMemory;

void* FreeTypeAllocate(FT_Memory, long size)
{
    return LabelledAlloc(static_cast<size_t>(size), kFreeTypeAlignment, kMemFont, kFreeTypeAllocationOptions, __FILE__, __LINE__);
}

void FreeTypeFree(FT_Memory, void* block)
{
    LabelledFree(block, kMemFont);
}

void* FreeTypeReallocate(FT_Memory, long, long newSize, void* block)
{
    return LabelledRealloc(block, static_cast<size_t>(newSize), kFreeTypeAlignment, kMemFont, kFreeTypeAllocationOptions, __FILE__,
                           __LINE__);
}

constexpr FT_MemoryRec_ kFontMemoryHooks = {nullptr, &FreeTypeAllocate, &FreeTypeFree, &FreeTypeReallocate};

FT_Library s_Library = nullptr;
// The record each library was made with; FreeType keeps only a pointer to it.
FT_Memory s_LibraryMemory = nullptr;
} // namespace

int CreateFreeTypeLibrary(FT_LibraryRec_** library)
{
    *library = nullptr;
    void* block = LabelledAlloc(sizeof(FT_MemoryRec_), kFreeTypeAlignment, kMemFont, kFreeTypeAllocationOptions, __FILE__, __LINE__);
    if (block == nullptr)
    {
        ErrorString("FT_Init_FreeType: cannot allocate memory manager");
        return kFreeTypeOutOfMemory;
    }
    FT_Memory memory = new (block) FT_MemoryRec_(kFontMemoryHooks);
    const FT_Error error = FT_New_Library(memory, library);
    // The record is not in s_LibraryMemory yet, so a failure has to free it here.
    if (error != 0)
    {
        LabelledFree(memory, kMemFont);
        *library = nullptr;
        return error;
    }
    // FT_New_Library registers no modules; without this call the library has no font drivers and
    // can open no face.
    FT_Add_Default_Modules(*library);
    s_LibraryMemory = memory;
    return 0;
}

void DestroyFreeTypeLibrary(FT_LibraryRec_* library)
{
    if (library == nullptr)
        return;
    // FreeType releases its own blocks through the record's callbacks, so the record must outlive
    // this call.
    FT_Done_Library(library);
    LabelledFree(s_LibraryMemory, kMemFont);
    s_LibraryMemory = nullptr;
}

FT_LibraryRec_* GetFreeTypeLibrary()
{
    return s_Library;
}

void InitializeFreeTypeLibrary()
{
    // A repeated call keeps the existing library; after a failed start the pointer is still null,
    // so calling again retries.
    if (s_Library != nullptr)
        return;
    if (CreateFreeTypeLibrary(&s_Library) != 0)
        ErrorString("Could not initialize FreeType");
}

void CleanupFreeTypeLibrary()
{
    DestroyFreeTypeLibrary(s_Library);
    s_Library = nullptr;
}
} // namespace Nuvra
