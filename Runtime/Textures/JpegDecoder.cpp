// JPEG decoding through libjpeg-turbo. Fatal codec errors longjmp back to
// the setjmp of the operation that called the codec; those functions hold
// only plain C data. The codec state lives in one malloc'd block.
#include "Runtime/Core/Logging/ConsolePrint.h"
#include "Runtime/Textures/ImageDecoder.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace Nuvra
{
namespace
{
constexpr size_t kSourceBufferSize = 65536;

// Everything one decode needs, in a single block that must not move: info points at errors and
// source, and the source points into buffer. The two extra bytes leave room for an end marker
// after a short read.
struct JpegState
{
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    jmp_buf jump;
    jpeg_source_mgr source;
    ImageDecoder* decoder;
    JOCTET buffer[kSourceBufferSize + 2];
};

// The codec hands its callbacks only the info pointer; stepping back by the member's offset
// recovers the whole block.
JpegState* StateOf(j_common_ptr info)
{
    return reinterpret_cast<JpegState*>(reinterpret_cast<uint8_t*>(info) - offsetof(JpegState, info));
}

// The codec requires that this handler does not return. It jumps to the latest setjmp, so each
// function that calls into the codec and may fail must set its own before doing so.
void JpegErrorExit(j_common_ptr info)
{
    char message[JMSG_LENGTH_MAX];
    (*info->err->format_message)(info, message);
    PrintConsole("%s\n", message);
    longjmp(StateOf(info)->jump, 1);
}

// Drops the codec's warnings, so damaged data that it can decode past produces no console text.
void JpegOutputMessage(j_common_ptr) {}

void SourceInit(j_decompress_ptr) {}
void SourceTerm(j_decompress_ptr) {}

// Called whenever the codec has used up the buffer. The read function must fill the whole request
// until its data ends, because any smaller count is taken as the end. An exhausted source yields
// just the two marker bytes.
boolean SourceFill(j_decompress_ptr info)
{
    JpegState* state = StateOf(reinterpret_cast<j_common_ptr>(info));
    size_t n = state->decoder->Read(state->buffer, kSourceBufferSize);
    if (n < kSourceBufferSize)
    {
        // A short read ends the image: an end marker lets the codec finish
        // with the lines it has.
        state->buffer[n] = 0xFF;
        state->buffer[n + 1] = JPEG_EOI;
        n += 2;
    }
    state->source.next_input_byte = state->buffer;
    state->source.bytes_in_buffer = n;
    return TRUE;
}

void SourceSkip(j_decompress_ptr info, long count)
{
    if (count <= 0)
        return;
    JpegState* state = StateOf(reinterpret_cast<j_common_ptr>(info));
    // Skips may run past the buffered bytes. Skipping 70000 with 100 buffered leaves 69900; one
    // full refill of 65536 leaves 4364, and the next refill is advanced by that much.
    while (count > static_cast<long>(state->source.bytes_in_buffer))
    {
        count -= static_cast<long>(state->source.bytes_in_buffer);
        SourceFill(info);
    }
    state->source.next_input_byte += count;
    state->source.bytes_in_buffer -= static_cast<size_t>(count);
}

bool ReadJpegHeader(JpegState* state, int32_t* width, int32_t* height)
{
    // The error handler goes in before the decompressor is created, since creation itself can
    // report an error.
    state->info.err = jpeg_std_error(&state->errors);
    state->errors.error_exit = &JpegErrorExit;
    state->errors.output_message = &JpegOutputMessage;
    // Reached a second time, with a nonzero result, when the codec fails anywhere below.
    if (setjmp(state->jump))
        return false;
    jpeg_create_decompress(&state->info);
    state->source.init_source = &SourceInit;
    state->source.fill_input_buffer = &SourceFill;
    state->source.skip_input_data = &SourceSkip;
    state->source.resync_to_restart = &jpeg_resync_to_restart;
    state->source.term_source = &SourceTerm;
    // An empty buffer makes the codec call SourceFill for its first byte.
    state->source.bytes_in_buffer = 0;
    state->source.next_input_byte = nullptr;
    // Set after creation, which clears the other fields of info.
    state->info.src = &state->source;
    if (jpeg_read_header(&state->info, TRUE) != JPEG_HEADER_OK || state->info.image_height == 0)
        return false;
    *width = static_cast<int32_t>(state->info.image_width);
    *height = static_cast<int32_t>(state->info.image_height);
    return true;
}

// Where a format keeps its channels: red, green, blue, alpha (-1: none).
struct ChannelLayout
{
    int r, g, b, a;
};

// Print tools store CMYK (and YCCK, which the codec turns into CMYK); an
// Adobe marker means the values are stored inverted, as those tools write
// them. Both become RGB here: the codec has no CMYK to RGB conversion.
void CmykRowToRgb(const uint8_t* cmyk, uint8_t* out, JDIMENSION width, bool inverted, int components,
                  const ChannelLayout& layout)
{
    for (JDIMENSION x = 0; x < width; ++x, cmyk += 4, out += components)
    {
        // Turns each ink into the light it lets through. Inverted files already store that, so the
        // byte is used as it is.
        const int c = inverted ? cmyk[0] : 255 - cmyk[0];
        const int m = inverted ? cmyk[1] : 255 - cmyk[1];
        const int y = inverted ? cmyk[2] : 255 - cmyk[2];
        const int k = inverted ? cmyk[3] : 255 - cmyk[3];
        // Scales colour by black and rounds: c = 200 and k = 128 give (25600 + 127) / 255 = 100.
        out[layout.r] = static_cast<uint8_t>((c * k + 127) / 255);
        out[layout.g] = static_cast<uint8_t>((m * k + 127) / 255);
        out[layout.b] = static_cast<uint8_t>((y * k + 127) / 255);
        if (layout.a >= 0)
            out[layout.a] = 255;
    }
}

bool IsInkColourSpace(const JpegState* state)
{
    return state->info.jpeg_color_space == JCS_CMYK || state->info.jpeg_color_space == JCS_YCCK;
}

// cmykRow (width × 4 bytes, the caller's) is used for ink colour spaces only.
bool DecodeJpeg(JpegState* state, uint8_t* pixels, int32_t rowBytes, bool flip, J_COLOR_SPACE space,
                int components, const ChannelLayout& layout, uint8_t* cmykRow)
{
    // Set again because the jump target from reading the header died when that function returned.
    if (setjmp(state->jump))
        return false;
    const bool ink = IsInkColourSpace(state);
    if (ink && cmykRow == nullptr)
        return false;
    state->info.out_color_space = ink ? JCS_CMYK : space;
    jpeg_start_decompress(&state->info);
    const JDIMENSION height = state->info.output_height;
    const int decodedComponents = ink ? 4 : components;
    // Compares the finished row, not the CMYK one, with the space the caller gives per row.
    // Leaving early is fine here, as the caller destroys the codec state either way.
    if (static_cast<size_t>(state->info.output_width) * components > static_cast<size_t>(rowBytes) ||
        state->info.output_components != decodedComponents)
        return false;
    const bool inverted = state->info.saw_Adobe_marker != 0;
    while (state->info.output_scanline < height)
    {
        const JDIMENSION line = state->info.output_scanline;
        uint8_t* target = pixels + static_cast<size_t>(flip ? height - 1 - line : line) * rowBytes;
        JSAMPROW row = ink ? cmykRow : target;
        if (jpeg_read_scanlines(&state->info, &row, 1) == 1 && ink)
            CmykRowToRgb(cmykRow, target, state->info.output_width, inverted, components, layout);
    }
    jpeg_finish_decompress(&state->info);
    return true;
}
} // namespace

JpegDecoder::~JpegDecoder()
{
    DestroyState();
}

// The codec frees its own allocations first, as its bookkeeping lives in the block freed next.
// Clearing the pointer makes repeated calls harmless.
void JpegDecoder::DestroyState()
{
    if (m_CodecState == nullptr)
        return;
    JpegState* state = static_cast<JpegState*>(m_CodecState);
    jpeg_destroy_decompress(&state->info);
    std::free(state);
    m_CodecState = nullptr;
}

void JpegDecoder::ReadHeader()
{
    if (m_Failed)
        return;
    // Zeroed memory lets jpeg_destroy_decompress run even if creation failed early.
    JpegState* state = static_cast<JpegState*>(std::calloc(1, sizeof(JpegState)));
    if (state == nullptr)
    {
        Fail();
        return;
    }
    state->decoder = this;
    // Stored before the header is read so that DestroyState can release it on failure.
    m_CodecState = state;
    int32_t width = 0, height = 0;
    if (!ReadJpegHeader(state, &width, &height))
    {
        Fail();
        DestroyState();
        return;
    }
    m_Width = width;
    m_Height = height;
}

// Uses up the codec state: a second call finds m_CodecState null and returns without writing. An
// unsupported format fails the decoder before any pixel is written.
void JpegDecoder::Decode(uint8_t* pixels, int32_t rowBytes, bool flipVertically, TextureFormat format)
{
    if (m_Failed || m_CodecState == nullptr || pixels == nullptr)
        return;
    J_COLOR_SPACE space;
    int components;
    ChannelLayout layout;
    switch (format)
    {
    case kTexFormatRGB24:
        space = JCS_RGB;
        components = 3;
        layout = {0, 1, 2, -1};
        break;
    case kTexFormatRGBA32:
        space = JCS_EXT_RGBA;
        components = 4;
        layout = {0, 1, 2, 3};
        break;
    case kTexFormatARGB32:
        space = JCS_EXT_ARGB;
        components = 4;
        layout = {1, 2, 3, 0};
        break;
    case kTexFormatBGR24:
        space = JCS_EXT_BGR;
        components = 3;
        layout = {2, 1, 0, -1};
        break;
    case kTexFormatBGRA32:
        space = JCS_EXT_BGRA;
        components = 4;
        layout = {2, 1, 0, 3};
        break;
    default:
        Fail();
        DestroyState();
        return;
    }
    JpegState* state = static_cast<JpegState*>(m_CodecState);
    // Allocated out here: the decoding function may be left by longjmp.
    uint8_t* cmykRow = IsInkColourSpace(state)
                           ? static_cast<uint8_t*>(std::malloc(static_cast<size_t>(state->info.image_width) * 4))
                           : nullptr;
    // A failed row allocation also ends here as false. Rows written before an error stay in
    // pixels.
    if (!DecodeJpeg(state, pixels, rowBytes, flipVertically, space, components, layout, cmykRow))
        Fail();
    std::free(cmykRow);
    DestroyState();
}
} // namespace Nuvra
