/*
 * Passive records whose accessors read and write public fields directly. They check nothing,
 * derive nothing and signal no change, so code that holds one has to notice changes by itself.
 */
#pragma once
// The small state records game screens keep between their refreshes.

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstdint>

namespace Game
{
// The flags are independent: setting one leaves the other as it is, so all four combinations can
// occur.
class ScreenStateA : public System::Object
{
    VORPEX_CLASS(ScreenStateA, System::Object)
public:
    bool get_FlagA() { return flagA; }
    void set_FlagA(bool value) { flagA = value; }
    bool get_FlagB() { return flagB; }
    void set_FlagB(bool value) { flagB = value; }

    bool flagA;
    bool flagB;
};

// Nothing makes these flags exclusive; several may be set at once.
class ScreenStateB : public System::Object
{
    VORPEX_CLASS(ScreenStateB, System::Object)
public:
    bool get_Flag1() { return flag1; }
    void set_Flag1(bool value) { flag1 = value; }
    bool get_Flag2() { return flag2; }
    void set_Flag2(bool value) { flag2 = value; }
    bool get_Flag3() { return flag3; }
    void set_Flag3(bool value) { flag3 = value; }
    bool get_Flag4() { return flag4; }
    void set_Flag4(bool value) { flag4 = value; }
    bool get_Flag5() { return flag5; }
    void set_Flag5(bool value) { flag5 = value; }

    bool flag1;
    bool flag2;
    bool flag3;
    bool flag4;
    bool flag5;
};

class ScreenStateC : public System::Object
{
    VORPEX_CLASS(ScreenStateC, System::Object)
public:
    System::Object* get_Item() { return item; }
    void set_Item(System::Object* value) { item = value; }
    int32_t get_Count() { return count; }
    void set_Count(int32_t value) { count = value; }

    // Item and count are set separately and nothing keeps them in step: a null item can stand
    // beside a nonzero count.
    System::Object* item;
    int32_t count;
};
} // namespace Game
