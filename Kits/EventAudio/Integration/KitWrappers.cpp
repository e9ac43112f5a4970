/*
 * Gives game scripts managed objects that forward their calls to the kit. Event instances and
 * parameters hold a kit handle by value and let the kit judge whether it is still valid. Faders
 * and systems hold a lifetime serial instead, and the helpers at the top compare it with the
 * running system before a kit pointer is used. Lookups return the kit's result code and put a new
 * wrapper in the out parameter only on success. Wrappers made by a StudioSystem inherit its
 * serial, so they expire together with it.
 */
#include "Kits/EventAudio/Integration/KitWrappers.h"

#include "Kits/EventAudio/Integration/IntegrationRuntime.h"
#include "Kits/EventAudio/Integration/RuntimeManager.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace EventAudio
{
namespace
{
using Nuvra::AudioKit::kResultInvalidHandle;
using Nuvra::AudioKit::kResultInvalidParam;
using Nuvra::AudioKit::kResultOK;

// The running system when `serial` names its lifetime, else null: handles
// of a system that has shut down must not reach its freed objects.
Nuvra::EventAudio::System* SystemOf(uint32_t serial)
{
    // The running test comes first, then the serial must match exactly. A wrapper stamped 3 gets
    // null once the runtime reports serial 4, even though a system is running again.
    Nuvra::EventAudio::IntegrationRuntime& runtime = Nuvra::EventAudio::GetGameEventRuntime();
    return runtime.IsRunning() && runtime.GetSerial() == serial ? runtime.GetSystem() : nullptr;
}

// The cast from void* is unchecked, so Native must be the type the pointer was stored as. Null
// comes back for an expired serial and also for a wrapper whose pointer was never set.
template <class Native> Native* NativeOf(void* native, uint32_t serial)
{
    return SystemOf(serial) != nullptr ? static_cast<Native*>(native) : nullptr;
}

// VCAs and buses: group faders of the system that made them.
template <class Native> int32_t GetFader(void* native, uint32_t serial, float& level)
{
    // On an expired fader the level is left as the caller had it, so the result code must be
    // checked before the level is read.
    Native* fader = NativeOf<Native>(native, serial);
    return fader != nullptr ? fader->getFaderLevel(&level) : kResultInvalidHandle;
}

// Setting goes through the same lifetime check as reading; an expired fader refuses the level
// before any kit call. The level is passed on without clamping.
template <class Native> int32_t SetFader(void* native, uint32_t serial, float level)
{
    Native* fader = NativeOf<Native>(native, serial);
    return fader != nullptr ? fader->setFaderLevel(level) : kResultInvalidHandle;
}

// Looks the low-level system up afresh on each call instead of storing its pointer, so the
// lifetime check covers it too. A failed kit lookup and an expired serial both end as null, which
// callers report as an invalid handle.
Nuvra::AudioKit::System* LowLevelOf(uint32_t serial)
{
    Nuvra::EventAudio::System* system = SystemOf(serial);
    Nuvra::AudioKit::System* lowLevel = nullptr;
    if (system == nullptr || system->getLowLevelSystem(&lowLevel) != kResultOK)
        return nullptr;
    return lowLevel;
}

// Null names are refused here: the kit takes C strings.
bool ToUtf8(System::String* text, Nuvra::EngineString& out)
{
    // On refusal the output string is left untouched. An empty managed string is not refused: it
    // converts and goes on to the kit, which decides the result.
    if (text == nullptr)
        return false;
    out = Nuvra::Vorpex::StringToUtf8(text);
    return true;
}
} // namespace

// Copies the handle into a new managed object without checking it, so callers wrap only after the
// kit call that filled it has succeeded. Several wrappers may hold the same handle, and dropping
// one releases nothing in the kit.
EventInstance* EventInstance::Wrap(const Nuvra::EventAudio::EventInstance& handle)
{
    EventInstance* instance = Nuvra::Vorpex::New<EventInstance>();
    instance->m_Handle = handle;
    return instance;
}

bool EventInstance::isValid()
{
    return m_Handle.isValid();
}

int32_t EventInstance::start()
{
    return m_Handle.start();
}

int32_t EventInstance::stop(int32_t mode)
{
    // The mode arrives as a plain integer from script and is checked before the enum cast, so a
    // value such as 2 answers kResultInvalidParam and never reaches the kit.
    if (mode != Nuvra::EventAudio::kStopAllowFadeOut && mode != Nuvra::EventAudio::kStopImmediate)
        return kResultInvalidParam;
    return m_Handle.stop(static_cast<Nuvra::EventAudio::StopMode>(mode));
}

int32_t EventInstance::release()
{
    return m_Handle.release();
}

int32_t EventInstance::getPaused(bool& paused)
{
    return m_Handle.getPaused(&paused);
}

int32_t EventInstance::setPaused(bool paused)
{
    return m_Handle.setPaused(paused);
}

int32_t EventInstance::getPlaybackState(int32_t& state)
{
    // The kit writes its own enum type, so a local takes the answer and is then widened to the
    // script's integer. Starting it at stopped gives the caller a defined state, 2, if the kit
    // leaves it unwritten.
    Nuvra::EventAudio::PlaybackState native = Nuvra::EventAudio::kPlaybackStateStopped;
    const int32_t result = m_Handle.getPlaybackState(&native);
    state = native;
    return result;
}

int32_t EventInstance::getParameter(System::String* name, ParameterInstance*& parameter)
{
    // Cleared before anything can fail, so each early return or kit error leaves the caller with
    // null and not an older wrapper.
    parameter = nullptr;
    Nuvra::EngineString text;
    if (!ToUtf8(name, text))
        return kResultInvalidParam;
    Nuvra::EventAudio::ParameterInstance handle;
    const int32_t result = m_Handle.getParameter(text.c_str(), &handle);
    // The managed object is allocated only once the handle is known to be filled; a missing
    // parameter costs no allocation.
    if (result == kResultOK)
        parameter = ParameterInstance::Wrap(handle);
    return result;
}

int32_t EventInstance::getParameterCount(int32_t& count)
{
    // The zero start means the caller sees a count of 0 if the kit fails without writing one.
    int native = 0;
    const int32_t result = m_Handle.getParameterCount(&native);
    count = native;
    return result;
}

// The index is handed on unchecked, negative values included; the kit's result code tells whether
// it was in range. As in getParameter, the output is null unless the call succeeds.
int32_t EventInstance::getParameterByIndex(int32_t index, ParameterInstance*& parameter)
{
    parameter = nullptr;
    Nuvra::EventAudio::ParameterInstance handle;
    const int32_t result = m_Handle.getParameterByIndex(index, &handle);
    if (result == kResultOK)
        parameter = ParameterInstance::Wrap(handle);
    return result;
}

int32_t EventInstance::setParameterValue(System::String* name, float value)
{
    // The converted text has to live in a local until the kit call returns, because c_str() points
    // into it.
    Nuvra::EngineString text;
    if (!ToUtf8(name, text))
        return kResultInvalidParam;
    return m_Handle.setParameterValue(text.c_str(), value);
}

int32_t EventInstance::getTimelinePosition(int32_t& position)
{
    int native = 0;
    const int32_t result = m_Handle.getTimelinePosition(&native);
    position = native;
    return result;
}

int32_t EventInstance::set3DAttributes(Attributes3D attributes)
{
    // Converted into a local because the kit takes the attributes by address; the local lasts for
    // the length of the call.
    const Nuvra::EventAudio::Attributes3D native = attributes.ToNative();
    return m_Handle.set3DAttributes(&native);
}

ParameterInstance* ParameterInstance::Wrap(const Nuvra::EventAudio::ParameterInstance& handle)
{
    ParameterInstance* parameter = Nuvra::Vorpex::New<ParameterInstance>();
    parameter->m_Handle = handle;
    return parameter;
}

bool ParameterInstance::isValid()
{
    return m_Handle.isValid();
}

int32_t ParameterInstance::getValue(float& value)
{
    return m_Handle.getValue(&value);
}

int32_t ParameterInstance::setValue(float value)
{
    return m_Handle.setValue(value);
}

int32_t ParameterInstance::getDescription(ParameterDescription& description)
{
    Nuvra::EventAudio::ParameterDescription native;
    const int32_t result = m_Handle.getDescription(&native);
    // Reset before the result is looked at, so a failure hands back a null name and zero limits,
    // and nothing is read from the native struct.
    description = ParameterDescription{};
    if (result != kResultOK)
        return result;
    // The name is copied into a managed string, so the description does not depend on the kit's
    // memory. A nameless parameter gets an empty string, which keeps a null pointer out of
    // NewString.
    description.name = Nuvra::Vorpex::NewString(native.name != nullptr ? native.name : "");
    description.minimum = native.minimum;
    description.maximum = native.maximum;
    description.defaultValue = native.defaultValue;
    return result;
}

bool VCA::isValid()
{
    // Answers from the stored pointer and serial alone, without asking the kit: true means the
    // system that made this VCA is still the running one.
    return NativeOf<Nuvra::EventAudio::VCA>(m_Native, m_Serial) != nullptr;
}

int32_t VCA::getFaderLevel(float& level)
{
    return GetFader<Nuvra::EventAudio::VCA>(m_Native, m_Serial, level);
}

int32_t VCA::setFaderLevel(float level)
{
    return SetFader<Nuvra::EventAudio::VCA>(m_Native, m_Serial, level);
}

bool Bus::isValid()
{
    return NativeOf<Nuvra::EventAudio::Bus>(m_Native, m_Serial) != nullptr;
}

int32_t Bus::getFaderLevel(float& level)
{
    return GetFader<Nuvra::EventAudio::Bus>(m_Native, m_Serial, level);
}

int32_t Bus::setFaderLevel(float level)
{
    return SetFader<Nuvra::EventAudio::Bus>(m_Native, m_Serial, level);
}

int32_t LowLevelSystem::mixerSuspend()
{
    // The wrapper stores no kit pointer, only the serial, so suspend and resume each find the
    // system again and answer kResultInvalidHandle after a shutdown.
    Nuvra::AudioKit::System* lowLevel = LowLevelOf(m_Serial);
    return lowLevel != nullptr ? lowLevel->mixerSuspend() : kResultInvalidHandle;
}

int32_t LowLevelSystem::mixerResume()
{
    Nuvra::AudioKit::System* lowLevel = LowLevelOf(m_Serial);
    return lowLevel != nullptr ? lowLevel->mixerResume() : kResultInvalidHandle;
}

bool StudioSystem::isValid()
{
    return SystemOf(m_Serial) != nullptr;
}

int32_t StudioSystem::getVCAByID(ID id, VCA*& vca)
{
    vca = nullptr;
    Nuvra::EventAudio::System* system = SystemOf(m_Serial);
    if (system == nullptr)
        return kResultInvalidHandle;
    // The kit takes the ID by address, so the managed form is first unpacked into a native local.
    const Nuvra::EventAudio::ID native = id.ToNative();
    Nuvra::EventAudio::VCA* found = nullptr;
    const int32_t result = system->getVCAByID(&native, &found);
    if (result != kResultOK)
        return result;
    vca = Nuvra::Vorpex::New<VCA>();
    vca->m_Native = found;
    // Passing on this system's serial ties the VCA to the same lifetime. Without it, the first
    // fader call would fail the check in SystemOf.
    vca->m_Serial = m_Serial;
    return result;
}

int32_t StudioSystem::getBus(System::String* path, Bus*& bus)
{
    bus = nullptr;
    Nuvra::EventAudio::System* system = SystemOf(m_Serial);
    if (system == nullptr)
        return kResultInvalidHandle;
    // The system is checked before the path, so a null path on an expired system answers
    // kResultInvalidHandle, and kResultInvalidParam only while the system runs.
    Nuvra::EngineString text;
    if (!ToUtf8(path, text))
        return kResultInvalidParam;
    Nuvra::EventAudio::Bus* found = nullptr;
    const int32_t result = system->getBus(text.c_str(), &found);
    if (result != kResultOK)
        return result;
    bus = Nuvra::Vorpex::New<Bus>();
    bus->m_Native = found;
    bus->m_Serial = m_Serial;
    return result;
}

// Makes a new wrapper on each call and does not ask the kit for its low-level system yet; that
// happens in LowLevelOf when the mixer is used. A success here therefore says only that the event
// system is running.
int32_t StudioSystem::getLowLevelSystem(LowLevelSystem*& lowLevel)
{
    lowLevel = nullptr;
    if (SystemOf(m_Serial) == nullptr)
        return kResultInvalidHandle;
    lowLevel = Nuvra::Vorpex::New<LowLevelSystem>();
    lowLevel->m_Serial = m_Serial;
    return kResultOK;
}

int32_t StudioSystem::getBufferUsage(BufferUsage& usage)
{
    // Zeroed first, so an expired system yields all-zero figures along with its error code.
    usage = BufferUsage{};
    Nuvra::EventAudio::System* system = SystemOf(m_Serial);
    if (system == nullptr)
        return kResultInvalidHandle;
    Nuvra::EventAudio::BufferUsage native;
    const int32_t result = system->getBufferUsage(&native);
    // The kit's BufferInfo and the managed one are separate types, so fields are matched by name;
    // the lambda keeps both buffers on the same mapping.
    auto copy = [](BufferInfo& to, const Nuvra::EventAudio::BufferInfo& from) {
        to.currentUsage = from.currentUsage;
        to.peakUsage = from.peakUsage;
        to.capacity = from.capacity;
        to.stallCount = from.stallCount;
        to.stallTime = from.stallTime;
    };
    copy(usage.studioCommandQueue, native.studioCommandQueue);
    copy(usage.studioHandle, native.studioHandle);
    return result;
}

int32_t StudioSystem::getCPUUsage(CPUUsage& usage)
{
    // As with the buffer figures, the output is cleared ahead of the lifetime check and holds
    // zeros when the system is gone.
    usage = CPUUsage{};
    Nuvra::EventAudio::System* system = SystemOf(m_Serial);
    if (system == nullptr)
        return kResultInvalidHandle;
    Nuvra::EventAudio::CPUUsage native;
    const int32_t result = system->getCPUUsage(&native);
    usage.dspUsage = native.dspUsage;
    usage.streamUsage = native.streamUsage;
    usage.geometryUsage = native.geometryUsage;
    usage.updateUsage = native.updateUsage;
    usage.studioUsage = native.studioUsage;
    return result;
}
} // namespace EventAudio

using NuvraEngine::kGameScriptImageName;

// Scripts reach methods by the names listed here, so a new wrapper method needs an entry as well.
// Wrap, m_Handle, m_Native and m_Serial are not listed and stay on the native side.
VORPEX_BEGIN_CLASS(EventAudio::EventInstance, "EventAudio", "EventInstance", kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_METHOD(isValid)
    VORPEX_METHOD(start)
    VORPEX_METHOD(stop)
    VORPEX_METHOD(release)
    VORPEX_METHOD(getPaused)
    VORPEX_METHOD(setPaused)
    VORPEX_METHOD(getPlaybackState)
    VORPEX_METHOD(getParameter)
    VORPEX_METHOD(getParameterCount)
    VORPEX_METHOD(getParameterByIndex)
    VORPEX_METHOD(setParameterValue)
    VORPEX_METHOD(getTimelinePosition)
    VORPEX_METHOD(set3DAttributes)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(EventAudio::ParameterInstance, "EventAudio", "ParameterInstance", kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_METHOD(isValid)
    VORPEX_METHOD(getValue)
    VORPEX_METHOD(setValue)
    VORPEX_METHOD(getDescription)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(EventAudio::VCA, "EventAudio", "VCA", kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_METHOD(isValid)
    VORPEX_METHOD(getFaderLevel)
    VORPEX_METHOD(setFaderLevel)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(EventAudio::Bus, "EventAudio", "Bus", kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_METHOD(isValid)
    VORPEX_METHOD(getFaderLevel)
    VORPEX_METHOD(setFaderLevel)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(EventAudio::LowLevelSystem, "EventAudio", "LowLevelSystem", kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_METHOD(mixerSuspend)
    VORPEX_METHOD(mixerResume)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(EventAudio::StudioSystem, "EventAudio", "StudioSystem", kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_METHOD(isValid)
    VORPEX_METHOD(getVCAByID)
    VORPEX_METHOD(getBus)
    VORPEX_METHOD(getLowLevelSystem)
    VORPEX_METHOD(getBufferUsage)
    VORPEX_METHOD(getCPUUsage)
VORPEX_END_CLASS()
