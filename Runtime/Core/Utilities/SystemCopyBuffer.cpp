#include "Runtime/Core/Utilities/SystemCopyBuffer.h"

namespace Nuvra
{
namespace
{
EngineString& CopyBuffer()
{
    static EngineString buffer;
    return buffer;
}
} // namespace

EngineString GetSystemCopyBuffer()
{
    return CopyBuffer();
}

void SetSystemCopyBuffer(const char* text)
{
    CopyBuffer() = text != nullptr ? text : "";
}
} // namespace Nuvra
