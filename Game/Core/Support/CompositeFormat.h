#pragma once
// The game's composite formatting, the class library's rules: a format
// item is "{index[,alignment][:format]}" (a positive alignment pads on the
// left, a negative one on the right), "{{" and "}}" stand for single
// braces. Each argument's text is the engine API's argument text for the
// format. Format texts come from data (the localisation table), so a bad
// one raises System.FormatException and never reads past the arguments.
//
//   CompositeFormat::Format(NewString("{0} of {1,3}"), args);   // "2 of   9"

#include "Platform/Vorpex/ClassRegistration.h"

namespace System
{
class String;
template <class T>
class ArrayOf;
}

namespace Game
{
class CompositeFormat : public System::Object
{
    VORPEX_CLASS(CompositeFormat, System::Object)
public:
    // A null format raises System.ArgumentNullException; null arguments
    // format as no arguments.
    static System::String* Format(System::String* format, System::ArrayOf<System::Object*>* args);
};
} // namespace Game
