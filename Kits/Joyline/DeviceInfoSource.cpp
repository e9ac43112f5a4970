/*
 * Supplies the base answers for device queries, a change event and a text search. Subscribers are
 * kept as one combined delegate in infoChanged, which the add and remove methods replace and
 * RaiseInfoChanged invokes. The text search uses none of that state and can be called without an
 * instance.
 */
#include "Kits/Joyline/DeviceInfoSource.h"

#include "Kits/Joyline/KitEvents.h"
#include "Platform/Vorpex/Delegate.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Joyline
{
namespace
{
char16_t Folded(char16_t unit)
{
    // Ordinal case folding of the ASCII letters, as the kit's device
    // names compare.
    return unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit - u'A' + u'a') : unit;
}
} // namespace

System::String* DeviceInfoSource::get_DeviceName()
{
    return Nuvra::Vorpex::NewString("");
}

System::String* DeviceInfoSource::get_DeviceModel()
{
    return Nuvra::Vorpex::NewString("");
}

System::String* DeviceInfoSource::get_SystemText()
{
    return Nuvra::Vorpex::NewString("");
}

void DeviceInfoSource::add_InfoChanged(InputSourceUpdateHandler* handler)
{
    // Combine returns the joined delegate instead of changing its arguments, so the result has to
    // be stored back.
    infoChanged = static_cast<InputSourceUpdateHandler*>(System::Delegate::Combine(infoChanged, handler));
}

void DeviceInfoSource::remove_InfoChanged(InputSourceUpdateHandler* handler)
{
    infoChanged = static_cast<InputSourceUpdateHandler*>(System::Delegate::Remove(infoChanged, handler));
}

void DeviceInfoSource::RaiseInfoChanged()
{
    // The field is null while nobody is subscribed, and raising the event then does nothing.
    if (infoChanged != nullptr)
        infoChanged->Invoke();
}

// Tries each start at which the candidate still fits. For "My Pad" and "pad" the last start is 3,
// where all three letters match. An empty candidate matches at once, even in an empty text; one
// longer than the text never enters the loop.
bool DeviceInfoSource::ContainsIgnoreCase(System::String* text, System::String* candidate)
{
    if (text == nullptr || candidate == nullptr)
        return false;
    const int32_t length = text->GetLength();
    const int32_t wanted = candidate->GetLength();
    for (int32_t start = 0; start + wanted <= length; ++start)
    {
        int32_t matched = 0;
        while (matched < wanted && Folded(text->GetChars()[start + matched]) == Folded(candidate->GetChars()[matched]))
            ++matched;
        if (matched == wanted)
            return true;
    }
    return false;
}

// A null first candidate does not end the search: it counts as no match and the second is still
// tried.
bool DeviceInfoSource::ContainsIgnoreCase(System::String* text, System::String* first, System::String* second)
{
    return ContainsIgnoreCase(text, first) || ContainsIgnoreCase(text, second);
}
} // namespace Joyline

VORPEX_BEGIN_CLASS(Joyline::DeviceInfoSource, "Joyline", "DeviceInfoSource", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(infoChanged, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(get_DeviceName)
    VORPEX_METHOD(get_DeviceModel)
    VORPEX_METHOD(get_DeviceKind)
    VORPEX_METHOD(add_InfoChanged)
    VORPEX_METHOD(remove_InfoChanged)
VORPEX_END_CLASS()
