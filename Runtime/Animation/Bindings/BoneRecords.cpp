/*
 * Copies managed bone records into native ones that own their name texts. Each conversion is
 * paired with a clean-up that frees what it allocated.
 */
#include "Runtime/Animation/Bindings/BoneRecords.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Runtime/Core/Memory/MemoryMacros.h"

#include <cstring>

namespace Nuvra
{
namespace
{
char* NewNativeText(System::String* text)
{
    if (text == nullptr)
        return nullptr;
    const EngineString utf8 = Vorpex::StringToUtf8(text);
    // One extra byte for the terminator: "Hip" takes four. An empty name becomes a one-byte text,
    // distinct from the null of a null name.
    char* copy = static_cast<char*>(NUVRA_MALLOC(kMemAnimation, utf8.size() + 1));
    std::memcpy(copy, utf8.c_str(), utf8.size() + 1);
    return copy;
}

void FreeNativeText(char*& text)
{
    if (text != nullptr)
        NUVRA_FREE(kMemAnimation, text);
    // Nulling the caller's pointer makes a second clean-up harmless.
    text = nullptr;
}
} // namespace

// Overwrites the name pointers without freeing them, so a record in use has to be cleaned up
// before it is filled again.
void HumanBoneToNative(const NuvraEngine::HumanBone& managed, HumanBoneRecord& native)
{
    native.m_BoneName = NewNativeText(managed.m_BoneName);
    native.m_HumanName = NewNativeText(managed.m_HumanName);
    native.m_Limit = managed.m_Limit;
}

void CleanupHumanBoneRecord(HumanBoneRecord& native)
{
    FreeNativeText(native.m_BoneName);
    FreeNativeText(native.m_HumanName);
}

void SkeletonBoneToNative(const NuvraEngine::SkeletonBone& managed, SkeletonBoneRecord& native)
{
    native.m_Name = NewNativeText(managed.m_Name);
    native.m_Position = managed.m_Position;
    native.m_Rotation = managed.m_Rotation;
    native.m_Scale = managed.m_Scale;
    native.m_TransformModified = managed.m_TransformModified;
}

void CleanupSkeletonBoneRecord(SkeletonBoneRecord& native)
{
    FreeNativeText(native.m_Name);
}
} // namespace Nuvra
