// PNG decoding through libpng. libpng reports errors by longjmp back to the
// setjmp in the operation that called it; every function here that calls
// setjmp holds only plain C data, so no destructor is ever skipped.
#include "Runtime/Textures/ImageDecoder.h"

#include <png.h>

#include <csetjmp>

namespace Nuvra
{
namespace
{
// A short read counts as an error: png_error ends in PngError, which jumps out, so libpng does not
// go on with a partly filled buffer.
void PngRead(png_structp png, png_bytep destination, png_size_t count)
{
    ImageDecoder* decoder = static_cast<ImageDecoder*>(png_get_io_ptr(png));
    if (decoder->Read(destination, count) != count)
        png_error(png, "Read Error");
}

// libpng expects its error handler not to return, so this one jumps to the setjmp that was armed
// last.
void PngError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void PngWarning(png_structp, png_const_charp) {}

// Creates the read state and reads the header; false on any failure.
bool ReadPngHeader(ImageDecoder* decoder, png_structp* outPng, png_infop* outInfo, png_uint_32* width,
                   png_uint_32* height)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, &PngError, &PngWarning);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct(png);
    *outPng = png;
    *outInfo = info;
    if (info == nullptr)
        return false;
    // Both pointers were handed out before this point, so after a jump back here the caller can
    // still destroy the state.
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_read_fn(png, decoder, &PngRead);
    png_read_info(png, info);
    *width = png_get_image_width(png, info);
    *height = png_get_image_height(png, info);
    return true;
}

bool DecodePng(png_structp png, png_infop info, uint8_t* pixels, int32_t rowBytes, bool flip,
               TextureFormat format, bool checkCRC, png_uint_32 height)
{
    // The jump target set while reading the header ended with that function's return, so it must
    // be armed again before libpng can report an error here.
    if (setjmp(png_jmpbuf(png)))
        return false;
    const png_byte colorType = png_get_color_type(png, info);
    // A tRNS chunk counts as alpha because it is expanded into an alpha channel below; adding a
    // filler is meant for images with neither.
    const bool hasAlpha =
        (colorType & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (format == kTexFormatBGRA32)
    {
        png_set_bgr(png);
        if (!hasAlpha)
            png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    }
    else if (format == kTexFormatARGB32)
    {
        // The alpha byte goes first in this layout: opaque images get 0xFF before the colour,
        // others have their alpha moved to the front.
        if (!hasAlpha)
            png_set_filler(png, 0xFF, PNG_FILLER_BEFORE);
        else
            png_set_swap_alpha(png);
    }
    else if (!hasAlpha)
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    // 16-bit samples are cut to 8 bits, which together with the four channels makes 4 bytes per
    // pixel.
    png_set_strip_16(png);
    png_set_packing(png);
    if (!checkCRC)
        png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png, info) < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    double fileGamma = 0.0;
    if (png_get_gAMA(png, info, &fileGamma))
        png_set_gamma(png, 2.0, fileGamma);
    // Interlaced files take seven passes, others one. Each pass adds pixels to the same rows, so
    // the buffer must keep its content between passes.
    const int passes = png_set_interlace_handling(png);
    // This must follow the transformations, since the row size and channel count checked next
    // describe the transformed output.
    png_read_update_info(png, info);
    // Every row must land inside the caller's row.
    if (png_get_rowbytes(png, info) > static_cast<png_size_t>(rowBytes) || png_get_channels(png, info) != 4)
        return false;
    for (int pass = 0; pass < passes; ++pass)
        for (png_uint_32 row = 0; row < height; ++row)
        {
            // With a height of 4 and flip set, file row 0 lands in row 3 and file row 3 in row 0.
            const png_uint_32 target = flip ? height - 1 - row : row;
            png_read_row(png, pixels + static_cast<size_t>(target) * rowBytes, nullptr);
        }
    png_read_end(png, nullptr);
    return true;
}
} // namespace

PngDecoder::~PngDecoder()
{
    DestroyState();
}

void PngDecoder::DestroyState()
{
    if (m_CodecState == nullptr)
        return;
    png_structp png = static_cast<png_structp>(m_CodecState);
    png_infop info = static_cast<png_infop>(m_CodecInfo);
    // The info pointer is null when its creation failed, and the read struct still has to be
    // released.
    png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr);
    m_CodecState = nullptr;
    m_CodecInfo = nullptr;
}

void PngDecoder::ReadHeader()
{
    if (m_Failed)
        return;
    png_structp png = nullptr;
    png_infop info = nullptr;
    png_uint_32 width = 0, height = 0;
    const bool ok = ReadPngHeader(this, &png, &info, &width, &height);
    // Stored before the result is checked, so that DestroyState can release a state whose header
    // failed to read.
    m_CodecState = png;
    m_CodecInfo = info;
    // Dimensions are kept as int32_t, so larger values are refused before the casts below.
    if (!ok || width > 0x7FFFFFFF || height > 0x7FFFFFFF)
    {
        Fail();
        DestroyState();
        return;
    }
    m_Width = static_cast<int32_t>(width);
    m_Height = static_cast<int32_t>(height);
}

void PngDecoder::Decode(uint8_t* pixels, int32_t rowBytes, bool flipVertically, TextureFormat format)
{
    if (m_Failed || m_CodecState == nullptr || pixels == nullptr)
        return;
    // These are the three 4-byte layouts that DecodePng sets up transformations for.
    if (format != kTexFormatRGBA32 && format != kTexFormatARGB32 && format != kTexFormatBGRA32)
    {
        Fail();
        return;
    }
    if (!DecodePng(static_cast<png_structp>(m_CodecState), static_cast<png_infop>(m_CodecInfo), pixels,
                   rowBytes, flipVertically, format, m_CheckCRC, static_cast<png_uint_32>(m_Height)))
    {
        Fail();
        DestroyState();
    }
}
} // namespace Nuvra
