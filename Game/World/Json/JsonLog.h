#pragma once
// The JSON library's one way out: every failure is logged as an error line
// and then raised as a message-less System.Exception, so a caller sees the
// reason in the log and the failure as an exception.
//
//   JsonLog::Error(NewString("\"score\" is not a member of this object"));   // never returns

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"

namespace Game
{
class JsonLog : public System::Object
{
    VORPEX_CLASS(JsonLog, System::Object)
    static void Log(System::String* message);
    [[noreturn]] static void Error(System::String* message);
};

// System.NullReferenceException, for a container reference that is missing.
[[noreturn]] void RaiseJsonNullReference();
} // namespace Game
