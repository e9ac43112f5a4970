// The key capture store: defaults, the bindings in force, rebinding, the
// saved primary keys and the per-frame key queries.

#include "Game/UI/Panels/Bindings/KeyCapture.h"

#include "Game/Progression/SaveStore.h"
#include "Game/World/Json/JsonObjectNode.h"
#include "Game/World/Json/JsonValueNode.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/GUI/Event.h"
#include "ScriptingAPI/Platform/Input.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::KeyCode;

// Null becomes an empty string, which ParseKeyName rejects; a missing saved value therefore needs
// no test of its own.
std::string Utf8(System::String* text)
{
    return text != nullptr ? std::string(Nuvra::Vorpex::StringToUtf8(text).c_str()) : std::string();
}

// One name and code pair, searched in both directions: KeyName goes from code to name,
// ParseKeyName from name to code.
struct NamedCode
{
    const char* m_Name;
    KeyCode m_Code;
};

// The names the key enumeration gives; every other code is its number.
constexpr NamedCode kNamedCodes[] = {
    {"None", KeyCode::None},           {"Backspace", KeyCode::Backspace},   {"Tab", KeyCode::Tab},
    {"Return", KeyCode::Return},       {"Escape", KeyCode::Escape},         {"Space", KeyCode::Space},
    {"Alpha0", KeyCode::Alpha0},       {"Alpha1", KeyCode::Alpha1},         {"A", KeyCode::A},
    {"D", KeyCode::D},                 {"S", KeyCode::S},                   {"W", KeyCode::W},
    {"UpArrow", KeyCode::UpArrow},     {"DownArrow", KeyCode::DownArrow},   {"RightArrow", KeyCode::RightArrow},
    {"LeftArrow", KeyCode::LeftArrow}, {"RightShift", KeyCode::RightShift}, {"LeftShift", KeyCode::LeftShift},
    {"Mouse0", KeyCode::Mouse0},       {"Mouse1", KeyCode::Mouse1},         {"Mouse2", KeyCode::Mouse2},
    {"JoystickButton0", KeyCode::JoystickButton0},
};

// The letter keys A to Z and the digit row Alpha0 to Alpha9 run in order.
constexpr int32_t kFirstLetter = 97;
// With these bases, E is 97 + 4 = 101 and Alpha7 is 48 + 7 = 55.
constexpr int32_t kFirstDigit = 48;

// Creates whichever map is missing and leaves an existing one alone, so lookups made before Awake
// find an empty map instead of null.
void EnsureMaps()
{
    if (KeyCapture::defaults == nullptr)
        KeyCapture::defaults = Nuvra::Vorpex::New<KeyCapture::Bindings>();
    if (KeyCapture::current == nullptr)
        KeyCapture::current = Nuvra::Vorpex::New<KeyCapture::Bindings>();
}

// Loading and saving both build the member name here; if they differed, saved keys would not be
// found again.
System::String* MemberName(System::String* action)
{
    return NewString((Utf8(action) + KeyCapture::kMemberSuffix).c_str());
}
} // namespace

// --- KeyBindingPair -----------------------------------------------------------------------------

KeyBindingPair* KeyBindingPair::New(int32_t primary, int32_t secondary)
{
    // Each call makes a separate pair, which matters because AssignKey changes pairs in place.
    auto* pair = Nuvra::Vorpex::New<KeyBindingPair>();
    pair->primary = primary;
    pair->secondary = secondary;
    return pair;
}

// Either key is enough, so an action whose primary was taken by another action still answers to
// its secondary.
bool KeyBindingPair::IsHeld()
{
    return NuvraEngine::Input::GetKeyInt(primary) || NuvraEngine::Input::GetKeyInt(secondary);
}

bool KeyBindingPair::WasPressed()
{
    return NuvraEngine::Input::GetKeyDownInt(primary) || NuvraEngine::Input::GetKeyDownInt(secondary);
}

bool KeyBindingPair::WasReleased()
{
    return NuvraEngine::Input::GetKeyUpInt(primary) || NuvraEngine::Input::GetKeyUpInt(secondary);
}

// Creates the list up front, so a new defaults record has an empty list of rows, not null.
void KeyBindingDefaults::ManagedConstructor()
{
    System::Object::ManagedConstructor();
    rows = Nuvra::Vorpex::New<System::Collections::Generic::List<KeyBindingDefault*>>();
}

// --- KeyCapture ----------------------------------------------------------------------------------

void KeyCapture::ManagedConstructor()
{
    ScriptBehaviour::ManagedConstructor();
    defaultList = Nuvra::Vorpex::New<KeyBindingDefaults>();
}

// Fills defaults before loading, because LoadBindings starts from a copy of them and only looks up
// saved keys for actions found there. awake is static, so a later instance adds defaults for new
// names but does not load again.
void KeyCapture::Awake()
{
    EnsureMaps();
    if (defaultList != nullptr && defaultList->rows != nullptr)
        for (int32_t i = 0; i < defaultList->rows->GetCount(); ++i)
        {
            KeyBindingDefault* row = (*defaultList->rows)[i];
            // A second start (the scene loaded again) keeps the defaults it
            // has and the bindings loaded with them.
            if (row == nullptr || row->actionName == nullptr || defaults->ContainsKey(row->actionName))
                continue;
            defaults->Add(row->actionName, KeyBindingPair::New(row->primary, row->secondary));
        }
    if (!awake)
        LoadBindings();
    awake = true;
}

// Copies the pairs as well as the map. Sharing them would let a rebind change the defaults, and a
// reset would then have nothing to go back to.
KeyCapture::Bindings* KeyCapture::CopyDefaults()
{
    EnsureMaps();
    auto* copy = Nuvra::Vorpex::New<Bindings>();
    for (int32_t i = 0; i < defaults->keys->GetCount(); ++i)
    {
        KeyBindingPair* pair = defaults->GetValueAt(i);
        copy->Add((*defaults->keys)[i], KeyBindingPair::New(pair->primary, pair->secondary));
    }
    return copy;
}

// Starts from the defaults and lays the saved primary keys over them. With no saved node it
// returns null and the defaults stay in force; a missing or unreadable member leaves its action as
// it stands at that point.
JsonObjectNode* KeyCapture::LoadBindings()
{
    current = CopyDefaults();
    JsonObjectNode* node = SaveStore::GetJson(NewString(kBindingsKey));
    if (node == nullptr)
        return nullptr;
    for (int32_t i = 0; i < current->keys->GetCount(); ++i)
    {
        System::String* action = (*current->keys)[i];
        JsonValueNode* value = node->GetValue(MemberName(action));
        // Goes through AssignKey, so a saved key is also taken from any other action that has it
        // by default. When two saved members name the same key, the later action in the map's
        // order keeps it.
        ApplyStoredKey(current, action, value != nullptr ? value->get_Text() : nullptr);
    }
    return node;
}

// Returns false for text that names no key as well as for a key AssignKey refuses; bindings are
// unchanged in both cases.
bool KeyCapture::ApplyStoredKey(Bindings* bindings, System::String* action, System::String* text)
{
    int32_t code = 0;
    if (!ParseKeyName(Utf8(text), code))
        return false;
    return AssignKey(bindings, action, code);
}

// Makes code the primary key of action and takes it from the pairs that held it. Assigning 100 to
// an action with (97, 100) gives (100, 0), and another action with (100, 5) is left with (0, 5).
// The old primary, 97, is not kept. Code 0 is accepted and leaves the action without a primary
// key.
bool KeyCapture::AssignKey(Bindings* bindings, System::String* action, int32_t code)
{
    // Escape cannot be bound, which leaves it free to cancel a capture; a saved Escape is refused
    // here too.
    if (code == kEscape || bindings == nullptr)
        return false;
    KeyBindingPair* target = nullptr;
    // Looked up before anything is cleared, so an unknown action does not cost other actions their
    // keys.
    if (!bindings->TryGetValue(action, target) || target == nullptr)
        return false;
    for (int32_t i = 0; i < bindings->keys->GetCount(); ++i)
    {
        KeyBindingPair* pair = bindings->GetValueAt(i);
        if (pair == nullptr)
            continue;
        if (pair->primary == code)
            pair->primary = 0;
        else if (pair->secondary == code)
            pair->secondary = 0;
    }
    // Set after the loop, which also visits the target's own pair and would otherwise clear the
    // new key again.
    target->primary = code;
    return true;
}

// Writes only primary keys, by name. Secondary keys come from the defaults at the next load, less
// those that a saved primary takes over.
void KeyCapture::SaveBindings()
{
    EnsureMaps();
    auto* node = Nuvra::Vorpex::New<JsonObjectNode>();
    for (int32_t i = 0; i < current->keys->GetCount(); ++i)
    {
        KeyBindingPair* pair = current->GetValueAt(i);
        // A missing pair is saved as None, the name of code 0, so loading it gives an unassigned
        // action and not the default key.
        const std::string name = KeyName(pair != nullptr ? pair->primary : 0);
        node->Set(MemberName((*current->keys)[i]), JsonValueNode::FromText(NewString(name.c_str())));
    }
    SaveStore::SetJson(NewString(kBindingsKey), node);
}

// Keeps the given map itself as the bindings in force, so the caller must not pass defaults: later
// rebinds would change them. Null means a fresh copy of the defaults. The result is saved at once.
void KeyCapture::SetBindings(Bindings* bindings)
{
    current = bindings != nullptr ? bindings : CopyDefaults();
    SaveBindings();
}

void KeyCapture::ResetToDefaults()
{
    SetBindings(CopyDefaults());
}

// Reports a key or mouse button released in the current GUI event. code is 0 whenever the result
// is false, including outside event handling, when there is no current event.
bool KeyCapture::TryGetPressedKey(int32_t& code)
{
    code = 0;
    NuvraEngine::Event* event = NuvraEngine::Event::get_current();
    if (event == nullptr)
        return false;
    const NuvraEngine::EventType type = event->get_type();
    if (type != NuvraEngine::EventType::KeyUp && type != NuvraEngine::EventType::MouseUp)
        return false;
    code = static_cast<int32_t>(event->get_keyCode());
    if (code != 0)
        return true;
    // Reached when the release event carries no key code, so the input state is asked which of the
    // polled codes went up.
    for (const int32_t polled : kPolledCodes)
        if (NuvraEngine::Input::GetKeyUpInt(polled))
        {
            code = polled;
            return true;
        }
    return false;
}

// Null means either an unknown action or one stored without a pair; only the unknown name is
// logged.
KeyBindingPair* KeyCapture::Find(System::String* action)
{
    EnsureMaps();
    KeyBindingPair* pair = nullptr;
    if (current->TryGetValue(action, pair) && pair != nullptr)
        return pair;
    if (!current->ContainsKey(action))
        NuvraEngine::Debug::Log(NewString((kUnknownPrefix + Utf8(action) + kUnknownSuffix).c_str()));
    return nullptr;
}

// Unlike Find it logs nothing. An unknown action and an unassigned one both give 0, so callers
// cannot tell them apart.
int32_t KeyCapture::GetPrimaryKey(System::String* action)
{
    EnsureMaps();
    KeyBindingPair* pair = nullptr;
    return current->TryGetValue(action, pair) && pair != nullptr ? pair->primary : 0;
}

bool KeyCapture::IsHeld(System::String* action)
{
    KeyBindingPair* pair = Find(action);
    return pair != nullptr && pair->IsHeld();
}

bool KeyCapture::WasPressed(System::String* action)
{
    KeyBindingPair* pair = Find(action);
    return pair != nullptr && pair->WasPressed();
}

bool KeyCapture::WasReleased(System::String* action)
{
    KeyBindingPair* pair = Find(action);
    return pair != nullptr && pair->WasReleased();
}

// Gives the name used in the saved bindings, so what it returns must be readable by ParseKeyName.
// Named codes come first, then letters and digits by position: 101 gives 'A' + 4, E, and 55 gives
// Alpha7. Other codes become their decimal number.
std::string KeyCapture::KeyName(int32_t code)
{
    for (const NamedCode& named : kNamedCodes)
        if (static_cast<int32_t>(named.m_Code) == code)
            return named.m_Name;
    // The letters and the digit row, as the key enumeration names them.
    if (code >= kFirstLetter && code < kFirstLetter + 26)
        return std::string(1, static_cast<char>('A' + code - kFirstLetter));
    if (code >= kFirstDigit && code < kFirstDigit + 10)
        return "Alpha" + std::to_string(code - kFirstDigit);
    return std::to_string(code);
}

// Reverse of KeyName, and case-sensitive: E gives 97 + 4 = 101, while e is rejected. code is
// written only on success, so a caller's value survives a failed parse.
bool KeyCapture::ParseKeyName(const std::string& text, int32_t& code)
{
    for (const NamedCode& named : kNamedCodes)
        if (text == named.m_Name)
        {
            code = static_cast<int32_t>(named.m_Code);
            return true;
        }
    if (text.size() == 1 && text[0] >= 'A' && text[0] <= 'Z')
    {
        code = kFirstLetter + (text[0] - 'A');
        return true;
    }
    if (text.size() == 6 && text.rfind("Alpha", 0) == 0 && text[5] >= '0' && text[5] <= '9')
    {
        code = kFirstDigit + (text[5] - '0');
        return true;
    }
    // A number stands for its code, but only a code the keys have: a
    // saved number past them is skipped like a misspelt name.
    if (text.empty() || text.size() > 3)
        return false;
    // At most three characters get here, so the sum cannot overflow. 127 builds up as 1, 12, 127;
    // a sign or space fails the digit test.
    int32_t value = 0;
    for (const char c : text)
    {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    if (value > kLastKeyCode)
        return false;
    code = value;
    return true;
}
} // namespace Game

// The classes of the defaults list are serializable, so its rows can come from saved scene data;
// KeyBindingPair is not, being built at run time from those rows. The two maps and awake are
// registered as static, shared by all KeyCapture instances.
VORPEX_BEGIN_CLASS(Game::KeyBindingPair, "Game", "KeyBindingPair", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(primary, kFieldPublic)
    VORPEX_FIELD(secondary, kFieldPublic)
    VORPEX_METHOD(IsHeld)
    VORPEX_METHOD(WasPressed)
    VORPEX_METHOD(WasReleased)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::KeyBindingDefault, "Game", "KeyBindingDefault", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(actionName, kFieldPublic)
    VORPEX_FIELD(primary, kFieldPublic)
    VORPEX_FIELD(secondary, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::KeyBindingDefaults, "Game", "KeyBindingDefaults", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(rows, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::KeyCapture, "Game", "KeyCapture", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(defaultList, kFieldPublic)
    VORPEX_FIELD(defaults, kFieldPublic | kFieldStatic)
    VORPEX_FIELD(current, kFieldPublic | kFieldStatic)
    VORPEX_FIELD(awake, kFieldPrivate | kFieldStatic)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(ResetToDefaults)
    VORPEX_METHOD(SaveBindings)
VORPEX_END_CLASS()
