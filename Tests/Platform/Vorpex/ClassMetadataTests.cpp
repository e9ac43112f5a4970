/*
 * Checks the metadata the runtime builds for C++-declared managed classes: fields, type codes,
 * inheritance, method look-up, generic lists, and finding classes and images by name. Most tests
 * ask a test class for its VorpexClass and compare what the Scripting functions report with
 * written-out values. Those values mirror the declarations and the registration order in
 * TestClasses.h, so a field or method moved there has to be moved here too. Classes, methods and
 * types are compared by address, because each exists once.
 */
#include "Platform/Vorpex/ScriptingServices.h"
#include "Platform/Vorpex/Vorpex.h"
#include "Tests/Platform/Vorpex/TestClasses.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Nuvra
{
namespace
{
using namespace VorpexTests;

struct ExpectedField
{
    std::string m_Name;
    int m_Offset;
    uint32_t m_Attributes;
};

// Flattens the fields a class lists for itself into plain values, so a whole class can be compared
// in one expectation. Inherited fields are not included: TestDerived gives no m_Health.
std::vector<ExpectedField> FieldsOf(ScriptingClassPtr klass)
{
    std::vector<ScriptingFieldPtr> fields;
    ScriptingClassGetFields(klass, fields);
    std::vector<ExpectedField> result;
    for (ScriptingFieldPtr field : fields)
        result.push_back({ScriptingFieldName(field), ScriptingFieldOffset(field), ScriptingFieldAttributes(field)});
    return result;
}

// Needed by the vector comparison inside EXPECT_EQ, which finds it through the namespace of
// ExpectedField.
bool operator==(const ExpectedField& a, const ExpectedField& b)
{
    return a.m_Name == b.m_Name && a.m_Offset == b.m_Offset && a.m_Attributes == b.m_Attributes;
}

// GoogleTest picks this up by name and argument type, so a failed comparison shows an entry like
// m_Health@16/0x6 instead of raw bytes.
void PrintTo(const ExpectedField& field, std::ostream* out)
{
    *out << field.m_Name << "@" << field.m_Offset << "/0x" << std::hex << field.m_Attributes;
}

TEST(ClassFields, BaseAndDerivedListTheirOwnFieldsInDeclarationOrderWithObjectOffsets)
{
    // Offsets count from the object start: the 16-byte header comes first,
    // and the derived class continues right after the base's last field.
    EXPECT_EQ(FieldsOf(TestBase::VorpexClass()),
              (std::vector<ExpectedField>{{"m_Health", 16, 0x6}, {"s_ConstructorRaises", 0, 0x11}}));
    // m_Health takes bytes 16 to 19, so the float m_Speed starts at 20 and the pointer m_Name at
    // 24, already aligned to 8, followed by m_Wide at 32. Static fields are not part of the object
    // and report offset 0; both carry the bit 0x10 in their attributes.
    EXPECT_EQ(FieldsOf(TestDerived::VorpexClass()),
              (std::vector<ExpectedField>{{"m_Speed", 20, 0x21}, {"m_Name", 24, 0x1}, {"m_Wide", 32, 0x86},
                                          {"s_Shared", 0, 0x16}}));

    // Each offset addresses the C++ member it names.
    TestDerived* object = Vorpex::New<TestDerived>();
    char* start = reinterpret_cast<char*>(object);
    *reinterpret_cast<float*>(start + ScriptingFieldOffset(ScriptingClassFieldByName(TestDerived::VorpexClass(), "m_Speed"))) = 2.5f;
    *reinterpret_cast<int32_t*>(start + ScriptingFieldOffset(ScriptingClassFieldByName(TestDerived::VorpexClass(), "m_Health"))) = 7;
    // The writes went through metadata offsets and the reads go through the C++ members, so a
    // wrong offset shows as a wrong value. m_Health was looked up on the derived class although
    // the base declares it.
    EXPECT_EQ(object->m_Speed, 2.5f);
    EXPECT_EQ(object->m_Health, 7);
}

TEST(ClassFields, ValueTypeOffsetsIncludeTheHeaderOfItsBox)
{
    EXPECT_EQ(FieldsOf(TestVector::VorpexClass()),
              (std::vector<ExpectedField>{{"x", 16, 0x6}, {"y", 20, 0x6}, {"z", 24, 0x6}}));
    // The value alone is three floats, 12 bytes; boxed it has the 16-byte header in front, 28 in
    // all. Code holding an unboxed value must take 16 off a field offset: y is at 20 in the box
    // and at 4 in the value.
    EXPECT_EQ(ScriptingClassValueSize(TestVector::VorpexClass()), 12);
    EXPECT_EQ(ScriptingClassInstanceSize(TestVector::VorpexClass()), 28);
}

TEST(ClassFields, LookUpSearchesBasesAndReportsAttributes)
{
    ScriptingClassPtr derived = TestDerived::VorpexClass();
    ScriptingFieldPtr health = ScriptingClassFieldByName(derived, "m_Health");
    ASSERT_NE(health, nullptr);
    // The look-up started at the derived class, but the field still names the class that declares
    // it.
    EXPECT_EQ(ScriptingFieldParentClass(health), TestBase::VorpexClass());
    EXPECT_EQ(ScriptingClassFieldByName(derived, "m_Missing"), nullptr);

    ScriptingFieldPtr name = ScriptingClassFieldByName(derived, "m_Name");
    EXPECT_TRUE(ScriptingFieldHasAttribute(name, SerializeField::VorpexClass()));
    // m_Name is private yet has the attribute, and m_Health is public without it, so the two
    // properties are shown to be independent.
    EXPECT_FALSE(ScriptingFieldIsPublic(ScriptingFieldAttributes(name)));
    EXPECT_TRUE(ScriptingFieldIsPublic(ScriptingFieldAttributes(health)));
    EXPECT_FALSE(ScriptingFieldHasAttribute(health, SerializeField::VorpexClass()));
}

// Registered with its fields listed out of declaration order.
struct Misordered : System::Object
{
    using VorpexBase = System::Object;
    int32_t m_First;
    int32_t m_Second;

    static Vorpex::ScriptingClass* Describe()
    {
        // The slot is static so that the class it holds outlives the call and later calls work
        // with the same slot.
        static Vorpex::ClassSlot slot;
        return Vorpex::EnsureClass(slot, {Vorpex::ClassKind::kReference, "Tests", "Misordered", kTestImage, 0},
                                   [](Vorpex::ScriptingClass* klass) {
                                       Vorpex::ClassBuilder<Misordered> builder(klass);
                                       // Listing the member at offset 20 first makes the next one,
                                       // at 16, step backwards. That is why the expected message
                                       // names m_First and not m_Second.
                                       builder.AddField("m_Second", &Misordered::m_Second, Vorpex::kFieldPublic);
                                       builder.AddField("m_First", &Misordered::m_First, Vorpex::kFieldPublic);
                                   });
    }
};

TEST(ClassFields, MisorderedFieldListIsReported)
{
    // The capture has to exist before Describe, since the error is logged while the class is being
    // built.
    LogCapture log;
    Misordered::Describe();
    std::vector<LogCapture::Entry> errors;
    for (const LogCapture::Entry& entry : log.Entries())
    {
        // Picks out the one kind of message under test, so other lines logged meanwhile do not
        // change the count.
        if (entry.m_Message.find("declaration order") != std::string::npos)
            errors.push_back(entry);
    }
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].m_Message,
              "Fields of managed class 'Tests.Misordered' are not listed in declaration order (at 'm_First')");
    EXPECT_EQ(errors[0].m_LogType, kLogTypeError);
}

TEST(ClassTypes, TypeCodesFollowTheElementTypeTable)
{
    struct Case
    {
        ScriptingClassPtr m_Class;
        int m_Code;
        // The size of a variable of this type, not of the object behind it: 8 for each reference
        // type, the full 12 bytes for TestVector, and 4 for TestColor, which is stored as its
        // int32_t.
        int m_ValueSize;
    };
    const Case cases[] = {
        {Vorpex::ClassOf<bool>(), 2, 1},         {Vorpex::ClassOf<char16_t>(), 3, 2},
        {Vorpex::ClassOf<int8_t>(), 4, 1},       {Vorpex::ClassOf<uint8_t>(), 5, 1},
        {Vorpex::ClassOf<int16_t>(), 6, 2},      {Vorpex::ClassOf<uint16_t>(), 7, 2},
        {Vorpex::ClassOf<int32_t>(), 8, 4},      {Vorpex::ClassOf<uint32_t>(), 9, 4},
        {Vorpex::ClassOf<int64_t>(), 10, 8},     {Vorpex::ClassOf<uint64_t>(), 11, 8},
        {Vorpex::ClassOf<float>(), 12, 4},       {Vorpex::ClassOf<double>(), 13, 8},
        {Vorpex::ClassOf<System::String*>(), 14, 8}, {Vorpex::ClassOf<TestVector>(), 17, 12},
        {Vorpex::ClassOf<TestColor>(), 17, 4},   {Vorpex::ClassOf<TestBase*>(), 18, 8},
        {Vorpex::ClassOf<System::Collections::Generic::List<int32_t>*>(), 21, 8},
        {Vorpex::ClassOf<System::Object*>(), 28, 8}, {Vorpex::ClassOf<System::ArrayOf<TestBase*>*>(), 29, 8},
    };
    for (const Case& testCase : cases)
    {
        SCOPED_TRACE(testCase.m_Class->FullName());
        EXPECT_EQ(ScriptingTypeCode(ScriptingClassType(testCase.m_Class)), testCase.m_Code);
        EXPECT_EQ(ScriptingClassValueSize(testCase.m_Class), testCase.m_ValueSize);
        // Going from class to type and back must end at the same class.
        EXPECT_EQ(ScriptingTypeClass(ScriptingClassType(testCase.m_Class)), testCase.m_Class);
    }
}

TEST(ClassTypes, EnumsReportTheirUnderlyingTypeAndUnsupportedOnesFormatTheError)
{
    EXPECT_TRUE(ScriptingClassIsEnum(Vorpex::ClassOf<TestColor>()));
    EXPECT_TRUE(ScriptingClassIsValueType(Vorpex::ClassOf<TestColor>()));
    EXPECT_EQ(ScriptingTypeClass(ScriptingClassEnumBaseType(Vorpex::ClassOf<TestColor>())), Vorpex::ClassOf<int32_t>());
    // A class that is not an enum has no underlying type, so callers have to expect null here.
    EXPECT_EQ(ScriptingClassEnumBaseType(Vorpex::ClassOf<int32_t>()), nullptr);

    // The formatter takes the field's type as it finds it: m_Wide is a plain 64-bit integer, which
    // is enough to test the text. The type is written with its namespace, the declaring class
    // without.
    const EngineString message = FormatUnsupportedEnumFieldError(ScriptingClassFieldByName(TestDerived::VorpexClass(), "m_Wide"));
    EXPECT_STREQ(message.c_str(), "Unsupported enum type 'System.Int64' used for field 'm_Wide' in class 'TestDerived'");
}

// The two questions differ only for interfaces. TestNode counts as a subclass of IDamageable but
// does not derive from it, and an interface counts as a subclass of Object although its base chain
// does not lead there. A class is both for itself.
TEST(ClassRelations, SubclassOfSeesInterfacesAndObjectWhileDerivesFromFollowsTheBaseChain)
{
    ScriptingClassPtr object = System::Object::VorpexClass();
    ScriptingClassPtr base = TestBase::VorpexClass();
    ScriptingClassPtr derived = TestDerived::VorpexClass();
    ScriptingClassPtr node = TestNode::VorpexClass();
    ScriptingClassPtr damageable = IDamageable::VorpexClass();
    struct Case
    {
        ScriptingClassPtr m_Class;
        ScriptingClassPtr m_Candidate;
        bool m_IsSubclassOf;
        bool m_DerivesFrom;
    };
    const Case cases[] = {
        {derived, derived, true, true},       {derived, base, true, true},
        {base, derived, false, false},        {derived, object, true, true},
        {node, damageable, true, false},      {derived, damageable, false, false},
        {damageable, object, true, false},    {Vorpex::ClassOf<int32_t>(), object, true, true},
    };
    for (const Case& testCase : cases)
    {
        SCOPED_TRACE(testCase.m_Class->FullName() + " : " + testCase.m_Candidate->FullName());
        EXPECT_EQ(ScriptingClassIsSubclassOf(testCase.m_Class, testCase.m_Candidate), testCase.m_IsSubclassOf);
        EXPECT_EQ(ScriptingClassDerivesFrom(testCase.m_Class, testCase.m_Candidate), testCase.m_DerivesFrom);
    }
    EXPECT_TRUE(ScriptingClassIsInterface(damageable));
    EXPECT_TRUE(ScriptingClassIsAbstract(damageable));
    EXPECT_EQ(ScriptingClassParent(base), object);
    // Object ends the base chain, so a loop over parents stops at null.
    EXPECT_EQ(ScriptingClassParent(object), nullptr);
}

// The search begins at the derived class and moves to the base when nothing there fits. Reset with
// any count gives the derived Reset(health), while a count of 0 passes over it and reaches the
// base's Reset(). Names are case-sensitive, so describe finds nothing.
TEST(FindMethodInClass, MatchesNameCountAndFlagsAndSkipsOpenGenericMethods)
{
    ScriptingClassPtr base = TestBase::VorpexClass();
    ScriptingClassPtr derived = TestDerived::VorpexClass();
    // Methods are addressed by their registration order, so inserting one in TestClasses.h shifts
    // the indices used below. at() throws for an index past the end instead of reading beyond the
    // list.
    auto methodAt = [](ScriptingClassPtr klass, size_t index) { return klass->m_Methods.at(index); };
    struct Case
    {
        const char* m_Name;
        // A count of -1 accepts any number of parameters.
        int m_Count;
        // Flags narrow the search further and can rule everything out: a count of 1 together with
        // kFindMethodNoParameters matches nothing, while -1 with the same flag skips Reset(health)
        // and finds Reset().
        uint32_t m_Flags;
        // Null where no method may match.
        ScriptingMethodPtr m_Expected;
    };
    // TestBase: Describe, Reset(), Find<T>() (open), Find(), static Add(a, b).
    // TestDerived: Describe, Reset(health), Rename(name, offset).
    const Case cases[] = {
        {"Reset", -1, 0, methodAt(derived, 1)},
        {"Reset", 0, 0, methodAt(base, 1)},
        {"Reset", 0, Vorpex::kFindMethodThisClassOnly, nullptr},
        {"Reset", 1, Vorpex::kFindMethodNoParameters, nullptr},
        {"Reset", -1, Vorpex::kFindMethodNoParameters, methodAt(base, 1)},
        {"Find", -1, 0, methodAt(base, 3)},
        {"Add", 2, Vorpex::kFindMethodInstanceOnly, nullptr},
        {"Add", 2, Vorpex::kFindMethodStaticOnly, methodAt(base, 4)},
        {"Describe", -1, Vorpex::kFindMethodStaticOnly, nullptr},
        {"Describe", 0, 0, methodAt(derived, 0)},
        {"describe", -1, 0, nullptr},
    };
    for (const Case& testCase : cases)
    {
        // All cases run against the same class, so name, count and flags are what tells a failed
        // one apart.
        SCOPED_TRACE(std::string(testCase.m_Name) + "/" + std::to_string(testCase.m_Count) + "/" + std::to_string(testCase.m_Flags));
        EXPECT_EQ(FindMethodInClass(derived, testCase.m_Name, testCase.m_Count, testCase.m_Flags), testCase.m_Expected);
    }
    // Reflection still lists the open generic method.
    EXPECT_TRUE(methodAt(base, 2)->m_IsGenericDefinition);
    // The look-up by name also reaches the static Add inherited from the base.
    EXPECT_EQ(ScriptingClassFindMethod(derived, "Add", -1), methodAt(base, 4));
    EXPECT_FALSE(ScriptingMethodIsInstance(methodAt(base, 4)));
}

TEST(MethodMetadata, SignatureComesFromTheCppTypes)
{
    ScriptingMethodPtr rename = ScriptingClassFindMethod(TestDerived::VorpexClass(), "Rename", 2);
    ASSERT_NE(rename, nullptr);
    EXPECT_EQ(ScriptingMethodParameterCount(rename), 2);
    EXPECT_EQ(ScriptingTypeClass(ScriptingMethodParameterType(rename, 0)), Vorpex::ClassOf<System::String*>());
    EXPECT_EQ(ScriptingTypeClass(ScriptingMethodParameterType(rename, 1)), TestVector::VorpexClass());
    // Index 2 is one past the last parameter and gives null, so a caller can use it as an end
    // mark.
    EXPECT_EQ(ScriptingMethodParameterType(rename, 2), nullptr);
    // 14 is the code that the type table above expects for String.
    EXPECT_EQ(ScriptingTypeCode(ScriptingMethodReturnType(rename)), 14);
    EXPECT_TRUE(ScriptingMethodIsInstance(rename));
    EXPECT_EQ(ScriptingTypeCode(ScriptingMethodReturnType(ScriptingClassFindMethod(TestBase::VorpexClass(), "Reset", 0))), 1);
}

TEST(GenericList, OnlyTheCoreLibraryListCountsAndItsItemsFieldIsFieldOne)
{
    ScriptingClassPtr list = System::Collections::Generic::List<TestBase*>::VorpexClass();
    EXPECT_TRUE(ScriptingClassIsGenericList(list));
    EXPECT_TRUE(ScriptingClassIsGenericInstance(list));
    ScriptingFieldPtr items = ScriptingGenericListItemsField(list);
    ASSERT_NE(items, nullptr);
    // The items field is typed as an array, code 29 as for other one-dimensional arrays, and its
    // element class is the list's own argument. Serializers depend on this to find out what a list
    // holds.
    EXPECT_EQ(ScriptingTypeCode(ScriptingFieldType(items)), 29);
    EXPECT_EQ(ScriptingTypeRecordClass(ScriptingFieldType(items)), TestBase::VorpexClass());

    ScriptingClassPtr impostor = ImpostorList::VorpexClass();
    // The name matches the real list exactly, so the name alone cannot decide; the class must also
    // come from the core library.
    EXPECT_STREQ(ScriptingClassName(impostor), "List`1");
    EXPECT_FALSE(ScriptingClassIsGenericList(impostor));
    EXPECT_EQ(ScriptingGenericListItemsField(impostor), nullptr);
    // Classes that are not the core library's list give null instead of some other field, so the
    // result has to be checked before use.
    EXPECT_EQ(ScriptingGenericListItemsField(TestBase::VorpexClass()), nullptr);
}

TEST(GenericList, InstancesShareOneDefinitionFoundByName)
{
    ScriptingClassPtr ofInt = System::Collections::Generic::List<int32_t>::VorpexClass();
    ScriptingClassPtr ofString = System::Collections::Generic::List<System::String*>::VorpexClass();
    // Each element type has a class of its own; what the two share is the definition checked
    // below.
    EXPECT_NE(ofInt, ofString);
    ScriptingClassPtr definition = ScriptingClassFromName(ScriptingCoreLibraryImage(), "System.Collections.Generic", "List`1");
    ASSERT_NE(definition, nullptr);
    EXPECT_TRUE(ScriptingClassIsGenericDefinition(definition));
    EXPECT_EQ(ofInt->m_GenericDefinition, definition);
    EXPECT_EQ(ofString->m_GenericDefinition, definition);
    // The definition's own argument is a placeholder for the element type, and it reports itself
    // as an interface.
    EXPECT_TRUE(ScriptingClassIsInterface(definition->m_GenericArguments.at(0)));
    char* name = ScriptingTypeName(ScriptingClassType(ofString));
    EXPECT_STREQ(name, "System.Collections.Generic.List`1<System.String>");
    ScriptingFree(name);
}

TEST(ClassLookUp, FindsClassesByImageNamespaceAndName)
{
    // Touches the class before the look-ups by name, so they do not depend on another test having
    // created it earlier.
    TestDerived::VorpexClass();
    ScriptingImagePtr game = Vorpex::FindImage("Assembly-CSharp");
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(ScriptingClassFromName(game, "Tests", "TestDerived"), TestDerived::VorpexClass());
    EXPECT_EQ(ScriptingClassFromName(game, "", "TestDerived"), nullptr);
    // The image is part of the key: the right namespace and name in the wrong image find nothing.
    EXPECT_EQ(ScriptingClassFromName(ScriptingCoreLibraryImage(), "Tests", "TestDerived"), nullptr);
    // The reported image name includes its extension, although FindImage above was given the name
    // without it.
    EXPECT_STREQ(ScriptingClassImageName(TestDerived::VorpexClass()), "Assembly-CSharp.dll");
    EXPECT_STREQ(ScriptingClassImageName(System::Object::VorpexClass()), "mscorlib.dll");
    // The reflection object leads back to its class.
    ScriptingObjectPtr type = ScriptingClassTypeObject(TestDerived::VorpexClass());
    EXPECT_EQ(ScriptingClassFromSystemType(type), TestDerived::VorpexClass());
    // Both directions pass null through, so callers can chain them without a check in between.
    EXPECT_EQ(ScriptingClassTypeObject(nullptr), nullptr);
    EXPECT_EQ(ScriptingClassFromSystemType(nullptr), nullptr);
}
} // namespace
} // namespace Nuvra

namespace Nuvra
{
namespace
{
using namespace VorpexTests;
// A class of a program's image rather than a library's.
struct ProgramClass : System::Object
{
    using VorpexBase = System::Object;
    static Vorpex::ScriptingClass* Describe()
    {
        static Vorpex::ClassSlot slot;
        // The class has no members to register; what the test needs is its image name, which ends
        // in .exe where the other test classes use a library.
        return Vorpex::EnsureClass(slot, {Vorpex::ClassKind::kReference, "Tests", "ProgramClass", "Launcher.exe", 0},
                                   [](Vorpex::ScriptingClass* klass) { Vorpex::ClassBuilder<ProgramClass> builder(klass); });
    }
};

TEST(ClassLookUp, ANameWithoutExtensionFindsALibraryOrAProgram)
{
    TestDerived::VorpexClass();
    // Describing the class comes before the searches because it is what brings the Launcher.exe
    // image into being.
    ScriptingClassPtr program = ProgramClass::Describe();
    EXPECT_EQ(Vorpex::FindImage("Launcher"), ScriptingClassImage(program));
    EXPECT_EQ(Vorpex::FindImage("Launcher.exe"), ScriptingClassImage(program));
    // With or without its extension, a library name must lead to the same image object.
    EXPECT_EQ(Vorpex::FindImage("Assembly-CSharp"), Vorpex::FindImage("Assembly-CSharp.dll"));
    // An extension of its own is not replaced.
    EXPECT_EQ(Vorpex::FindImage("Launcher.bin"), nullptr);
}
} // namespace
} // namespace Nuvra
