/*
 * Answers whether the keys of a named action are held or have just gone down. Both questions pass
 * through FindOrReport to Find, and EitherKey then puts the resulting pair of codes to the input
 * query. The constant table decides which names exist, while the codes come from the key capture
 * store once that is awake.
 */
#include "Game/UI/KeyBindingTable.h"

#include "Game/UI/Panels/Bindings/KeyCapture.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Platform/Input.h"

#include <iterator>
#include <string>

namespace Game
{
namespace
{
using NuvraEngine::KeyCode;

constexpr int32_t Code(KeyCode key)
{
    return static_cast<int32_t>(key);
}

constexpr int32_t kLetterE = 101;
constexpr int32_t kLetterF = 102;
constexpr int32_t kLetterQ = 113;

constexpr KeyBinding kBindings[] = {
    {KeyBindingTable::kAim, Code(KeyCode::Mouse1), 0},
    {KeyBindingTable::kSecondaryAction, Code(KeyCode::Space), 0},
    {KeyBindingTable::kPrimaryAction, kLetterE, 0},
    {KeyBindingTable::kMoveRight, Code(KeyCode::D), Code(KeyCode::RightArrow)},
    {KeyBindingTable::kMoveLeft, Code(KeyCode::A), Code(KeyCode::LeftArrow)},
    {KeyBindingTable::kMoveUp, Code(KeyCode::W), Code(KeyCode::UpArrow)},
    {KeyBindingTable::kMoveDown, Code(KeyCode::S), Code(KeyCode::DownArrow)},
    {KeyBindingTable::kHoldFirst, kLetterQ, 0},
    {KeyBindingTable::kHoldSecond, kLetterF, 0},
};

// Logs on each failed lookup, so polling an unknown name every frame writes a line every frame.
const KeyBinding* FindOrReport(std::string_view name)
{
    const KeyBinding* binding = KeyBindingTable::Find(name);
    if (binding == nullptr)
    {
        const std::string text = "No key binding named " + std::string(name);
        NuvraEngine::Debug::Log(Nuvra::Vorpex::NewString(text.c_str()));
    }
    return binding;
}

// A code of 0 is skipped, never queried. For MoveRight, D is asked first and the right arrow only
// if D says no.
template <class Query> bool EitherKey(const KeyBinding* binding, Query query)
{
    return binding != nullptr && ((binding->m_First != 0 && query(binding->m_First)) ||
                                  (binding->m_Second != 0 && query(binding->m_Second)));
}
} // namespace

const KeyBinding* KeyBindingTable::Find(std::string_view name)
{
    for (const KeyBinding& binding : kBindings)
        if (binding.m_Name == name)
        {
            if (!KeyCapture::IsAwake())
                return &binding;
            // The player's bindings in force, one copy per name.
            static KeyBinding s_Live[std::size(kBindings)];
            // The table position picks the slot: MoveRight is the fourth row, so it uses
            // s_Live[3]. Reordering the rows is harmless.
            KeyBinding& live = s_Live[&binding - kBindings];
            System::String* action = Nuvra::Vorpex::NewString(std::string(name).c_str());
            KeyBindingPair* pair = KeyCapture::current != nullptr
                                       ? KeyCapture::current->GetValueOrDefault(action, nullptr)
                                       : nullptr;
            // An awake store without this name gives null; the default codes are not used as a
            // fallback.
            if (pair == nullptr)
                return nullptr;
            // Refilled on every call, so a rebound key counts at once and pointers returned
            // earlier for this name see it too. The name comes from the table because the caller's
            // view may not outlive the call.
            live = {binding.m_Name, pair->primary, pair->secondary};
            return &live;
        }
    return nullptr;
}

bool KeyBindingTable::IsHeld(std::string_view name)
{
    return EitherKey(FindOrReport(name), [](int32_t key) { return NuvraEngine::Input::GetKeyInt(key); });
}

bool KeyBindingTable::WasPressed(std::string_view name)
{
    return EitherKey(FindOrReport(name), [](int32_t key) { return NuvraEngine::Input::GetKeyDownInt(key); });
}
} // namespace Game
