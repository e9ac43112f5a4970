/*
 * Encodes 8-bit pixel rows in memory with libjpeg and returns the finished file as bytes. Both
 * entry points share one compressor and differ only in channel count, input colour space and
 * stored colour space.
 */
#include "Tests/Support/JpegWriter.h"

#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace Nuvra
{
namespace
{
std::vector<uint8_t> Compress(const uint8_t* rows, int width, int height, int quality, J_COLOR_SPACE input,
                              int components, J_COLOR_SPACE stored)
{
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = components;
    info.in_color_space = input;
    jpeg_set_defaults(&info);
    // Must follow jpeg_set_defaults, which picks a stored colour space from in_color_space and
    // would overwrite this choice.
    jpeg_set_colorspace(&info, stored);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height)
    {
        // Rows are tightly packed: with width 16 and 3 components, row 2 starts at byte 96.
        JSAMPROW row =
            const_cast<JSAMPROW>(rows + static_cast<size_t>(info.next_scanline) * width * components);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    // jpeg_mem_dest allocated the buffer and jpeg_destroy_compress leaves it alone, so the bytes
    // are copied out and the buffer is freed here.
    std::vector<uint8_t> out(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return out;
}
} // namespace

std::vector<uint8_t> WriteJpeg(const uint8_t* rgbTopDown, int width, int height, int quality)
{
    return Compress(rgbTopDown, width, height, quality, JCS_RGB, 3, JCS_YCbCr);
}

std::vector<uint8_t> WriteInkJpeg(const uint8_t* cmykTopDown, int width, int height, int quality, bool ycck)
{
    return Compress(cmykTopDown, width, height, quality, JCS_CMYK, 4, ycck ? JCS_YCCK : JCS_CMYK);
}
} // namespace Nuvra
