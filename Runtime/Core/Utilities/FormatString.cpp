#include "Runtime/Core/Utilities/FormatString.h"

#include <cstdio>

namespace Nuvra
{
namespace
{
// Formats into the caller's buffer of kFormatBufferSize bytes and returns the
// length kept: vsnprintf cuts the output to the buffer less its terminator.
size_t FormatIntoBuffer(char (&buffer)[kFormatBufferSize], const char* format, va_list arguments)
{
    if (format == nullptr)
        return 0;
    const int written = vsnprintf(buffer, kFormatBufferSize, format, arguments);
    if (written < 0)
        return 0;
    const size_t length = static_cast<size_t>(written);
    return length < kFormatBufferSize ? length : kFormatBufferSize - 1;
}
} // namespace

EngineString FormatStringV(const char* format, va_list arguments)
{
    char buffer[kFormatBufferSize];
    const size_t length = FormatIntoBuffer(buffer, format, arguments);
    return EngineString(buffer, length);
}

EngineString FormatString(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    EngineString result = FormatStringV(format, arguments);
    va_end(arguments);
    return result;
}

TempString FormatTempString(const char* format, ...)
{
    char buffer[kFormatBufferSize];
    va_list arguments;
    va_start(arguments, format);
    const size_t length = FormatIntoBuffer(buffer, format, arguments);
    va_end(arguments);
    return TempString(buffer, length);
}
} // namespace Nuvra
