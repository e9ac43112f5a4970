// PNG encoding through libpng into a growable byte buffer. The function
// that calls setjmp holds only plain C data; the buffer belongs to the caller.
#include "Runtime/Textures/ImageFileLoading.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>

namespace Nuvra
{
namespace
{
constexpr size_t kInitialReserve = 4096;

// The io pointer is the caller's array that WritePng registered; libpng calls this many times, and
// the bytes are appended in call order.
void PngWrite(png_structp png, png_bytep data, png_size_t count)
{
    dynamic_array<uint8_t>& out = *static_cast<dynamic_array<uint8_t>*>(png_get_io_ptr(png));
    const size_t needed = out.size() + count;
    // Capacity grows by at least half, so many small writes cause few reallocations: at capacity
    // 4096 a need of 5000 reserves 6144.
    if (needed > out.capacity())
        out.reserve(std::max(needed, out.capacity() + out.capacity() / 2));
    const size_t start = out.size();
    out.resize(needed);
    std::copy(data, data + count, out.data() + start);
}

void PngFlush(png_structp) {}

void PngError(png_structp png, png_const_charp)
{
    // Control returns to the setjmp in WritePng, which then reports false.
    png_longjmp(png, 1);
}

void PngWarning(png_structp, png_const_charp) {}

bool WritePng(png_structp png, png_infop info, const ImageRef& image, bool alpha, dynamic_array<uint8_t>* out)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_write_fn(png, out, &PngWrite, &PngFlush);
    // Level 1 is zlib's fastest compression, at the price of larger files.
    png_set_compression_level(png, 1);
    // Bit depth and colour type must match the rows passed below: 4 bytes per pixel with alpha, 3
    // without, as EncodeImageToPNG arranges.
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.GetWidth()),
                 static_cast<png_uint_32>(image.GetHeight()), 8,
                 alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // The image is stored bottom-up, the file top-down.
    for (int32_t y = image.GetHeight() - 1; y >= 0; --y)
        png_write_row(png, image.GetRowPtr(y));
    png_write_end(png, info);
    return true;
}
} // namespace

bool EncodeImageToPNG(const ImageRef& image, dynamic_array<uint8_t>& out)
{
    out.clear();
    if (!image.HasPixels())
        return false;
    const bool alpha = HasAlphaChannel(image.GetFormat());
    const TextureFormat target = alpha ? kTexFormatRGBA32 : kTexFormatRGB24;
    // Declared outside the branch because source may point to it until the rows are written.
    OwnedImage converted;
    const ImageRef* source = &image;
    if (image.GetFormat() != target)
    {
        converted.SetImageSize(image.GetWidth(), image.GetHeight(), target, true);
        BlitImage(image, converted, kImageBlitCopy);
        source = &converted;
    }
    out.reserve(kInitialReserve);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, &PngError, &PngWarning);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct(png);
    const bool ok = info != nullptr && WritePng(png, info, *source, alpha, &out);
    // Reached after success and failure alike, so an error jump inside WritePng does not leak the
    // libpng state.
    png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
    // A failed write may have appended part of a file; clearing it means that false comes with an
    // empty array.
    if (!ok)
        out.clear();
    return !out.empty();
}
} // namespace Nuvra
