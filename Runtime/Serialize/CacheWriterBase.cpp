#include "Runtime/Serialize/CacheWriterBase.h"

#include "Runtime/Core/Logging/LogAssert.h"

namespace Nuvra
{
void* CacheWriterBase::GetAddressOfMemory()
{
    ErrorString("GetAddressOfMemory called on CacheWriterBase which does not support it");
    return nullptr;
}
} // namespace Nuvra
