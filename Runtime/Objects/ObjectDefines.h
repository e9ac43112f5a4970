#pragma once
// The declaration macro that ties an engine class to its row of the class
// table. Put it first in the class body; it leaves the access at public.
//
//   class Transform : public Component
//   {
//       NUVRA_DECLARE_OBJECT_CLASS(Transform, Component)
//   public:
//       Transform(MemLabel label, ObjectCreationMode mode);
//   };
//
//   // Transform.cpp, after the field list:
//   template <class TransferFunction>
//   void Transform::Transfer(TransferFunction& transfer) { Super::Transfer(transfer); ... }
//   NUVRA_IMPLEMENT_OBJECT_CLASS(Transform)      // ImplementObject.h
//
// The macro gives the class kClassID and kIsAbstract from its row, Super,
// GetClassID, the factory Produce, RegisterClass (for the class registry),
// its field-list template Transfer and the six transfer bodies. It fails to
// compile when the C++ base is not the row's base class.
//
// NUVRA_DECLARE_STAND_IN_CLASS(ClassName, classID, BaseClassName) does the
// same for a class that stands in for a row whose real class (or base) is
// not built yet; it skips the base check. Tests use it.

#include "Runtime/Objects/ClassTable.h"

namespace Nuvra
{
class ClassRegistry;
} // namespace Nuvra

#define NUVRA_DECLARE_OBJECT_CLASS_ROW_(ClassName, classID, BaseClassName)                                 \
    static_assert(::Nuvra::FindClassTableIndex(classID) >= 0, #ClassName ": no class-table row");      \
                                                                                                            \
public:                                                                                                     \
    using Super = BaseClassName;                                                                            \
    static constexpr int32_t kClassID = classID;                                                            \
    static constexpr bool kIsAbstract = ::Nuvra::kClassTable[::Nuvra::FindClassTableIndex(classID)].m_IsAbstract;                 \
    int32_t GetClassID() const override { return kClassID; }                                                \
    static ::Nuvra::Object* Produce(::Nuvra::MemLabel label, ::Nuvra::ObjectCreationMode mode);            \
    static void RegisterClass(::Nuvra::ClassRegistry& registry);                                            \
    template <class TransferFunction>                                                                       \
    void Transfer(TransferFunction& transfer);                                                              \
    void TransferWrite(::Nuvra::BinaryStreamWriter& transfer) override;                                     \
    void TransferRead(::Nuvra::BinaryStreamReader& transfer) override;                                      \
    void TransferRemap(::Nuvra::ReferenceRemapper& transfer) override;                                      \
    void TransferTypeTree(::Nuvra::TypeTreeGenerator& transfer) override;                                   \
    void TransferReadSwapped(::Nuvra::SwappedBinaryStreamReader& transfer) override;                        \
    void TransferGuidedRead(::Nuvra::TypeTreeGuidedReader& transfer) override;

#define NUVRA_DECLARE_OBJECT_CLASS(ClassName, BaseClassName)                                               \
    NUVRA_DECLARE_OBJECT_CLASS_ROW_(ClassName, ::Nuvra::ClassIDs::ClassName, BaseClassName)               \
    static_assert(::Nuvra::kClassTable[::Nuvra::FindClassTableIndex(::Nuvra::ClassIDs::ClassName)].m_BaseClassID ==               \
                      BaseClassName::kClassID,                                                              \
                  #ClassName ": its C++ base is not the base its class-table row names");

#define NUVRA_DECLARE_STAND_IN_CLASS(ClassName, classID, BaseClassName)                                    \
    NUVRA_DECLARE_OBJECT_CLASS_ROW_(ClassName, classID, BaseClassName)
