#include "ScriptingAPI/NuvraException.h"

#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace NuvraEngine
{
void NuvraException::ManagedConstructor()
{
    System::Exception::ManagedConstructor();
    m_Message = Nuvra::Vorpex::NewString(kDefaultMessage);
}

VORPEX_BEGIN_CLASS(NuvraException, "NuvraEngine", "NuvraException", kEngineImageName,
                   kTypeAttributePublic | kTypeAttributeSealed | kTypeAttributeSerializable)
VORPEX_END_CLASS()
} // namespace NuvraEngine
