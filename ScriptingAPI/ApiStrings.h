#pragma once
// NuvraEngine.ApiStrings: the API's one text-formatting operation, the class
// library's composite formatting. A format item is "{index}" or
// "{index:format}"; "{{" and "}}" stand for single braces. The formats
// known are "F<digits>" (fixed point) for floating-point arguments; any
// other format and a missing one give the argument's plain text (the
// shortest text that reads back as the same float, decimal integers,
// "True"/"False", a string as it is, other objects through their ToString).
//
//   ApiStrings::Format(NewString("({0:F1}, {1:F1})"), args);   // "(1.0, 2.5)"
//
// A null format, a malformed item or an index outside the arguments raises
// System.ArgumentException.

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedTypeName.h"
#include "Runtime/Core/Utilities/EngineString.h"

#include <initializer_list>

namespace System
{
template <class T>
class ArrayOf;
}

namespace NuvraEngine
{
class ApiStrings : public System::Object
{
    VORPEX_CLASS(ApiStrings, System::Object)

    static System::String* Format(System::String* fmt, System::ArrayOf<System::Object*>* args);
};
VORPEX_MANAGED_NAME(ApiStrings, "NuvraEngine.ApiStrings")

// The plain text of one argument, as a format item without a format gives it.
Nuvra::EngineString FormatArgument(System::Object* argument, const char* format);
// Format over a format text given in UTF-8 and the boxed arguments.
System::String* FormatBoxed(const char* fmt, std::initializer_list<System::Object*> args);
} // namespace NuvraEngine
