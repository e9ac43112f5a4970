#pragma once
// NuvraEngine.ComputeBuffer: the managed handle of an engine compute-buffer
// record, made at construction and freed by Release or Dispose (the
// finaliser frees what is left). After a release the handle is 0, so a later
// call raises NullReferenceException "GetRef" and the finaliser frees
// nothing twice.
//
//   ComputeBuffer* buffer = ComputeBuffer::New(64, 16);
//   buffer->SetData(points);                  // at most 64 x 16 bytes
//   material->SetBuffer(Vorpex::NewString("_Points"), buffer);
//   buffer->Release();

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedTypeName.h"

#include <cstdint>

namespace NuvraEngine
{
class ComputeBuffer : public System::Object
{
    VORPEX_CLASS(ComputeBuffer, System::Object)

    // Type: the kind bits, passed through unchecked (2 append, 4 counter).
    static ComputeBuffer* New(int32_t count, int32_t stride, int32_t type = 0);

    void Dispose();
    void Release();
    void Finalize();

    // A null array raises NullReferenceException; the element size is the
    // size of one array element.
    void SetData(System::Array* data);

    // Internal calls.
    static void InitBuffer(ComputeBuffer* buffer, int32_t count, int32_t stride, int32_t type);
    static void DestroyBuffer(ComputeBuffer* buffer);
    void InternalSetData(System::Array* data, int32_t elementSize);
    static void CopyCount(ComputeBuffer* source, ComputeBuffer* destination, int32_t destinationOffset);

    // The engine record, or null before creation and after release.
    void* m_NativeHandle;

private:
    // The disposing flag is not consulted: both paths free the record.
    void Dispose(bool disposing);
};
VORPEX_MANAGED_NAME(ComputeBuffer, "NuvraEngine.ComputeBuffer")

void RegisterComputeBufferApiClasses();
} // namespace NuvraEngine
