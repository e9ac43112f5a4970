// The engine's three questions about script classes, answered from the
// attributes each class declares itself, and the one attribute with
// equality of its own.

#include "Platform/Vorpex/CustomAttributes.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/AttributeHelperEngine.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/ScriptAttributes.h"
#include "Tests/Runtime/Scripting/ScriptingTestClasses.h"

#include <gtest/gtest.h>

#include <vector>

namespace Nuvra::ScriptingTests
{
namespace
{
using namespace NuvraEngine;

// Component types the scripts below require.
class NeedA : public Component
{
    // Ties the class to its managed base. Its name, image and attributes are given in the matching
    // VORPEX_BEGIN_CLASS block further down, so a new test class needs both parts.
    VORPEX_CLASS(NeedA, Component)
};
class NeedB : public Component
{
    VORPEX_CLASS(NeedB, Component)
};
class NeedC : public Component
{
    VORPEX_CLASS(NeedC, Component)
};

// Directly under ScriptBehaviour, one attribute naming one type.
class RequiresOne : public ScriptBehaviour
{
    // The attribute is not visible here: it is attached in the registration block below, as for
    // the other classes in this group.
    VORPEX_CLASS(RequiresOne, ScriptBehaviour)
};
// One class further down, no attribute of its own.
class InheritsRequirement : public RequiresOne
{
    VORPEX_CLASS(InheritsRequirement, RequiresOne)
};
// The same attribute on a class one step further from ScriptBehaviour.
class PlainMiddle : public ScriptBehaviour
{
    // Carries no attribute and exists only to put one more level between ScriptBehaviour and the
    // class below.
    VORPEX_CLASS(PlainMiddle, ScriptBehaviour)
};
// Requires the same single type as RequiresOne, so a different answer for the two can only come
// from the depth of the class.
class RequiresBelowMiddle : public PlainMiddle
{
    VORPEX_CLASS(RequiresBelowMiddle, PlainMiddle)
};
// Two attributes of its own (the second naming a type twice over the slots).
class RequiresTwo : public RequiresOne
{
    // Derives from a class with a requirement of its own, so the collected answer has to join
    // attributes from two levels.
    VORPEX_CLASS(RequiresTwo, RequiresOne)
};

// This class and SingleDerived both carry the one-per-object attribute, which gives the search two
// candidates in one family to choose between.
class SingleBase : public ScriptBehaviour
{
    VORPEX_CLASS(SingleBase, ScriptBehaviour)
};
class SingleDerived : public SingleBase
{
    VORPEX_CLASS(SingleDerived, SingleBase)
};
// Only the base carries the edit-mode marker. The derived class has none, so a positive answer for
// it must come from walking up.
class EditModeBase : public ScriptBehaviour
{
    VORPEX_CLASS(EditModeBase, ScriptBehaviour)
};
class EditModeDerived : public EditModeBase
{
    VORPEX_CLASS(EditModeDerived, EditModeBase)
};

// Registration blocks for the classes above. The order of attributes inside a block matters:
// RequiresTwo lists NeedB, then an unrelated attribute, then NeedC, so the tests can check both
// filtering by attribute class and declaration order.
VORPEX_BEGIN_CLASS(NeedA, "Tests", "NeedA", kTestImage, kTypeAttributePublic)
VORPEX_END_CLASS()
VORPEX_BEGIN_CLASS(NeedB, "Tests", "NeedB", kTestImage, kTypeAttributePublic)
VORPEX_END_CLASS()
VORPEX_BEGIN_CLASS(NeedC, "Tests", "NeedC", kTestImage, kTypeAttributePublic)
VORPEX_END_CLASS()
VORPEX_BEGIN_CLASS(RequiresOne, "Tests", "RequiresOne", kTestImage, kTypeAttributePublic)
    VORPEX_CLASS_ATTRIBUTE(RequiredComponentsAttribute, Vorpex::TypeOf<NeedA>())
VORPEX_END_CLASS()
VORPEX_BEGIN_CLASS(InheritsRequirement, "Tests", "InheritsRequirement", kTestImage, kTypeAttributePublic)
VORPEX_END_CLASS()
VORPEX_BEGIN_CLASS(PlainMiddle, "Tests", "PlainMiddle", kTestImage, kTypeAttributePublic)
VORPEX_END_CLASS()
VORPEX_BEGIN_CLASS(RequiresBelowMiddle, "Tests", "RequiresBelowMiddle", kTestImage, kTypeAttributePublic)
    VORPEX_CLASS_ATTRIBUTE(RequiredComponentsAttribute, Vorpex::TypeOf<NeedA>())
VORPEX_END_CLASS()
VORPEX_BEGIN_CLASS(RequiresTwo, "Tests", "RequiresTwo", kTestImage, kTypeAttributePublic)
    VORPEX_CLASS_ATTRIBUTE(RequiredComponentsAttribute, Vorpex::TypeOf<NeedB>())
    VORPEX_CLASS_ATTRIBUTES(OnePerGameObjectAttribute)
    VORPEX_CLASS_ATTRIBUTE(RequiredComponentsAttribute, Vorpex::TypeOf<NeedC>())
VORPEX_END_CLASS()
VORPEX_BEGIN_CLASS(SingleBase, "Tests", "SingleBase", kTestImage, kTypeAttributePublic)
    VORPEX_CLASS_ATTRIBUTES(OnePerGameObjectAttribute)
VORPEX_END_CLASS()
VORPEX_BEGIN_CLASS(SingleDerived, "Tests", "SingleDerived", kTestImage, kTypeAttributePublic)
    VORPEX_CLASS_ATTRIBUTES(OnePerGameObjectAttribute)
VORPEX_END_CLASS()
VORPEX_BEGIN_CLASS(EditModeBase, "Tests", "EditModeBase", kTestImage, kTypeAttributePublic)
    VORPEX_CLASS_ATTRIBUTES(RunInEditModeAttribute)
VORPEX_END_CLASS()
VORPEX_BEGIN_CLASS(EditModeDerived, "Tests", "EditModeDerived", kTestImage, kTypeAttributePublic)
VORPEX_END_CLASS()

template <class T>
System::Type* TypeOf()
{
    return Vorpex::TypeOf<T>();
}

// Copies a managed array into a vector so that whole answers can be compared at once. A null array
// becomes an empty vector, which hides the difference between the two; answers expected to be null
// are therefore compared directly.
std::vector<System::Type*> Elements(System::ArrayOf<System::Type*>* array)
{
    std::vector<System::Type*> elements;
    for (int32_t i = 0; array != nullptr && i < array->GetLength(); ++i)
        elements.push_back((*array)[i]);
    return elements;
}

// Asks for the attributes of one class and one attribute type. The answer covers what that class
// declares itself, so callers that need the bases' attributes have to walk up on their own.
TEST(ScriptAttributes, DeclaredAttributesAreMadeWithTheirArgumentsAndNotInherited)
{
    System::Array* own = Vorpex::GetDeclaredCustomAttributes(RequiresTwo::VorpexClass(),
                                                            RequiredComponentsAttribute::VorpexClass());
    ASSERT_NE(own, nullptr);
    // The class declares three attributes, but the one-per-object attribute between the other two
    // is of another type and is filtered out.
    ASSERT_EQ(own->GetLength(), 2);
    auto* first = Vorpex::DeclaredAttributeAt<RequiredComponentsAttribute>(own, 0);
    // Element 0 is the attribute declared first, carrying the type it was declared with.
    EXPECT_EQ(first->m_FirstType, TypeOf<NeedB>());
    EXPECT_EQ(Vorpex::DeclaredAttributeAt<RequiredComponentsAttribute>(own, 1)->m_FirstType, TypeOf<NeedC>());
    // Made anew on each request.
    System::Array* again = Vorpex::GetDeclaredCustomAttributes(RequiresTwo::VorpexClass(),
                                                              RequiredComponentsAttribute::VorpexClass());
    // Compares addresses: a second request makes new attribute objects, so a change to one of them
    // would not show in the next answer.
    EXPECT_NE(Vorpex::DeclaredAttributeAt<RequiredComponentsAttribute>(again, 0), first);
    // The base's attribute is not the derived class's own.
    System::Array* inherited = Vorpex::GetDeclaredCustomAttributes(InheritsRequirement::VorpexClass(),
                                                                  RequiredComponentsAttribute::VorpexClass());
    ASSERT_NE(inherited, nullptr);
    // A class without matching attributes gives an empty array, not null, unlike
    // GetRequiredComponents below.
    EXPECT_EQ(inherited->GetLength(), 0);
}

// The shape of the answer depends on where the attribute is found. A single attribute directly
// under ScriptBehaviour gives its three slots as they are, nulls included; in the other cases the
// non-null types are gathered into a list. Code that reads the result has to accept null elements.
TEST(ScriptAttributes, RequiredComponentsFollowTheirDeclaringClassesPlace)
{
    // Directly under ScriptBehaviour with one attribute: the attribute's three slots.
    EXPECT_EQ(Elements(AttributeHelperEngine::GetRequiredComponents(TypeOf<RequiresOne>())),
              (std::vector<System::Type*>{TypeOf<NeedA>(), nullptr, nullptr}));
    // A derived class without attributes of its own reaches the same answer.
    EXPECT_EQ(Elements(AttributeHelperEngine::GetRequiredComponents(TypeOf<InheritsRequirement>())),
              (std::vector<System::Type*>{TypeOf<NeedA>(), nullptr, nullptr}));
    // The same attribute one class further from ScriptBehaviour: its non-null type only.
    EXPECT_EQ(Elements(AttributeHelperEngine::GetRequiredComponents(TypeOf<RequiresBelowMiddle>())),
              (std::vector<System::Type*>{TypeOf<NeedA>()}));
    // Two attributes of its own, first attribute first, then the base's.
    EXPECT_EQ(Elements(AttributeHelperEngine::GetRequiredComponents(TypeOf<RequiresTwo>())),
              (std::vector<System::Type*>{TypeOf<NeedB>(), TypeOf<NeedC>(), TypeOf<NeedA>()}));
    // SingleBase has an attribute, but none that requires a component, so the answer is null and
    // not an empty array. A null type is answered the same way.
    EXPECT_EQ(AttributeHelperEngine::GetRequiredComponents(TypeOf<SingleBase>()), nullptr);
    EXPECT_EQ(AttributeHelperEngine::GetRequiredComponents(nullptr), nullptr);
}

// The search climbs from the given class towards ScriptBehaviour and answers with the highest
// class that carries the attribute, so that a whole family shares one limit.
TEST(ScriptAttributes, TheFamilyBaseNearestScriptBehaviourDisallowsMultipleInclusion)
{
    // SingleDerived carries the attribute itself, yet the answer is SingleBase, because the base
    // has it too and lies nearer to ScriptBehaviour.
    EXPECT_EQ(AttributeHelperEngine::GetParentTypeDisallowingMultipleInclusion(TypeOf<SingleDerived>()),
              TypeOf<SingleBase>());
    // Here the base RequiresOne lacks the attribute, so the class itself is the highest carrier.
    EXPECT_EQ(AttributeHelperEngine::GetParentTypeDisallowingMultipleInclusion(TypeOf<RequiresTwo>()),
              TypeOf<RequiresTwo>());
    // Neither this class nor its base RequiresOne carries the attribute. That RequiresTwo, another
    // class derived from the same base, has it makes no difference.
    EXPECT_EQ(AttributeHelperEngine::GetParentTypeDisallowingMultipleInclusion(TypeOf<InheritsRequirement>()), nullptr);
    EXPECT_EQ(AttributeHelperEngine::GetParentTypeDisallowingMultipleInclusion(nullptr), nullptr);
}

TEST(ScriptAttributes, EditModeScriptsCarryTheMarkerOnThemselvesOrABase)
{
    // EditModeDerived has no marker of its own, so this passes only if the check goes on to the
    // base class.
    EXPECT_TRUE(AttributeHelperEngine::CheckIsEditorScript(TypeOf<EditModeDerived>()));
    EXPECT_TRUE(AttributeHelperEngine::CheckIsEditorScript(TypeOf<EditModeBase>()));
    // Both classes of this family have an attribute, but not the edit-mode marker: the check must
    // look for the marker's type, not for just any attribute.
    EXPECT_FALSE(AttributeHelperEngine::CheckIsEditorScript(TypeOf<SingleDerived>()));
    // The walk stops at once.
    EXPECT_FALSE(AttributeHelperEngine::CheckIsEditorScript(TypeOf<ScriptBehaviour>()));
}

// The attribute defines equality by its stored text, so two separate objects with the same text
// are equal and need equal hash codes.
TEST(ScriptAttributes, DefaultParameterValuesCompareByText)
{
    using Internal::DefaultParameterValueAttribute;
    // Allocation and construction are separate steps here, so Construct has to run before the
    // attribute is used. A null text is passed on as a null string, which keeps "no value" apart
    // from an empty text.
    auto make = [](const char* text) {
        auto* attribute = static_cast<DefaultParameterValueAttribute*>(
            Vorpex::AllocateObject(DefaultParameterValueAttribute::VorpexClass()));
        attribute->Construct(text != nullptr ? Vorpex::NewString(text) : nullptr);
        return attribute;
    };
    struct Case
    {
        const char* m_Left;
        const char* m_Right;
        bool m_Equal;
    };
    // Null is tried on either side because each order takes a different operand as the receiver.
    // "0.0F" and "0" are the same number but different text, so they must not be equal.
    const Case cases[] = {
        {nullptr, nullptr, true},
        {nullptr, "0", false},
        {"0", nullptr, false},
        {"Vector3.up", "Vector3.up", true},
        {"0.0F", "0", false},
    };
    for (const Case& c : cases)
    {
        // Each side is a separately made object, so a comparison by address would fail the equal
        // cases.
        DefaultParameterValueAttribute* left = make(c.m_Left);
        DefaultParameterValueAttribute* right = make(c.m_Right);
        EXPECT_EQ(left->Equals(right), c.m_Equal) << (c.m_Left ? c.m_Left : "null") << " / "
                                                  << (c.m_Right ? c.m_Right : "null");
        // Hash codes are compared only for equal pairs, since unequal values are allowed to share
        // one. The pair without text is left out.
        if (c.m_Equal && c.m_Left != nullptr)
        {
            EXPECT_EQ(left->GetHashCode(), right->GetHashCode());
        }
    }
    // Not an attribute of this class.
    EXPECT_FALSE(make("0")->Equals(Vorpex::NewString("0")));
    // An attribute holding a null value is still an object and does not equal a null reference,
    // although two attributes with null values equal each other.
    EXPECT_FALSE(make(nullptr)->Equals(nullptr));
}

// The two Construct overloads take a text or a rule number, and ToString is the one place where
// both can be read back in the same form.
TEST(ScriptAttributes, ReturnTypeRuleTextComesFromEitherConstructor)
{
    using NuvraEngineSupport::ReturnTypeRuleAttribute;
    auto* byText = static_cast<ReturnTypeRuleAttribute*>(Vorpex::AllocateObject(ReturnTypeRuleAttribute::VorpexClass()));
    byText->Construct(Vorpex::NewString("Never null"));
    EXPECT_EQ(Vorpex::StringToUtf8(byText->ToString()), "Never null");
    auto* byRule = static_cast<ReturnTypeRuleAttribute*>(Vorpex::AllocateObject(ReturnTypeRuleAttribute::VorpexClass()));
    // The rule given as a number reads back as its decimal text, so 2 becomes "2".
    byRule->Construct(2);
    EXPECT_EQ(Vorpex::StringToUtf8(byRule->ToString()), "2");
}
} // namespace
} // namespace Nuvra::ScriptingTests
