#pragma once
// The attribute classes of the engine API. A few change what the engine
// does (required components, one component of a family per game object,
// edit-mode scripts, serialized and hidden fields, former field names, image
// effect placement); the rest carry data for tools or only mark members.
//
//   class Turret : public NuvraEngine::ScriptBehaviour { ... };
//   VORPEX_BEGIN_CLASS(Turret, "Game", "Turret", kGameScriptImageName, kTypeAttributePublic)
//       VORPEX_CLASS_ATTRIBUTE(NuvraEngine::RequiredComponentsAttribute, Vorpex::TypeOf<Rigidbody>())
//       VORPEX_FIELD(m_Range, kFieldPrivate, NuvraEngine::SerializeField)
//   VORPEX_END_CLASS()
//
// An attribute with constructor arguments has Construct(arguments...),
// which runs the base's constructor first; a parameterless one uses
// ManagedConstructor.

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ReflectionType.h"

#include <cstdint>

namespace NuvraEngine
{
// Constructors of attributes without fields or arguments: the base's only.
#define NUVRA_MARKER_ATTRIBUTE(Name, Base)                                                                 \
    class Name : public Base                                                                               \
    {                                                                                                      \
        VORPEX_CLASS(Name, Base)                                                                           \
    };

class RequiredComponentsAttribute : public System::Attribute
{
    VORPEX_CLASS(RequiredComponentsAttribute, System::Attribute)
    void Construct(System::Type* requiredComponent);

    System::Type* m_FirstType;
    System::Type* m_SecondType;
    System::Type* m_ThirdType;
};

NUVRA_MARKER_ATTRIBUTE(OnePerGameObjectAttribute, System::Attribute)
NUVRA_MARKER_ATTRIBUTE(RunInEditModeAttribute, System::Attribute)

class ComponentMenuPathAttribute : public System::Attribute
{
    VORPEX_CLASS(ComponentMenuPathAttribute, System::Attribute)
    void Construct(System::String* menuPath);

    System::String* m_MenuPath;
    int32_t m_Order;
};

class ContextMenuItemAttribute : public System::Attribute
{
    VORPEX_CLASS(ContextMenuItemAttribute, System::Attribute)
    void Construct(System::String* itemName);

    System::String* m_ItemName;
};

NUVRA_MARKER_ATTRIBUTE(InspectorPropertyAttribute, System::Attribute)

class InspectorHeaderAttribute : public InspectorPropertyAttribute
{
    VORPEX_CLASS(InspectorHeaderAttribute, InspectorPropertyAttribute)
    void Construct(System::String* header);

    System::String* m_Header;
};

class InspectorTooltipAttribute : public InspectorPropertyAttribute
{
    VORPEX_CLASS(InspectorTooltipAttribute, InspectorPropertyAttribute)
    void Construct(System::String* tooltip);

    System::String* m_Tooltip;
};

class InspectorSpaceAttribute : public System::Attribute
{
    VORPEX_CLASS(InspectorSpaceAttribute, System::Attribute)
    void Construct(float height);

    float m_Height;
};

class InspectorRangeAttribute : public System::Attribute
{
    VORPEX_CLASS(InspectorRangeAttribute, System::Attribute)
    void Construct(float min, float max);

    float m_Min;
    float m_Max;
};

class InspectorMultilineAttribute : public InspectorPropertyAttribute
{
    VORPEX_CLASS(InspectorMultilineAttribute, InspectorPropertyAttribute)
    void Construct(int32_t lines);

    int32_t m_Lines;
};

NUVRA_MARKER_ATTRIBUTE(HideInInspector, System::Attribute)
NUVRA_MARKER_ATTRIBUTE(SerializeField, System::Attribute)
// Obsolete: "Use SerializeField on the private variables that you want to be serialized instead".
NUVRA_MARKER_ATTRIBUTE(SerializePrivateVariables, System::Attribute)
NUVRA_MARKER_ATTRIBUTE(ImageEffectOpaque, System::Attribute)
NUVRA_MARKER_ATTRIBUTE(ImageEffectTransformsToLDR, System::Attribute)
NUVRA_MARKER_ATTRIBUTE(AssemblyIsEditorAssembly, System::Attribute)
NUVRA_MARKER_ATTRIBUTE(InternalCallWrapperAttribute, System::Attribute)
NUVRA_MARKER_ATTRIBUTE(EngineMarkerAttribute, System::Attribute)
NUVRA_MARKER_ATTRIBUTE(EngineSecondaryMarkerAttribute, System::Attribute)
NUVRA_MARKER_ATTRIBUTE(ParameterMarkerAttribute, System::Attribute)

class VorpexStructAlignmentAttribute : public System::Attribute
{
    VORPEX_CLASS(VorpexStructAlignmentAttribute, System::Attribute)
    int32_t m_Alignment = 1;
};

class StartupMethodAttribute : public System::Attribute
{
    VORPEX_CLASS(StartupMethodAttribute, System::Attribute)
    int32_t get_loadTiming() { return m_LoadTiming; }

    int32_t m_LoadTiming;
};

namespace Serialization
{
class FormerlySerializedAsAttribute : public System::Attribute
{
    VORPEX_CLASS(FormerlySerializedAsAttribute, System::Attribute)
    void Construct(System::String* formerName);
    System::String* get_formerName() { return m_FormerName; }

    System::String* m_FormerName;
};
} // namespace Serialization

namespace Internal
{
class DefaultParameterValueAttribute : public System::Attribute
{
    VORPEX_CLASS(DefaultParameterValueAttribute, System::Attribute)
    void Construct(System::String* value);
    System::Object* get_Value() { return m_Value; }
    // Another attribute of this class whose value equals this one's (two
    // null values are equal).
    bool Equals(System::Object* other);
    int32_t GetHashCode();

    System::Object* m_Value;
};

NUVRA_MARKER_ATTRIBUTE(HiddenFromDocsAttribute, System::Attribute)
} // namespace Internal

#undef NUVRA_MARKER_ATTRIBUTE
} // namespace NuvraEngine

namespace NuvraEngineSupport
{
class ReturnTypeRuleAttribute : public System::Attribute
{
    VORPEX_CLASS(ReturnTypeRuleAttribute, System::Attribute)
    // rule: a value of the rule enumeration, kept as its text form (the
    // enumeration names none of its values, so the text is the number).
    void Construct(int32_t rule);
    void Construct(System::String* rule);
    System::String* ToString() { return m_RuleText; }

    System::String* m_RuleText;
};
} // namespace NuvraEngineSupport

namespace NuvraEngine
{
void RegisterScriptAttributeClasses();
} // namespace NuvraEngine
