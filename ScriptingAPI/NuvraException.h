#pragma once
// NuvraEngine.NuvraException: the exception the engine raises for its own
// errors (RaiseNuvraException). The parameterless constructor gives it a
// default message; the engine makes its exceptions with their message set.

#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ManagedTypeName.h"

#include <cstdint>

namespace NuvraEngine
{
class NuvraException : public System::Exception
{
    VORPEX_CLASS(NuvraException, System::Exception)
    void ManagedConstructor() override;

    static constexpr const char* kDefaultMessage = "An error occurred in the engine.";
};
VORPEX_MANAGED_NAME(NuvraException, "NuvraEngine.NuvraException")
} // namespace NuvraEngine
