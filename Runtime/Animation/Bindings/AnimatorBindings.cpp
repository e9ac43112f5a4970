#include "Runtime/Animation/Bindings/AnimatorBindings.h"

#include "Platform/Vorpex/UnicodeText.h"
#include "Runtime/Animation/AnimatorStringHash.h"
#include "Runtime/Animation/Bindings/AnimatorScripting.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Scripting/Bindings/BindingReceivers.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "ScriptingAPI/Animation/Animator.h"

#include <cstring>

#include <emmintrin.h>

namespace Nuvra
{
namespace
{
using ManagedAnimator = NuvraEngine::Animator;
using ManagedStateInfo = NuvraEngine::AnimatorStateInfo;

static_assert(sizeof(ManagedStateInfo) == sizeof(AnimatorStateInfo), "the state record crosses as it is");

// The receiver's native animator, read from the wrapper's own field in line
// (parameters are set many times a frame); a null or destroyed receiver
// raises as every binding's receiver does.
Behaviour& AnimatorOf(ManagedAnimator* self)
{
    void* native = self != nullptr ? self->GetNativeObjectPtr() : nullptr;
    if (native == nullptr) [[unlikely]]
        RaiseNullReferenceForObject(self);
    return *static_cast<Behaviour*>(static_cast<Object*>(native));
}

void ReportParameterResult(int32_t result, const EngineString& name, const Behaviour& animator)
{
    const char* format = nullptr;
    switch (result)
    {
    case kAnimatorParameterNotFound:
        format = "Parameter '%s' does not exist.";
        break;
    case kAnimatorTypeMismatch:
        format = "Parameter type '%s' does not match.";
        break;
    case kAnimatorParameterControlledByCurve:
        format = "Parameter '%s' is controlled by a curve.";
        break;
    default:
        return; // success, or an animator without a controller
    }
    NUVRA_LOG_AT(FormatString(format, name.c_str()).c_str(), kLogModeWarning, animator.GetInstanceID());
}

// Parameter and state names are short and set every frame: those that fit
// are converted on the stack, so hashing one allocates nothing.
constexpr size_t kShortNameUnits = 64;

__attribute__((noinline)) int32_t HashOfText(System::String* name);

// Scripts set the same few parameters through the same string objects every
// frame: each thread remembers the hashes of the names it hashed last, with
// their text. A string at a remembered address whose length and text are
// the remembered ones (checked, as the collector may reuse the address for
// another string) takes the hash without converting or hashing again.
constexpr size_t kRememberedNameUnits = 32;
constexpr size_t kRememberedNames = 64;
// No member initialisers: a thread's table starts zeroed like any static
// storage, so reaching it needs no first-use guard on every call.
struct RememberedName
{
    const System::String* m_String;
    int32_t m_Length;
    int32_t m_Hash;
    char16_t m_Units[kRememberedNameUnits];
    // A power-of-two stride keeps the slot's address one shift.
    char m_Padding[128 - 16 - kRememberedNameUnits * sizeof(char16_t)];
};
static_assert(sizeof(RememberedName) == 128);
thread_local RememberedName t_RememberedNames[kRememberedNames];

// The bytes of two 16-byte words that are equal, one bit each.
inline __m128i EqualBytes(const unsigned char* a, const unsigned char* b)
{
    return _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a)),
                          _mm_loadu_si128(reinterpret_cast<const __m128i*>(b)));
}

template <class Word> inline Word Differing(const unsigned char* a, const unsigned char* b)
{
    Word x, y;
    std::memcpy(&x, a, sizeof(Word));
    std::memcpy(&y, b, sizeof(Word));
    return x ^ y;
}

// Names are 2 to 64 bytes here (one to kRememberedNameUnits units). Each
// size class is compared with words whose last one ends at the last byte
// (overlapping the others where the size is not a multiple of the word), so
// no byte past either text is read and none inside is skipped.
__attribute__((always_inline)) inline bool SameUnits(const char16_t* a, const char16_t* b, size_t bytes)
{
    const auto* left = reinterpret_cast<const unsigned char*>(a);
    const auto* right = reinterpret_cast<const unsigned char*>(b);
    if (bytes > 32)
    {
        const __m128i equal = _mm_and_si128(
            _mm_and_si128(EqualBytes(left, right), EqualBytes(left + 16, right + 16)),
            _mm_and_si128(EqualBytes(left + bytes - 32, right + bytes - 32),
                          EqualBytes(left + bytes - 16, right + bytes - 16)));
        return _mm_movemask_epi8(equal) == 0xFFFF;
    }
    if (bytes >= 16)
        return _mm_movemask_epi8(_mm_and_si128(EqualBytes(left, right),
                                               EqualBytes(left + bytes - 16, right + bytes - 16))) == 0xFFFF;
    if (bytes >= 8)
        return (Differing<uint64_t>(left, right) | Differing<uint64_t>(left + bytes - 8, right + bytes - 8)) == 0;
    if (bytes >= 4)
        return (Differing<uint32_t>(left, right) | Differing<uint32_t>(left + bytes - 4, right + bytes - 4)) == 0;
    return Differing<uint16_t>(left, right) == 0;
}

__attribute__((noinline)) int32_t RememberHashOfName(System::String* name, RememberedName& slot)
{
    const int32_t length = name->GetLength();
    const int32_t hash = HashOfText(name);
    slot.m_String = name;
    slot.m_Length = length;
    slot.m_Hash = hash;
    std::memcpy(slot.m_Units, name->GetChars(), static_cast<size_t>(length) * sizeof(char16_t));
    return hash;
}

__attribute__((always_inline)) inline int32_t HashOfName(System::String* name)
{
    if (name == nullptr)
        return 0;
    const int32_t length = name->GetLength();
    if (length <= 0)
        return 0;
    if (static_cast<size_t>(length) > kRememberedNameUnits) [[unlikely]]
        return HashOfText(name);
    RememberedName& slot = t_RememberedNames[(reinterpret_cast<uintptr_t>(name) >> 4) % kRememberedNames];
    if (slot.m_String == name && slot.m_Length == length &&
        SameUnits(slot.m_Units, name->GetChars(), static_cast<size_t>(length) * sizeof(char16_t))) [[likely]]
        return slot.m_Hash;
    return RememberHashOfName(name, slot);
}

int32_t HashOfText(System::String* name)
{
    const size_t units = static_cast<size_t>(name->GetLength());
    if (units > kShortNameUnits)
    {
        const EngineString text = ToEngineString(name);
        return AnimatorStringToHash(text.c_str(), text.size());
    }
    char buffer[kShortNameUnits * Vorpex::kMaxUtf8BytesPerUtf16Unit];
    size_t length = 0;
    // What cannot be converted hashes as the empty text, as the engine string would read.
    if (!Vorpex::ConvertUtf16ToUtf8Lenient(name->GetChars(), units, buffer, length))
        return 0;
    return AnimatorStringToHash(buffer, length);
}

// Out of line: the name's text is only needed when something went wrong,
// and the common path then keeps no string on its stack.
__attribute__((noinline, cold)) void ReportParameterResultForName(int32_t result, System::String* name,
                                                                 const Behaviour& animator)
{
    ReportParameterResult(result, ToEngineString(name), animator);
}

// Hashes the name, calls the operation, reports what went wrong with the name.
template <class Operation> void ByName(ManagedAnimator* self, System::String* name, Operation operation)
{
    Behaviour& animator = AnimatorOf(self);
    const int32_t result = operation(animator, HashOfName(name));
    if (result != kAnimatorSuccess) [[unlikely]]
        ReportParameterResultForName(result, name, animator);
}

bool Animator_GetBoolString(ManagedAnimator* self, System::String* name)
{
    bool value = false;
    ByName(self, name,
           [&](Behaviour& animator, int32_t hash)
           {
               const int32_t result = GetAnimatorScripting().GetBool(animator, hash, value);
               if (result != kAnimatorSuccess)
                   value = false;
               return result;
           });
    return value;
}

void Animator_SetBoolString(ManagedAnimator* self, System::String* name, bool value)
{
    ByName(self, name,
           [&](Behaviour& animator, int32_t hash)
           { return GetAnimatorScripting().SetBool(animator, hash, value); });
}

void Animator_SetIntegerString(ManagedAnimator* self, System::String* name, int32_t value)
{
    ByName(self, name,
           [&](Behaviour& animator, int32_t hash)
           { return GetAnimatorScripting().SetInteger(animator, hash, value); });
}

void Animator_SetTriggerString(ManagedAnimator* self, System::String* name)
{
    ByName(self, name,
           [](Behaviour& animator, int32_t hash)
           { return GetAnimatorScripting().SetTrigger(animator, hash); });
}

void Animator_set_applyRootMotion(ManagedAnimator* self, bool value)
{
    GetAnimatorScripting().SetApplyRootMotion(AnimatorOf(self), value);
}

void Animator_SetLayerWeight(ManagedAnimator* self, int32_t layer, float weight)
{
    GetAnimatorScripting().SetLayerWeight(AnimatorOf(self), layer, weight);
}

ManagedStateInfo Animator_GetCurrentAnimatorStateInfo(ManagedAnimator* self, int32_t layer)
{
    Behaviour& animator = AnimatorOf(self);
    AnimatorStateInfo info;
    const int32_t result = GetAnimatorScripting().GetCurrentStateInfo(animator, layer, info);
    ManagedStateInfo managed;
    if (result == kAnimatorSuccess)
    {
        std::memcpy(&managed, &info, sizeof(managed));
        return managed;
    }
    // What a failed read may have left in the record does not reach the script.
    std::memset(&managed, 0, sizeof(managed));
    if (result == kAnimatorInvalidLayer)
        NUVRA_LOG_AT(FormatString("Invalid Layer Index '%d'", layer).c_str(), kLogModeWarning,
                     animator.GetInstanceID());
    return managed;
}

float Animator_get_speed(ManagedAnimator* self)
{
    return GetAnimatorScripting().GetSpeed(AnimatorOf(self));
}
void Animator_set_speed(ManagedAnimator* self, float value)
{
    GetAnimatorScripting().SetSpeed(AnimatorOf(self), value);
}

void Animator_Play(ManagedAnimator* self, int32_t stateHash, int32_t layer, float normalizedTime)
{
    // A play request jumps: no transition, so duration and time are 0.
    GetAnimatorScripting().Play(AnimatorOf(self), stateHash, layer, normalizedTime, 0.0f, 0.0f);
}

int32_t Animator_StringToHash(System::String* name)
{
    return HashOfName(name);
}

void Animator_Update(ManagedAnimator* self, float deltaTime)
{
    GetAnimatorScripting().Update(AnimatorOf(self), deltaTime);
}
} // namespace

void RegisterAnimatorBindings()
{
#define NUVRA_ANIMATOR_CALL(name) "NuvraEngine.Animator::" #name, &Animator_##name
    RegisterInternalCall(NUVRA_ANIMATOR_CALL(GetBoolString));
    RegisterInternalCall(NUVRA_ANIMATOR_CALL(SetBoolString));
    RegisterInternalCall(NUVRA_ANIMATOR_CALL(SetIntegerString));
    RegisterInternalCall(NUVRA_ANIMATOR_CALL(SetTriggerString));
    RegisterInternalCall(NUVRA_ANIMATOR_CALL(set_applyRootMotion));
    RegisterInternalCall(NUVRA_ANIMATOR_CALL(SetLayerWeight));
    RegisterInternalCall(NUVRA_ANIMATOR_CALL(GetCurrentAnimatorStateInfo));
    RegisterInternalCall(NUVRA_ANIMATOR_CALL(get_speed));
    RegisterInternalCall(NUVRA_ANIMATOR_CALL(set_speed));
    RegisterInternalCall(NUVRA_ANIMATOR_CALL(Play));
    RegisterInternalCall(NUVRA_ANIMATOR_CALL(StringToHash));
    RegisterInternalCall(NUVRA_ANIMATOR_CALL(Update));
#undef NUVRA_ANIMATOR_CALL
}
} // namespace Nuvra
