// The one translation unit that compiles the resampler's implementation.
// Its scratch memory comes from the temporary label.
#include "Runtime/Core/Memory/MemoryMacros.h"

// The pair must be defined before the header below is included, because the implementation picks
// up its allocator from these names. Blocks are aligned to 16 bytes, and the comma expression
// discards the context argument while still yielding the pointer.
#define STBIR_MALLOC(size, context)                                                                          \
    ((void)(context), ::Nuvra::LabelledAlloc((size), 16, ::Nuvra::kMemTempAlloc, 0, __FILE__, __LINE__))
// It must name the same label as STBIR_MALLOC, since a block is returned under its label.
#define STBIR_FREE(pointer, context)                                                                         \
    ((void)(context), ::Nuvra::LabelledFree((pointer), ::Nuvra::kMemTempAlloc))
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#pragma GCC diagnostic ignored "-Wold-style-cast"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#include <stb/stb_image_resize.h>
#pragma GCC diagnostic pop
