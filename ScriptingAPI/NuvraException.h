#pragma once
// NuvraEngine.NuvraException: the exception the engine raises for its own
// errors (RaiseNuvraException). The parameterless constructor gives it a
// default message; the engine makes its exceptions with their message set.
// The three constructors scripts use set the result code kHResult.
//
//   RaiseException(NuvraException::New(NewString("Asset is missing"), cause));

#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ManagedTypeName.h"

#include <cstdint>

namespace NuvraEngine
{
class NuvraException : public System::Exception
{
    VORPEX_CLASS(NuvraException, System::Exception)
    void ManagedConstructor() override;
    static NuvraException* New(System::String* message);
    static NuvraException* New(System::String* message, System::Exception* innerException);

    static constexpr const char* kDefaultMessage = "An error occurred in the engine.";
    // 0x80004003, as a signed result code.
    static constexpr int32_t kHResult = -2147467261;
};
VORPEX_MANAGED_NAME(NuvraException, "NuvraEngine.NuvraException")
} // namespace NuvraEngine
