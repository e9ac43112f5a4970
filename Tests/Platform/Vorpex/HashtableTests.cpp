// The class library's Hashtable and ArrayList as argument tables use them:
// adding refuses a present key, the indexer replaces, absent keys read null,
// copies are shallow, entries keep their order, and boxed numbers of
// different types are different keys.

#include "Platform/Vorpex/ManagedArrayList.h"
#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ManagedHashtable.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/ScriptingClass.h"
#include "Platform/Vorpex/Vorpex.h"

#include <gtest/gtest.h>

#include <string>

namespace Nuvra
{
namespace
{
using System::Collections::ArrayList;
using System::Collections::Hashtable;

template <class T>
System::Object* Boxed(T value)
{
    // T follows the argument, so the literal's type picks the class: Boxed(1.0f) is a float,
    // Boxed(1) an int32_t.
    return Vorpex::BoxValue(Vorpex::ClassOf<T>(), &value);
}

System::String* Key(const char* text)
{
    return Vorpex::NewString(text);
}

// A plain function pointer takes only lambdas without captures, which is why the table travels as
// an argument. Anything other than a ManagedException passes through and fails the test.
std::string RaisedBy(void (*call)(Hashtable*), Hashtable* table)
{
    try
    {
        call(table);
    }
    catch (const Vorpex::ManagedException& raised)
    {
        return raised.GetException()->GetScriptingClass()->FullName() + ": " +
               std::string(Vorpex::StringToUtf8(raised.GetException()->GetMessage()).c_str());
    }
    return "none";
}

TEST(ManagedHashtable, AddRefusesAPresentKeyTheIndexerReplacesAndAbsentKeysReadNull)
{
    Hashtable* table = Vorpex::New<Hashtable>();
    table->Add(Key("time"), Boxed(1.0f));
    // A key equal by its characters is the same key.
    EXPECT_EQ(RaisedBy([](Hashtable* t) { t->Add(Key("time"), Boxed(2.0f)); }, table),
              "System.ArgumentException: Item has already been added. Key in dictionary: 'time'  Key being added: 'time'");
    table->set_Item(Key("time"), Boxed(3.0f));
    EXPECT_EQ(*static_cast<float*>(Vorpex::UnboxValue(table->get_Item(Key("time")))), 3.0f);
    EXPECT_EQ(table->get_Count(), 1);
    EXPECT_EQ(table->get_Item(Key("delay")), nullptr);
    // 29 is the length of the class name with its colon, so the wording of the message is left
    // open.
    EXPECT_EQ(RaisedBy([](Hashtable* t) { t->Add(nullptr, Boxed(1)); }, table).substr(0, 29),
              "System.ArgumentNullException:");
}

TEST(ManagedHashtable, BoxedNumbersOfDifferentTypesAreDifferentKeysAndEqualValuesTheSame)
{
    Hashtable* table = Vorpex::New<Hashtable>();
    // The same number goes in under three types. If keys were compared by numeric value, the
    // second Add would raise.
    table->Add(Boxed<int32_t>(1), Key("int"));
    table->Add(Boxed<float>(1.0f), Key("float"));
    table->Add(Boxed<double>(1.0), Key("double"));
    EXPECT_EQ(table->get_Count(), 3);
    EXPECT_TRUE(Vorpex::TextEquals(static_cast<System::String*>(table->get_Item(Boxed<float>(1.0f))), "float"));
    // The two zeros differ in their sign bit, so comparing the raw bytes of the boxes would get
    // this wrong.
    EXPECT_TRUE(Vorpex::ValueEquals(Boxed(0.0f), Boxed(-0.0f)));
    EXPECT_FALSE(Vorpex::ValueEquals(Boxed<int32_t>(2), Boxed<int64_t>(2)));
}

TEST(ManagedHashtable, EntriesKeepTheirOrderThroughRemovalAndCopiesAreShallow)
{
    Hashtable* table = Vorpex::New<Hashtable>();
    const char* keys[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"};
    // One value shared by the ten keys lets the copy be checked by pointer: a deep copy would hold
    // another object.
    System::Object* shared = Key("shared");
    for (const char* key : keys)
        table->Add(Key(key), shared);
    table->Remove(Key("c"));
    // Removing an absent key neither raises nor changes the count, so 10 keys less "c" leave 9.
    table->Remove(Key("absent"));
    Hashtable* copy = table->Clone();
    // The write comes after Clone, so the copy must still find the shared value under "a".
    table->set_Item(Key("a"), nullptr);
    ASSERT_EQ(copy->get_Count(), 9);
    std::string order;
    for (int32_t i = 0; i < copy->get_Count(); ++i)
        order += Vorpex::StringToUtf8(static_cast<System::String*>(copy->KeyAt(i))).c_str();
    EXPECT_EQ(order, "abdefghij");
    EXPECT_EQ(copy->get_Item(Key("a")), shared);
    EXPECT_EQ(copy->get_Item(Key("j")), shared);
    // "d" was added at index 3 and moves to 2 once "c" is gone.
    EXPECT_EQ(copy->IndexOfText("d"), 2);
}

TEST(ManagedArrayList, InsertsAtTheFrontRemovesByIndexAndRefusesIndicesOutside)
{
    ArrayList* list = Vorpex::New<ArrayList>();
    System::Object* first = Key("first");
    System::Object* second = Key("second");
    System::Object* third = Key("third");
    list->Add(first);
    list->Insert(0, second);
    // The list is now second, first, and an index equal to the count appends, giving second,
    // first, third.
    list->Insert(2, third);
    ASSERT_EQ(list->get_Count(), 3);
    EXPECT_EQ(list->get_Item(0), second);
    EXPECT_EQ(list->get_Item(2), third);
    list->RemoveAt(0);
    EXPECT_EQ(list->get_Item(0), first);
    // Two items are left, so reads may use 0 and 1, while Insert also takes 2. The indices tried
    // here are the first ones outside on either side.
    EXPECT_THROW(list->get_Item(2), Vorpex::ManagedException);
    EXPECT_THROW(list->Insert(3, first), Vorpex::ManagedException);
    EXPECT_THROW(list->RemoveAt(-1), Vorpex::ManagedException);
}
} // namespace
} // namespace Nuvra
