/*
 * Manages a native compute buffer through a managed object that holds its handle. New allocates
 * the object and has InitBuffer create the record; SetData works out the element size and forwards
 * the array. Release, the public Dispose and Finalize all meet in the private Dispose, which
 * destroys the record and then clears the handle.
 */
#include "ScriptingAPI/Graphics/ComputeBuffer.h"

#include "Platform/Vorpex/InternalCallSlot.h"
#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/ScriptingClass.h"
#include "Platform/Vorpex/SystemExceptions.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace NuvraEngine
{
using Nuvra::Vorpex::InstanceInternalCall;
using Nuvra::Vorpex::InternalCall;

// The handle is nulled before InitBuffer, so the object is in its defined empty state if creation
// raises. Count, stride and type are not checked here; New(64, 16) asks for 64 elements of 16
// bytes, 1024 bytes in all.
ComputeBuffer* ComputeBuffer::New(int32_t count, int32_t stride, int32_t type)
{
    ComputeBuffer* buffer = Nuvra::Vorpex::New<ComputeBuffer>();
    buffer->m_NativeHandle = nullptr;
    InitBuffer(buffer, count, stride, type);
    return buffer;
}

void ComputeBuffer::Dispose()
{
    Dispose(true);
}

void ComputeBuffer::Release()
{
    Dispose(true);
}

void ComputeBuffer::Finalize()
{
    // The root finaliser has nothing to run, so what the release raises may
    // leave as it came.
    Dispose(false);
}

// The order matters: DestroyBuffer finds the record through the object, so the handle must still
// be set when it runs.
void ComputeBuffer::Dispose(bool)
{
    DestroyBuffer(this);
    // The native destroy leaves the handle as it was; clearing it here keeps
    // a later call or the finaliser from reaching the freed record.
    m_NativeHandle = nullptr;
}

void ComputeBuffer::SetData(System::Array* data)
{
    // Checked first because the next statement reads the array's class through the pointer.
    if (data == nullptr)
        Nuvra::Vorpex::RaiseException(System::NullReferenceException::VorpexClass(), nullptr);
    // The size comes from the element type and not the array length: an int32_t array gives 4.
    // Without an element class, 0 is passed.
    const Nuvra::Vorpex::ScriptingClass* element = data->GetScriptingClass()->m_ElementClass;
    InternalSetData(data, element != nullptr ? element->m_ValueSize : 0);
}

void ComputeBuffer::InitBuffer(ComputeBuffer* buffer, int32_t count, int32_t stride, int32_t type)
{
    InternalCall<"NuvraEngine.ComputeBuffer::InitBuffer", void(ComputeBuffer*, int32_t, int32_t, int32_t)>::Invoke(
        buffer, count, stride, type);
}

void ComputeBuffer::DestroyBuffer(ComputeBuffer* buffer)
{
    InternalCall<"NuvraEngine.ComputeBuffer::DestroyBuffer", void(ComputeBuffer*)>::Invoke(buffer);
}

void ComputeBuffer::InternalSetData(System::Array* data, int32_t elementSize)
{
    InstanceInternalCall<"NuvraEngine.ComputeBuffer::InternalSetData",
                         void(ComputeBuffer*, System::Array*, int32_t)>::Invoke(this, data, elementSize);
}

// Both buffers are plain arguments of a static call, and the offset is forwarded unchecked.
void ComputeBuffer::CopyCount(ComputeBuffer* source, ComputeBuffer* destination, int32_t destinationOffset)
{
    InternalCall<"NuvraEngine.ComputeBuffer::CopyCount", void(ComputeBuffer*, ComputeBuffer*, int32_t)>::Invoke(
        source, destination, destinationOffset);
}

// Dispose is overloaded, so the cast is needed to pick the public version without parameters.
VORPEX_BEGIN_CLASS(ComputeBuffer, "NuvraEngine", "ComputeBuffer", kEngineImageName, kTypeAttributePublic)
    VORPEX_FIELD(m_NativeHandle, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD_EX("Dispose", static_cast<void (Self::*)()>(&Self::Dispose), kMethodPublic)
    VORPEX_METHOD(Release)
VORPEX_END_CLASS()

void RegisterComputeBufferApiClasses()
{
    ComputeBuffer::VorpexClass();
}
} // namespace NuvraEngine
