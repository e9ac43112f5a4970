/*
 * Copies pixels between images a row at a time, turning one format into another and scaling on the
 * way, and also clears channels and mirrors rows in place. BlitPixels picks the cheapest path that
 * fits: a plain row copy, a row conversion, the float path or BlitScaled. Conversions go through
 * PixelConverter, which holds one or two kernels and the scratch row between them, while scaling
 * steps through the source in 16.16 fixed point. BlitPixelsAt clips its rectangle and hands two
 * sub-views to BlitPixels. Pairs for which the tables give no kernel leave the destination
 * untouched.
 */
#include "Runtime/Textures/BlitPixels.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Textures/PixelLayout.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace Nuvra
{
// Picks the kernels once, so that Convert does no lookup per row. When no route exists, m_First
// stays null and IsValid reports false.
PixelConverter::PixelConverter(TextureFormat source, TextureFormat destination)
{
    if (IsAnyFloatFormat(source) || IsAnyFloatFormat(destination))
    {
        // Float and half rows: the float table's direct kernel, else through
        // ARGB32 with the 8-bit table on the other side.
        if (PixelConversionKernel direct = GetFloatConversionKernel(source, destination))
        {
            m_First = direct;
            return;
        }
        // With a float format on one side only, that side uses the float table and the other the
        // 8-bit table. They meet in ARGB32, whose 4 bytes match the default
        // m_IntermediateBytesPerPixel.
        PixelConversionKernel first = IsAnyFloatFormat(source)
                                          ? GetFloatConversionKernel(source, kTexFormatARGB32)
                                          : GetBlitKernel(source, kTexFormatARGB32, 0).convert;
        PixelConversionKernel second = IsAnyFloatFormat(destination)
                                           ? GetFloatConversionKernel(kTexFormatARGB32, destination)
                                           : GetBlitKernel(kTexFormatARGB32, destination, 0).convert;
        // Half a route is no use: members are set only when both steps exist, so a non-null
        // m_First means the whole conversion can run.
        if (first == nullptr || second == nullptr)
            return;
        m_TwoStep = true;
        m_First = first;
        m_Second = second;
        return;
    }
    if (PixelConversionKernel direct = GetBlitKernel(source, destination, 0).convert)
    {
        m_First = direct;
        return;
    }
    PixelConversionKernel first = GetBlitKernel(source, kTexFormatARGB32, 0).convert;
    PixelConversionKernel second = GetBlitKernel(kTexFormatARGB32, destination, 0).convert;
    // This test comes before the fused lookup, so a fused kernel is used only for pairs that the
    // two separate steps could also serve.
    if (first == nullptr || second == nullptr)
        return;
    // The two steps composed run as one pass with the same result, without
    // the intermediate row.
    if (PixelConversionKernel fused = GetFusedConversionKernel(source, destination))
    {
        m_First = fused;
        return;
    }
    m_TwoStep = true;
    m_First = first;
    m_Second = second;
}

// A null second kernel makes this a one-step converter, which then ignores
// intermediateBytesPerPixel. ConvertRowsFromFloat relies on this when its destination is ARGB32
// itself.
PixelConverter::PixelConverter(PixelConversionKernel first, PixelConversionKernel second,
                               uint32_t intermediateBytesPerPixel)
    : m_TwoStep(second != nullptr), m_First(first), m_Second(second),
      m_IntermediateBytesPerPixel(intermediateBytesPerPixel)
{
    // Without a first step there is nothing to feed the second. m_TwoStep may still be true here,
    // but Convert tests m_First before it looks at that flag.
    if (first == nullptr)
        m_Second = nullptr;
}

// The converter owns its scratch row, which is why copying is deleted: two copies would free the
// same block.
PixelConverter::~PixelConverter()
{
    if (m_Temp != nullptr)
        NUVRA_FREE(kMemNewDelete, m_Temp);
}

void PixelConverter::Convert(const PixelSpan& span)
{
    // A pair without kernels converts nothing.
    if (m_First == nullptr)
        return;
    if (!m_TwoStep)
    {
        m_First(span);
        return;
    }
    if (m_TempCapacity < span.count)
    {
        // Grown to count pixels (with one spare), never shrunk: the scratch
        // row is reused for every row of one blit.
        if (m_Temp != nullptr)
            NUVRA_FREE(kMemNewDelete, m_Temp);
        // The old contents are not carried over, because the first kernel refills the scratch row
        // on every call.
        m_TempCapacity = static_cast<uint32_t>(span.count);
        m_Temp = static_cast<uint8_t*>(
            NUVRA_MALLOC(kMemNewDelete, (size_t(m_TempCapacity) + 1) * m_IntermediateBytesPerPixel));
    }
    // The first kernel must finish the row before the second starts, since the second reads what
    // the first left in m_Temp. Source and destination never meet in one kernel call here.
    m_First(PixelSpan{m_Temp, span.source, span.count});
    m_Second(PixelSpan{span.destination, m_Temp, span.count});
}

namespace
{
// Later code divides by the sizes and reads row pointers, so images without area or pixels have to
// be turned away first.
bool IsEmpty(const ImageRef& image)
{
    return image.GetWidth() <= 0 || image.GetHeight() <= 0 || !image.HasPixels();
}

// Copies the common top-left area of two images of the same format. Only the source's pixel size
// is used, so a caller must not pass differing formats.
void CopyRows(const ImageRef& source, const ImageRef& destination)
{
    const int32_t rows = std::min(source.GetHeight(), destination.GetHeight());
    // Only pixel bytes are counted, not the row stride, so padding at the end of a destination row
    // keeps its contents.
    const size_t bytes = size_t(std::min(source.GetWidth(), destination.GetWidth())) *
                         GetKernelBytesPerPixel(source.GetFormat());
    for (int32_t y = 0; y < rows; ++y)
        std::memmove(destination.GetRowPtr(y), source.GetRowPtr(y), bytes);
}

// Runs a converter over the common top-left area.
void ConvertRows(const ImageRef& source, const ImageRef& destination, PixelConverter& converter)
{
    const int32_t rows = std::min(source.GetHeight(), destination.GetHeight());
    const uint64_t count = static_cast<uint64_t>(std::min(source.GetWidth(), destination.GetWidth()));
    for (int32_t y = 0; y < rows; ++y)
        converter.Convert(PixelSpan{destination.GetRowPtr(y), source.GetRowPtr(y), count});
}

void ConvertRowsWithKernel(const ImageRef& source, const ImageRef& destination, PixelConversionKernel kernel)
{
    const int32_t rows = std::min(source.GetHeight(), destination.GetHeight());
    const uint64_t count = static_cast<uint64_t>(std::min(source.GetWidth(), destination.GetWidth()));
    for (int32_t y = 0; y < rows; ++y)
        kernel(PixelSpan{destination.GetRowPtr(y), source.GetRowPtr(y), count});
}

// A walk along one axis in 16.16 fixed point: the upper 16 bits are the source index, the lower 16
// the fraction between that texel and the next.
struct Stepping
{
    uint32_t start;
    uint32_t step;
};

// Maps d destination pixels onto s source pixels. Both must be above zero, and s must fit in 16
// bits to survive the shift.
Stepping ComputeStepping(int32_t s, int32_t d, int mode)
{
    const uint32_t fixedSource = static_cast<uint32_t>(s) << 16;
    if (mode == 2)
    {
        if (d < s)
        {
            // Shrinking samples at the centre of each destination pixel, less half a texel because
            // bilinear weights count from texel centres. For s = 8 and d = 4 the step is 0x20000
            // and the start 0x8000, so the first pixel lies halfway between texels 0 and 1. As d <
            // s, step / 2 is at least 0x8000 and the subtraction cannot wrap.
            const uint32_t step = fixedSource / static_cast<uint32_t>(d);
            return {step / 2 - 0x8000, step};
        }
        // Enlarging pins the first pixel to texel 0 and spreads s - 1 intervals over d - 1 steps.
        // For s = 2 and d = 4 the step is 0x5555, so the last pixel sits at 0xFFFF, just short of
        // texel 1. The max keeps a one-pixel destination from dividing by zero.
        return {0, (fixedSource - 0x10000) / static_cast<uint32_t>(std::max(d - 1, 1))};
    }
    // Nearest takes the texel under each pixel centre. For s = 2 and d = 4 the step is 0x8000 and
    // the start 0x4000, which gives texels 0, 0, 1, 1.
    const uint32_t step = fixedSource / static_cast<uint32_t>(d);
    return {step / 2, step};
}

// Order matters: the first entry that equals either format wins, so RGB24 to Alpha8 is filtered in
// RGB24.
constexpr TextureFormat kBilinearPriority[] = {
    kTexFormatARGB32,   kTexFormatABGR32, kTexFormatBGRA32,     kTexFormatRGBA32,
    kTexFormatRGB24,    kTexFormatBGR24,  kTexFormatRGB565,     kTexFormatARGB4444,
    kTexFormatRGBA4444, kTexFormatAlpha8, kTexFormatLuminance8,
};

// Scales in one working format: source rows are converted into it before the scale kernel if need
// be, and the kernel's output is converted out of it afterwards. Expects non-empty images and mode
// 1 or 2.
void BlitScaled(const ImageRef& source, const ImageRef& destination, int mode)
{
    const TextureFormat srcFormat = source.GetFormat();
    const TextureFormat dstFormat = destination.GetFormat();
    TextureFormat working = srcFormat;
    if (srcFormat != dstFormat)
    {
        // Nearest blends nothing, so either format gives the same choice of texels. The conversion
        // goes to the narrower side, where each row has fewer pixels.
        if (mode == 1)
            working = source.GetWidth() <= destination.GetWidth() ? dstFormat : srcFormat;
        else
        {
            working = kTexFormatARGB32;
            for (TextureFormat candidate : kBilinearPriority)
                if (candidate == srcFormat || candidate == dstFormat)
                {
                    working = candidate;
                    break;
                }
        }
    }
    PixelScaleKernel kernel = GetBlitKernel(working, working, mode).scale;
    if (kernel == nullptr)
    {
        // The working format has no scale kernel, so filter in ARGB32 instead. This can make both
        // conversions necessary, even when source and destination share a format.
        working = kTexFormatARGB32;
        kernel = GetBlitKernel(working, working, mode).scale;
    }

    // Decided after the fallback above, since that may have changed the working format. A
    // converter whose flag is false goes unused, so its validity does not matter.
    const bool convertSource = srcFormat != working;
    const bool convertDestination = working != dstFormat;
    PixelConverter sourceConverter(srcFormat, working);
    PixelConverter destinationConverter(working, dstFormat);
    // Formats the conversion tables do not serve (format 21 among them) are
    // not blitted at all rather than guessed at.
    if ((convertSource && !sourceConverter.IsValid()) ||
        (convertDestination && !destinationConverter.IsValid()))
        return;

    const int32_t bpp = GetKernelBytesPerPixel(working);
    // One width serves source and output rows alike, so it must cover the wider of the two, plus
    // one spare pixel.
    const size_t rowPixels = size_t(std::max(source.GetWidth(), destination.GetWidth())) + 1;
    const size_t rowBytes = rowPixels * bpp;
    // Nearest reads one source row at a time and bilinear two. The output row, if needed, follows
    // them in the same block.
    const int sourceRows = convertSource ? (mode == 1 ? 1 : 2) : 0;
    const int rowCount = sourceRows + (convertDestination ? 1 : 0);
    uint8_t* buffer = nullptr;
    if (rowCount > 0)
    {
        buffer = static_cast<uint8_t*>(NUVRA_MALLOC(kMemNewDelete, rowBytes * rowCount));
        // Gives pixels that no conversion fills, such as the spare one, a defined value.
        std::memset(buffer, 0, rowBytes * rowCount);
    }
    // In mode 1 the second pointer does not belong to a cached row: it is the output row or the
    // end of the block. Every use of cached[1] below is therefore guarded by mode == 2.
    uint8_t* cached[2] = {buffer, buffer != nullptr ? buffer + rowBytes : nullptr};
    // No row index equals -1, so the first pass converts what it needs.
    int32_t cachedIndex[2] = {-1, -1};
    uint8_t* outputRow = convertDestination ? buffer + rowBytes * sourceRows : nullptr;

    const Stepping xs = ComputeStepping(source.GetWidth(), destination.GetWidth(), mode);
    const Stepping ys = ComputeStepping(source.GetHeight(), destination.GetHeight(), mode);
    const uint64_t srcCount = static_cast<uint64_t>(source.GetWidth());
    const uint64_t dstCount = static_cast<uint64_t>(destination.GetWidth());
    uint32_t y = ys.start;
    for (int32_t j = 0; j < destination.GetHeight(); ++j, y += ys.step)
    {
        // Clamped because the accumulated position must not select a row below the image. At the
        // last row r1 falls back to r0, so the kernel gets the same row twice.
        const int32_t r0 = std::min(static_cast<int32_t>(y >> 16), source.GetHeight() - 1);
        const int32_t r1 = r0 + 1 < source.GetHeight() ? r0 + 1 : r0;
        const void* row0 = source.GetRowPtr(r0);
        const void* row1 = source.GetRowPtr(r1);
        if (convertSource)
        {
            if (cachedIndex[0] != r0)
            {
                if (mode == 2 && cachedIndex[1] == r0)
                {
                    // The previous lower row is this row's upper row: swap roles.
                    std::swap(cached[0], cached[1]);
                    std::swap(cachedIndex[0], cachedIndex[1]);
                }
                else
                {
                    // Rows advance downwards, so with the swap each source row is converted at
                    // most once. Going from rows 0 and 1 to rows 1 and 2, row 1 changes places and
                    // only row 2 is converted.
                    sourceConverter.Convert(PixelSpan{cached[0], source.GetRowPtr(r0), srcCount});
                    cachedIndex[0] = r0;
                }
            }
            row0 = cached[0];
            row1 = cached[0];
            if (mode == 2 && r1 != r0)
            {
                if (cachedIndex[1] != r1)
                {
                    sourceConverter.Convert(PixelSpan{cached[1], source.GetRowPtr(r1), srcCount});
                    cachedIndex[1] = r1;
                }
                row1 = cached[1];
            }
        }
        void* out = convertDestination ? static_cast<void*>(outputRow) : destination.GetRowPtr(j);
        // The kernel steps horizontally by itself from xs. The low 16 bits of y tell it how far
        // this line lies between row0 and row1.
        kernel(ScaleSpan{out, row0, row1, dstCount, xs.start, xs.step, y & 0xFFFF});
        if (convertDestination)
            destinationConverter.Convert(PixelSpan{destination.GetRowPtr(j), outputRow, dstCount});
    }
    if (buffer != nullptr)
        NUVRA_FREE(kMemNewDelete, buffer);
}

// Scales between two images of the same float format, without any conversion. BlitFloatPixels gets
// mixed pairs here by matching the formats through a temporary image first.
void BlitFloatBilinear(const ImageRef& source, const ImageRef& destination)
{
    if (source.GetFormat() != destination.GetFormat())
    {
        ErrorString("Bilinear floating-point blitter is not supported for different pixel formats");
        return;
    }
    PixelScaleKernel kernel = GetBlitKernel(source.GetFormat(), source.GetFormat(), 2).scale;
    if (kernel == nullptr)
        return;
    const Stepping xs = ComputeStepping(source.GetWidth(), destination.GetWidth(), 2);
    const Stepping ys = ComputeStepping(source.GetHeight(), destination.GetHeight(), 2);
    uint32_t y = ys.start;
    for (int32_t j = 0; j < destination.GetHeight(); ++j, y += ys.step)
    {
        const int32_t r0 = std::min(static_cast<int32_t>(y >> 16), source.GetHeight() - 1);
        const int32_t r1 = r0 + 1 < source.GetHeight() ? r0 + 1 : r0;
        kernel(ScaleSpan{destination.GetRowPtr(j), source.GetRowPtr(r0), source.GetRowPtr(r1),
                         static_cast<uint64_t>(destination.GetWidth()), xs.start, xs.step, y & 0xFFFF});
    }
}

void ConvertRowsFromFloat(const ImageRef& source, const ImageRef& destination)
{
    PixelConversionKernel toARGB = GetFloatConversionKernel(source.GetFormat(), kTexFormatARGB32);
    if (toARGB == nullptr)
        return;
    // One pass into ARGB32, else two through an ARGB32 scratch row.
    PixelConversionKernel fromARGB = nullptr;
    // An ARGB32 destination leaves fromARGB null, which makes the converter below a single pass.
    // For other formats a null lookup means there is no route.
    if (destination.GetFormat() != kTexFormatARGB32)
    {
        fromARGB = GetBlitKernel(kTexFormatARGB32, destination.GetFormat(), 0).convert;
        if (fromARGB == nullptr)
            return;
    }
    PixelConverter converter(toARGB, fromARGB, 4);
    ConvertRows(source, destination, converter);
}

// The mirror of ConvertRowsFromFloat, with the float kernel as the last step.
void ConvertRowsToFloat(const ImageRef& source, const ImageRef& destination)
{
    PixelConversionKernel fromARGB = GetFloatConversionKernel(kTexFormatARGB32, destination.GetFormat());
    if (fromARGB == nullptr)
        return;
    if (source.GetFormat() == kTexFormatARGB32)
    {
        ConvertRowsWithKernel(source, destination, fromARGB);
        return;
    }
    PixelConversionKernel toARGB = GetBlitKernel(source.GetFormat(), kTexFormatARGB32, 0).convert;
    if (toARGB == nullptr)
        return;
    PixelConverter converter(toARGB, fromARGB, 4);
    ConvertRows(source, destination, converter);
}

// Handles pairs with a float format on at least one side. Only a yes or no for scaling arrives
// here, so a nearest request is filtered bilinearly as well.
void BlitFloatPixels(const ImageRef& source, const ImageRef& destination, bool scale)
{
    const bool sourceFloat = IsAnyFloatFormat(source.GetFormat());
    const bool destinationFloat = IsAnyFloatFormat(destination.GetFormat());
    if (sourceFloat && destinationFloat)
    {
        if (scale)
        {
            BlitFloatBilinear(source, destination);
            return;
        }
        if (PixelConversionKernel kernel =
                GetFloatConversionKernel(source.GetFormat(), destination.GetFormat()))
            ConvertRowsWithKernel(source, destination, kernel);
        return;
    }
    if (sourceFloat)
    {
        if (!scale)
        {
            ConvertRowsFromFloat(source, destination);
            return;
        }
        // Scaling comes before the conversion, so the filter works on float values and not on
        // values already reduced to 8 bits. The temporary image has the destination's size and the
        // source's format.
        OwnedImage temp(destination.GetWidth(), destination.GetHeight(), source.GetFormat());
        BlitFloatBilinear(source, temp);
        ConvertRowsFromFloat(temp, destination);
        return;
    }
    if (!scale)
    {
        ConvertRowsToFloat(source, destination);
        return;
    }
    // Here the conversion comes first, at the source's size, so that the filter again runs in the
    // float format and its results are stored unrounded to bytes.
    OwnedImage temp(source.GetWidth(), source.GetHeight(), destination.GetFormat());
    ConvertRowsToFloat(source, temp);
    BlitFloatBilinear(temp, destination);
}
} // namespace

void BlitPixels(const ImageRef& source, const ImageRef& destination, int mode)
{
    if (IsEmpty(source) || IsEmpty(destination))
        return;
    const bool convert = source.GetFormat() != destination.GetFormat();
    // Modes 1 and 2 with equal sizes need no scaling and take the cheaper paths. In mode 0
    // differing sizes do not scale: only the common top-left area is written.
    const bool scale = (mode == 1 || mode == 2) && (source.GetWidth() != destination.GetWidth() ||
                                                    source.GetHeight() != destination.GetHeight());
    if (!convert && !scale)
    {
        CopyRows(source, destination);
        return;
    }
    if (IsAnyFloatFormat(source.GetFormat()) || IsAnyFloatFormat(destination.GetFormat()))
    {
        BlitFloatPixels(source, destination, scale);
        return;
    }
    if (!scale)
    {
        PixelConverter converter(source.GetFormat(), destination.GetFormat());
        if (converter.IsValid())
            ConvertRows(source, destination, converter);
        return;
    }
    BlitScaled(source, destination, mode);
}

// Places the source unscaled with its first pixel at (x, y), which may be negative or beyond the
// edge. With x = -2, a source 8 wide and a destination 16 wide, left is 0 and right is 6, so six
// pixels are copied from source column 2 on.
void BlitPixelsAt(const ImageRef& source, const ImageRef& destination, int32_t x, int32_t y)
{
    const int32_t left = std::max(0, x);
    const int32_t bottom = std::max(0, y);
    const int32_t right = std::min(destination.GetWidth(), x + source.GetWidth());
    const int32_t top = std::min(destination.GetHeight(), y + source.GetHeight());
    const int32_t width = std::max(0, right - left);
    const int32_t height = std::max(0, top - bottom);
    // Must precede the views below, whose row pointers are only meaningful for a non-empty overlap
    // with pixels on both sides.
    if (width == 0 || height == 0 || !source.HasPixels() || !destination.HasPixels())
        return;
    const int32_t dstBpp = GetKernelBytesPerPixel(destination.GetFormat());
    const int32_t srcBpp = GetKernelBytesPerPixel(source.GetFormat());
    // The views keep their parents' row stride but the clipped width, so each step down lands on
    // the same column of the next full row. They have equal sizes, so mode 0 covers them entirely.
    ImageRef dst(width, height, destination.GetRowBytes(), destination.GetFormat(),
                 destination.GetRowPtr(bottom) + size_t(left) * dstBpp);
    ImageRef src(width, height, source.GetRowBytes(), source.GetFormat(),
                 source.GetRowPtr(bottom - y) + size_t(left - x) * srcBpp);
    BlitPixels(src, dst, 0);
}

namespace
{
// The channel's byte moved so that its top bit lands on the field's top bit.
uint32_t PlaceByte(uint8_t value, const PixelChannel& channel)
{
    // A channel the format lacks contributes no bits.
    if (channel.bits == 0)
        return 0;
    // A 5-bit field at shift 11 gives top = 8, so 0xFF becomes 0xFF00 and the mask leaves 0xF800.
    // At shift 0 top is -3, and 0xFF shifted right by 3 gives 31. Low bits that do not fit are cut
    // off, not rounded.
    const int32_t top = static_cast<int32_t>(channel.shift + channel.bits) - 8;
    const uint32_t placed =
        top >= 0 ? static_cast<uint32_t>(value) << top : static_cast<uint32_t>(value) >> -top;
    return placed & channel.mask;
}

// Pixels are put together byte by byte, lowest byte first, so 3-byte pixels and unaligned rows
// work and nothing past the pixel is touched.
template <int Bpp> void FillRows(const ImageRef& image, uint32_t value, uint32_t mask)
{
    for (int32_t y = 0; y < image.GetHeight(); ++y)
    {
        uint8_t* row = image.GetRowPtr(y);
        for (int32_t x = 0; x < image.GetWidth(); ++x)
        {
            uint8_t* p = row + x * Bpp;
            uint32_t pixel = 0;
            for (int i = 0; i < Bpp; ++i)
                pixel |= static_cast<uint32_t>(p[i]) << (8 * i);
            // Bits under the mask come from value and the rest from the old pixel. This read and
            // merge is what lets one channel be cleared while the others survive.
            pixel = (value & mask) | (pixel & ~mask);
            for (int i = 0; i < Bpp; ++i)
                p[i] = static_cast<uint8_t>(pixel >> (8 * i));
        }
    }
}
} // namespace

// Bit 0 of channelFlags selects red, green and blue, bit 1 selects alpha. With neither set the
// mask is 0 and every pixel is written back unchanged.
void ClearPixels(const ImageRef& image, ColorRGBA32 color, int channelFlags)
{
    if (IsEmpty(image))
        return;
    if (IsAnyFloatFormat(image.GetFormat()))
    {
        ErrorString("Clearing float images not supported in player");
        return;
    }
    const PixelLayout& layout = *GetPixelLayout(image.GetFormat());
    // A format without a layout of its own answers RGBA32's, whose pixels are
    // larger than its own (format 21): leave it alone rather than write past it.
    if (layout.bytesPerPixel != GetKernelBytesPerPixel(image.GetFormat()) || !layout.isInteger)
        return;
    uint32_t mask = 0;
    if (channelFlags & 1)
        mask |= layout.red.mask | layout.green.mask | layout.blue.mask;
    if (channelFlags & 2)
        mask |= layout.alpha.mask;
    // All four channels are packed whatever the flags say, because FillRows drops the bits outside
    // the mask.
    const uint32_t value = PlaceByte(color.r, layout.red) | PlaceByte(color.g, layout.green) |
                           PlaceByte(color.b, layout.blue) | PlaceByte(color.a, layout.alpha);
    switch (layout.bytesPerPixel)
    {
    case 1:
        FillRows<1>(image, value, mask);
        break;
    case 2:
        FillRows<2>(image, value, mask);
        break;
    case 3:
        FillRows<3>(image, value, mask);
        break;
    case 4:
        FillRows<4>(image, value, mask);
        break;
    default:
        break;
    }
}

void FlipPixelsVertical(const ImageRef& image)
{
    if (IsEmpty(image) || image.GetHeight() < 2)
        return;
    // Rows are swapped whole; the pixel size of the image's own format bounds
    // the bytes touched, so formats without a layout stay inside the image.
    const size_t bytes = size_t(image.GetWidth()) * GetKernelBytesPerPixel(image.GetFormat());
    if (bytes == 0)
        return;
    // The two indices meet in the middle, so no pair is swapped back. With 5 rows, 0 and 4 then 1
    // and 3 change places and row 2 stays.
    for (int32_t top = 0, bottom = image.GetHeight() - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(image.GetRowPtr(top), image.GetRowPtr(top) + bytes, image.GetRowPtr(bottom));
}
} // namespace Nuvra
