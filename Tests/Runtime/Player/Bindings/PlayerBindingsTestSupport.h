#pragma once
// The binding tests' start-up: the engine's, scripting's and player's
// classes registered, the player's bindings installed, the runtime running
// with "NuvraEngine.dll" and the test image "Assembly-PlayerTests.dll"
// open. The application root (documents folder, preferences store) is a
// fresh temporary folder whose parents do not exist yet.
//
// Managers live for one test: ScopedManager makes one through its class
// factory, puts it in the manager table and destroys it afterwards.

#include "Platform/Vorpex/ManagedString.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Objects/Object.h"
#include "Tests/Runtime/Player/PlayerTestSupport.h"

#include <string>

namespace Nuvra::PlayerBindingTests
{
inline constexpr const char* kTestImage = "Assembly-PlayerTests.dll";

// The application root the environment chose ("<temp>/missing/root").
const std::string& ApplicationRoot();

// A managed string of the UTF-8 text.
inline System::String* S(const char* text)
{
    return Vorpex::NewString(text);
}
// The text of a managed string; "<null>" for null.
inline std::string Utf8(System::String* text)
{
    return text != nullptr ? std::string(Vorpex::StringToUtf8(text).c_str()) : std::string("<null>");
}

template <class T>
class ScopedManager
{
public:
    explicit ScopedManager(int32_t tableIndex) : m_Index(tableIndex)
    {
        m_Manager = Testing::MakeManager<T>();
        m_Manager->ResetToDefaults();
        SetManagerInTable(m_Index, m_Manager);
    }
    ~ScopedManager()
    {
        DestroySingleObject(m_Manager);
        SetManagerInTable(m_Index, nullptr);
    }
    ScopedManager(const ScopedManager&) = delete;
    ScopedManager& operator=(const ScopedManager&) = delete;

    T* operator->() const { return m_Manager; }
    T& operator*() const { return *m_Manager; }
    T* Get() const { return m_Manager; }

private:
    int32_t m_Index;
    T* m_Manager;
};
} // namespace Nuvra::PlayerBindingTests
