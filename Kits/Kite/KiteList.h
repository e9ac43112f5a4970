#pragma once
// KiteList<T>: the toolkit's growable list, a managed generic object, so a
// list of widgets or vertices lives on the managed heap with what it holds.
// Unlike the core library's list it never shrinks its buffer on Clear (the
// geometry lists are refilled every rebuild) and it sorts stably by adjacent
// exchange: two neighbours swap only when the comparison is above 0, so
// equal elements keep their order.
//
//   auto* widgets = KiteList<ToolkitWidget*>::New();
//   widgets->Add(widget);
//   widgets->Sort([](ToolkitWidget* a, ToolkitWidget* b) { return a->depth - b->depth; });

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Vectors.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstdint>
#include <type_traits>

namespace Kite
{
// Element types that hold no managed reference: a cleared list may leave
// their old values in its buffer (the geometry lists are cleared and
// refilled every rebuild; zeroing them would cost as much as the fill).
template <class T>
inline constexpr bool kKiteListPlainElement =
    std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_same_v<T, NuvraEngine::Vector2> ||
    std::is_same_v<T, NuvraEngine::Vector3> || std::is_same_v<T, NuvraEngine::Vector4> ||
    std::is_same_v<T, NuvraEngine::Color> || std::is_same_v<T, NuvraEngine::Color32>;

template <class T>
class KiteList : public System::Object
{
    VORPEX_CLASS(KiteList, System::Object)
    static constexpr int32_t kFirstCapacity = 32;

    static KiteList* New() { return Nuvra::Vorpex::New<KiteList>(); }

    int32_t get_Count() const { return size; }
    T& operator[](int32_t index) { return (*buffer)[index]; }
    const T& operator[](int32_t index) const { return (*buffer)[index]; }
    T* GetData() { return buffer != nullptr ? buffer->GetData() : nullptr; }
    const T* GetData() const { return buffer != nullptr ? buffer->GetData() : nullptr; }

    void Add(const T& item)
    {
        if (buffer == nullptr || size == buffer->GetLength())
            AllocateMore(size + 1);
        (*buffer)[size++] = item;
    }

    // Room for count more elements; returns where they start (their values
    // are left as they were).
    T* Extend(int32_t count)
    {
        if (count <= 0)
            return GetData() + size;
        if (buffer == nullptr || size + count > buffer->GetLength())
            AllocateMore(size + count);
        T* start = GetData() + size;
        size += count;
        return start;
    }

    void Insert(int32_t index, const T& item)
    {
        if (index < 0 || index > size)
            return;
        Add(item);
        for (int32_t i = size - 1; i > index; --i)
            (*buffer)[i] = (*buffer)[i - 1];
        (*buffer)[index] = item;
    }

    int32_t IndexOf(const T& item) const
    {
        for (int32_t i = 0; i < size; ++i)
            if ((*buffer)[i] == item)
                return i;
        return -1;
    }
    bool Contains(const T& item) const { return IndexOf(item) >= 0; }

    void RemoveAt(int32_t index)
    {
        if (index < 0 || index >= size)
            return;
        for (int32_t i = index; i + 1 < size; ++i)
            (*buffer)[i] = (*buffer)[i + 1];
        (*buffer)[--size] = T{};
    }
    bool Remove(const T& item)
    {
        const int32_t index = IndexOf(item);
        RemoveAt(index);
        return index >= 0;
    }

    // Keeps the buffer; managed references are dropped so the collector can
    // take what they pointed at.
    void Clear()
    {
        if constexpr (!kKiteListPlainElement<T>)
            for (int32_t i = 0; i < size; ++i)
                (*buffer)[i] = T{};
        size = 0;
    }

    // Stable adjacent-exchange sort: passes over the list swapping two
    // neighbours when compare(left, right) > 0, until a pass swaps nothing.
    template <class Compare>
    void Sort(Compare compare)
    {
        for (bool changed = true; changed;)
        {
            changed = false;
            for (int32_t i = 1; i < size; ++i)
            {
                if (compare((*buffer)[i - 1], (*buffer)[i]) > 0)
                {
                    T held = (*buffer)[i];
                    (*buffer)[i] = (*buffer)[i - 1];
                    (*buffer)[i - 1] = held;
                    changed = true;
                }
            }
        }
    }

    System::ArrayOf<T>* buffer;
    int32_t size;

private:
    void AllocateMore(int32_t needed)
    {
        int32_t capacity = buffer != nullptr ? buffer->GetLength() : 0;
        if (capacity < kFirstCapacity)
            capacity = kFirstCapacity;
        while (capacity < needed)
            capacity *= 2;
        System::ArrayOf<T>* grown = Nuvra::Vorpex::NewArray<T>(capacity);
        for (int32_t i = 0; i < size; ++i)
            (*grown)[i] = (*buffer)[i];
        buffer = grown;
    }
};

VORPEX_BEGIN_GENERIC_CLASS(KiteList, T, "Kite", "KiteList`1", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(buffer, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(size, kFieldPublic | kFieldNotSerialized)
    VORPEX_METHOD(Add)
    VORPEX_METHOD(Clear)
    VORPEX_METHOD(RemoveAt)
    VORPEX_METHOD_EX("get_Count", &Self::get_Count, kMethodPublic)
VORPEX_END_CLASS()
} // namespace Kite
