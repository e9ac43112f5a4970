#pragma once
// Managed classes the bridge's tests call into, and the test binary's
// start-up: the runtime running, the engine API's classes and these
// registered, the script assemblies "NuvraEngine.dll" and
// "Assembly-Tests.dll" open.

#include "Platform/Vorpex/Vorpex.h"
#include "Runtime/Scripting/ScriptingClassSearch.h"

#include <cstdint>
#include <initializer_list>

namespace Nuvra::ScriptingTests
{
inline constexpr const char* kTestImage = "Assembly-Tests.dll";

class Turret : public System::Object
{
    VORPEX_CLASS(Turret, System::Object)
    int32_t Fire(int32_t power);           // counts, remembers the power, answers power * 2
    void Aim(int32_t x, float y);          // remembers both
    bool IsReady() { return m_Ready; }
    void Explode();                        // raises System.Exception "boom"
    void Report();                         // logs the error "turret jammed"
    static int32_t Twice(int32_t value) { return value * 2; }

    int32_t m_FireCount;
    int32_t m_LastPower;
    int32_t m_LastX;
    float m_LastY;
    bool m_Ready;
};

// The same namespace and name in two images.
class SharedInFirst : public System::Object
{
    VORPEX_CLASS(SharedInFirst, System::Object)
};
class SharedInSecond : public System::Object
{
    VORPEX_CLASS(SharedInSecond, System::Object)
};

// A stand-in for NuvraEngine.StackTraceUtility in image "FakeEngine.dll",
// found before the real one when that image is listed first.
class FakeStackTraceUtility : public System::Object
{
    VORPEX_CLASS(FakeStackTraceUtility, System::Object)
    static System::String* ExtractStackTrace();
    static System::String* PostprocessStacktrace(System::String* trace, bool stripEngineFrames);
    static void ExtractStringFromExceptionInternal(System::Object* exception, System::String*& message,
                                                   System::String*& stackTrace);
    static void SetProjectFolder(System::String* folder);

    static int s_SetProjectFolderCalls;
    static bool s_SetProjectFolderRaises;
    static bool s_PostprocessRaises;
    static bool s_ExtractStackTraceRaises;
};

// Lists the script assemblies for a scope (null names allowed), then lists
// the test binary's own again and rebuilds the engine API's class cache.
class ScopedScriptAssemblies
{
public:
    explicit ScopedScriptAssemblies(std::initializer_list<const char*> names);
    ~ScopedScriptAssemblies();
};

// The test binary's script assemblies.
void OpenDefaultScriptAssemblies();
// Rebuilds the engine API's class cache with its error reports kept out of
// the test's log.
void RefreshEngineClassCache();

ScriptingMethodPtr TurretMethod(const char* name);
} // namespace Nuvra::ScriptingTests
