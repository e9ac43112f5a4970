#pragma once
// RandomTextList: a list of texts of which one is picked at random (an
// animator parameter among several, a line among variants), with the last
// pick kept. A new list holds one empty text.

#include "Platform/Vorpex/ManagedList.h"

namespace System
{
class String;
}

namespace Game
{
class RandomTextList : public System::Object
{
    VORPEX_CLASS(RandomTextList, System::Object)
public:
    void ManagedConstructor() override;

    // The only text when there is one, the empty text when there is none,
    // else a uniformly drawn one.
    System::String* Pick();

    System::String* get_Current() { return current; }
    void set_Current(System::String* value) { current = value; }

    System::Collections::Generic::List<System::String*>* texts;
    System::String* current;
};
} // namespace Game
