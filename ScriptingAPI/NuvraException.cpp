#include "ScriptingAPI/NuvraException.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace NuvraEngine
{
void NuvraException::ManagedConstructor()
{
    System::Exception::ManagedConstructor();
    m_Message = Nuvra::Vorpex::NewString(kDefaultMessage);
    m_HResult = kHResult;
}

NuvraException* NuvraException::New(System::String* message)
{
    return New(message, nullptr);
}

NuvraException* NuvraException::New(System::String* message, System::Exception* innerException)
{
    // The root constructors only: the message given replaces the default.
    auto* exception = static_cast<NuvraException*>(Nuvra::Vorpex::AllocateObjectOrRaise(NuvraException::VorpexClass()));
    exception->m_Message = message;
    exception->m_InnerException = innerException;
    exception->m_HResult = kHResult;
    return exception;
}

VORPEX_BEGIN_CLASS(NuvraException, "NuvraEngine", "NuvraException", kEngineImageName,
                   kTypeAttributePublic | kTypeAttributeSealed | kTypeAttributeSerializable)
VORPEX_END_CLASS()
} // namespace NuvraEngine
