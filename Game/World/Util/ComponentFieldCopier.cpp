/*
 * Copies field values between two components by matching names and writing straight into the
 * fields' storage. CopyFields gathers the public fields of both class chains, compares each source
 * field with each target field, and uses the small helpers to find a value's address and size. A
 * type mismatch is raised and caught inside the loop, so it costs only that one pair.
 */
#include "Game/World/Util/ComponentFieldCopier.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ScriptingClass.h"
#include "Platform/Vorpex/ScriptingField.h"
#include "Platform/Vorpex/ScriptingType.h"
#include "Platform/Vorpex/SystemExceptions.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstring>
#include <string>
#include <vector>

namespace Game
{
namespace
{
using Nuvra::Vorpex::ScriptingClass;
using Nuvra::Vorpex::ScriptingField;

// The public fields of the class and its bases, the class's own first.
std::vector<ScriptingField*> PublicFields(ScriptingClass* klass)
{
    // Walking up m_Parent lists a name once per class that declares it publicly, so the same name
    // can appear twice.
    std::vector<ScriptingField*> fields;
    for (; klass != nullptr; klass = klass->m_Parent)
        for (ScriptingField* field : klass->m_Fields)
            if ((field->m_Attributes & Nuvra::Vorpex::kFieldAccessMask) == Nuvra::Vorpex::kFieldPublic)
                fields.push_back(field);
    return fields;
}

void* Storage(System::Object* object, const ScriptingField* field)
{
    // A static has one address for the whole class, so the object matters only for instance
    // fields, whose offset counts bytes from the object's start.
    return field->IsStatic() ? field->m_StaticAddress : reinterpret_cast<char*>(object) + field->m_Offset;
}

size_t StoredSize(const ScriptingField* field)
{
    ScriptingClass* type = field->m_Type != nullptr ? field->m_Type->m_Class : nullptr;
    // A value type is stored inline at its own size; a reference, or a field without type
    // information, is sized as one pointer.
    return type != nullptr && type->IsValueType() ? static_cast<size_t>(type->m_ValueSize) : sizeof(void*);
}

std::string TypeName(const ScriptingField* field)
{
    ScriptingClass* type = field->m_Type != nullptr ? field->m_Type->m_Class : nullptr;
    return type != nullptr ? type->FullName() : "?";
}
} // namespace

int32_t ComponentFieldCopier::CopyFields()
{
    // This is raised outside the try below, so it is not logged here and no field has been touched
    // yet.
    if (source == nullptr || target == nullptr)
        Nuvra::Vorpex::RaiseException(System::NullReferenceException::VorpexClass(),
                                      "The field copier needs both a source and a target.");
    const std::vector<ScriptingField*> from = PublicFields(source->GetScriptingClass());
    const std::vector<ScriptingField*> to = PublicFields(target->GetScriptingClass());
    int32_t copied = 0;
    // The search goes on after a match, so a name found twice in the target's chain is written in
    // both places and counted twice.
    for (const ScriptingField* field : from)
        for (const ScriptingField* into : to)
        {
            if (into->m_Name != field->m_Name)
                continue;
            try
            {
                // Code and class must both agree, which lets the source field's size serve for the
                // destination too. A missing type counts as a mismatch and shows as "?" in the
                // message.
                const bool sameType = field->m_Type != nullptr && into->m_Type != nullptr &&
                                      field->m_Type->m_Code == into->m_Type->m_Code &&
                                      field->m_Type->m_Class == into->m_Type->m_Class;
                if (!sameType)
                    Nuvra::Vorpex::RaiseException(System::ArgumentException::VorpexClass(),
                                                  ("Object of type '" + TypeName(field) + "' cannot be converted to type '" +
                                                   TypeName(into) + "'.")
                                                      .c_str());
                void* destination = Storage(target, into);
                const void* value = Storage(source, field);
                // The addresses are equal when source and target are one object or share a static;
                // nothing needs moving then, but the field still counts.
                if (destination != value)
                    std::memmove(destination, value, StoredSize(field));
                ++copied;
            }
            catch (const Nuvra::Vorpex::ManagedException& raised)
            {
                NuvraEngine::Debug::LogException(raised.GetException());
            }
        }
    return copied;
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::ComponentFieldCopier, "Game", "ComponentFieldCopier", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(source, kFieldPublic)
    VORPEX_FIELD(target, kFieldPublic)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(CopyFields)
VORPEX_END_CLASS()
