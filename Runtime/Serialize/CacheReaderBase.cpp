#include "Runtime/Serialize/CacheReaderBase.h"

#include "Runtime/Core/Logging/LogAssert.h"

namespace Nuvra
{
const void* CacheReaderBase::GetAddressOfMemory() const
{
    ErrorString("GetAddressOfMemory called on CacheReaderBase which does not support it");
    return nullptr;
}
} // namespace Nuvra
