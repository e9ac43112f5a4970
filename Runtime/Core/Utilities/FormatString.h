#pragma once
// printf-style formatting into engine strings.
//
//   EngineString text = FormatString("Failed to open '%s' (%d)", path, error);
//
// Output goes through a 10,240-byte stack buffer: longer results are cut to
// 10,239 characters. Keep these calls out of tight loops; the buffer is
// cheap only because it lives on the stack for the call alone.

#include "Runtime/Core/Utilities/EngineString.h"

#include <cstdarg>

namespace Nuvra
{
constexpr size_t kFormatBufferSize = 10240;

EngineString FormatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
EngineString FormatStringV(const char* format, va_list arguments) __attribute__((format(printf, 1, 0)));
// The same into a TempString, for text that lives only inside the calling function.
TempString FormatTempString(const char* format, ...) __attribute__((format(printf, 1, 2)));
} // namespace Nuvra
