/*
 * A mutable record that lets four loosely typed references travel as one object; its accessors
 * read and write the fields directly, without checks.
 */
#pragma once
// ReferenceQuad: four object references kept together.

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
class ReferenceQuad : public System::Object
{
    VORPEX_CLASS(ReferenceQuad, System::Object)
public:
    static ReferenceQuad* New(System::Object* first, System::Object* second, System::Object* third,
                              System::Object* fourth);

    System::Object* get_First() { return first; }
    void set_First(System::Object* value) { first = value; }
    System::Object* get_Second() { return second; }
    void set_Second(System::Object* value) { second = value; }
    System::Object* get_Third() { return third; }
    void set_Third(System::Object* value) { third = value; }
    System::Object* get_Fourth() { return fourth; }
    void set_Fourth(System::Object* value) { fourth = value; }

    // Held as System::Object, so a reader has to cast back to the type the writer stored; the
    // record keeps no note of it.
    System::Object* first;
    System::Object* second;
    System::Object* third;
    System::Object* fourth;
};
} // namespace Game
