#include "Game/Combat/Util/ChanceUtil.h"

#include "Game/Run/LevelDatabase.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/SystemExceptions.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Input.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <algorithm>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace Game
{
namespace
{
using NuvraEngine::Vector3;

constexpr float kDefaultExtraValue = 5.0f;

constexpr const char* kEmptyWeights = "ChanceUtil: no weights to pick from";
constexpr const char* kNoPositiveSum = "ChanceUtil: the weights' sum is below 1";
constexpr const char* kNoPick = "ChanceUtil: no weight took the draw";

void LogError(const char* text)
{
    NuvraEngine::Debug::LogError(Nuvra::Vorpex::NewString(text));
}

[[noreturn]] void RaiseArgument(const char* message)
{
    Nuvra::Vorpex::RaiseException(System::ArgumentException::VorpexClass(), message);
}

int32_t Length(ChanceUtil::IntArray* values)
{
    if (values == nullptr)
        Nuvra::Vorpex::RaiseException(System::NullReferenceException::VorpexClass(),
                                      "ChanceUtil: the array of values is missing");
    return values->GetLength();
}

ChanceUtil::IntArray* ToArray(const std::vector<int32_t>& values)
{
    ChanceUtil::IntArray* array = Nuvra::Vorpex::NewArray<int32_t>(static_cast<int32_t>(values.size()));
    for (size_t index = 0; index < values.size(); ++index)
        (*array)[static_cast<int32_t>(index)] = values[index];
    return array;
}

// Adds draws of Random.Range(low, n) not already present until `target`
// values are held, then sorts them ascending.
ChanceUtil::IntArray* DrawDistinct(std::vector<int32_t> values, int32_t low, int32_t n, int32_t target)
{
    std::set<int32_t> present(values.begin(), values.end());
    while (static_cast<int32_t>(values.size()) < target)
    {
        const int32_t drawn = NuvraEngine::Random::Range(low, n);
        if (present.insert(drawn).second)
            values.push_back(drawn);
    }
    std::sort(values.begin(), values.end());
    return ToArray(values);
}

// Managed integer sums wrap rather than overflow.
int32_t WrappingAdd(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

// The shared weighted rule: every weight is read (and a bad row raises)
// before the one draw; r then walks down the weights.
template <class WeightAt, class Draw>
int32_t PickByWeight(int32_t count, WeightAt weightAt, Draw draw, int32_t failed)
{
    if (count <= 0)
    {
        LogError(kEmptyWeights);
        return failed;
    }
    std::vector<int32_t> weights(static_cast<size_t>(count));
    int32_t sum = 0;
    for (int32_t index = 0; index < count; ++index)
    {
        weights[static_cast<size_t>(index)] = weightAt(index);
        sum = WrappingAdd(sum, weights[static_cast<size_t>(index)]);
    }
    if (sum < 1)
    {
        LogError(kNoPositiveSum);
        return failed;
    }
    int32_t r = draw(sum);
    for (int32_t index = 0; index < count; ++index)
    {
        if (r < weights[static_cast<size_t>(index)])
            return index;
        r = WrappingAdd(r, -weights[static_cast<size_t>(index)]);
    }
    LogError(kNoPick);
    return failed;
}

// (int)(sum × value) cut toward zero; value is in [0, 1], so only a sum
// whose float rounds past the int range needs the saturation.
int32_t ScaledDraw(int32_t sum)
{
    const float product = static_cast<float>(sum) * NuvraEngine::Random::get_value();
    return product >= 2147483648.0f ? std::numeric_limits<int32_t>::max() : static_cast<int32_t>(product);
}

bool RayAtScreen(float x, float y, float z, NuvraEngine::RaycastHit& hit)
{
    NuvraEngine::Camera* camera = NuvraEngine::Camera::get_main();
    if (!NuvraEngine::Object::op_Implicit(camera))
        return false;
    const NuvraEngine::Ray ray = camera->ScreenPointToRay(Vector3(x, y, z));
    return NuvraEngine::Physics::Raycast(ray, hit, std::numeric_limits<float>::infinity(),
                                         NuvraEngine::Physics::kDefaultRaycastLayers);
}
} // namespace

void ChanceUtil::ManagedConstructor()
{
    ScriptBehaviour::ManagedConstructor();
    touchEnabled = true;
    extraSwitch = true;
    extraValue = kDefaultExtraValue;
}

void ChanceUtil::Update()
{
    touching = NuvraEngine::Input::get_touchCount() > 0 && touchEnabled;
}

NuvraEngine::GameObject* ChanceUtil::PickObjectAtScreen(float x, float y, float z)
{
    NuvraEngine::RaycastHit hit{};
    if (!RayAtScreen(x, y, z, hit) || !NuvraEngine::Object::op_Implicit(hit.get_collider()))
        return nullptr;
    return hit.get_collider()->get_gameObject();
}

Vector3 ChanceUtil::PickPointAtScreen(float x, float y, float z)
{
    NuvraEngine::RaycastHit hit{};
    return RayAtScreen(x, y, z, hit) ? hit.get_point() : LevelDatabase::get_NoPosition();
}

bool ChanceUtil::Contains(int32_t value, IntArray* values)
{
    if (values == nullptr)
        RaiseArgument("ChanceUtil.Contains: the array is missing");
    for (int32_t index = 0; index < values->GetLength(); ++index)
    {
        if ((*values)[index] == value)
            return true;
    }
    return false;
}

int32_t ChanceUtil::IndexOf(int32_t value, IntArray* values)
{
    if (values == nullptr)
        RaiseArgument("ChanceUtil.IndexOf: the array is missing");
    for (int32_t index = 0; index < values->GetLength(); ++index)
    {
        if ((*values)[index] == value)
            return index;
    }
    RaiseArgument("ChanceUtil.IndexOf: the value is not in the array");
}

ChanceUtil::IntArray* ChanceUtil::PickDistinct(int32_t n, int32_t count)
{
    if (n < count || count <= 0)
        RaiseArgument("ChanceUtil.PickDistinct: count must be at least 1 and at most n");
    return DrawDistinct({}, 0, n, count);
}

ChanceUtil::IntArray* ChanceUtil::PickDistinctIncluding(int32_t n, int32_t count, IntArray* required)
{
    const int32_t length = Length(required);
    if (n < count || count < length)
        RaiseArgument("ChanceUtil.PickDistinctIncluding: count must be at most n and at least the required values");
    std::vector<int32_t> values(required->GetData(), required->GetData() + length);
    // Draws come from [1, n) and skip what is present: with fewer free
    // values there than are still to add, the draws would never end.
    std::set<int32_t> taken;
    for (const int32_t value : values)
    {
        if (value >= 1 && value < n)
            taken.insert(value);
    }
    const int64_t free = static_cast<int64_t>(n) - 1 - static_cast<int64_t>(taken.size());
    if (free < static_cast<int64_t>(count) - length)
        RaiseArgument("ChanceUtil.PickDistinctIncluding: too few values of [1, n) are left to add");
    return DrawDistinct(std::move(values), 1, n, count);
}

ChanceUtil::IntArray* ChanceUtil::PickSubset(IntArray* values, int32_t count)
{
    const int32_t length = Length(values);
    const int32_t k = std::min(count, length);
    if (k <= 0)
    {
        const std::string line = "ChanceUtil.PickSubset: cannot pick " + std::to_string(k) + " of " +
                                 std::to_string(length) + " values";
        LogError(line.c_str());
        RaiseArgument("ChanceUtil.PickSubset: nothing to pick");
    }
    IntArray* positions = PickDistinct(length, k);
    IntArray* picked = Nuvra::Vorpex::NewArray<int32_t>(k);
    for (int32_t index = 0; index < k; ++index)
        (*picked)[index] = (*values)[(*positions)[index]];
    return picked;
}

int32_t ChanceUtil::RandomExcept(int32_t max, int32_t excluded)
{
    // Random.Range(0, max) can give only 0 for max from -1 to 1: excluding
    // 0 there would redraw forever.
    if (max >= -1 && max <= 1 && excluded == 0)
        RaiseArgument("ChanceUtil.RandomExcept: no value but the excluded one can be drawn");
    int32_t drawn = NuvraEngine::Random::Range(0, max);
    while (drawn == excluded)
        drawn = NuvraEngine::Random::Range(0, max);
    return drawn;
}

int32_t ChanceUtil::PickWeightedIndex(IntArray* weights)
{
    return PickByWeight(
        weights != nullptr ? weights->GetLength() : 0, [&](int32_t index) { return (*weights)[index]; }, &ScaledDraw,
        0);
}

int32_t ChanceUtil::PickWeightedFromList(IntList* weights)
{
    return PickByWeight(
        weights != nullptr ? weights->GetCount() : 0, [&](int32_t index) { return (*weights)[index]; },
        [](int32_t sum) { return NuvraEngine::Random::Range(0, sum); }, -1);
}

int32_t ChanceUtil::PickWeightedRow(RowList* rows, int32_t column)
{
    const auto weightAt = [&](int32_t index) {
        IntArray* row = (*rows)[index];
        if (row == nullptr)
            Nuvra::Vorpex::RaiseException(System::NullReferenceException::VorpexClass(),
                                          "ChanceUtil.PickWeightedRow: a row is missing");
        if (column < 0 || column >= row->GetLength())
            Nuvra::Vorpex::RaiseException(System::IndexOutOfRangeException::VorpexClass(),
                                          "ChanceUtil.PickWeightedRow: a row is shorter than the column");
        return (*row)[column];
    };
    return PickByWeight(
        rows != nullptr ? rows->GetCount() : 0, weightAt, [](int32_t sum) { return NuvraEngine::Random::Range(0, sum); },
        0);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::ChanceUtil, "Game", "ChanceUtil", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(touchEnabled, kFieldPublic)
    VORPEX_FIELD(extraSwitch, kFieldPublic)
    VORPEX_FIELD(extraValue, kFieldPublic)
    VORPEX_FIELD(touching, kFieldPublic | kFieldNotSerialized)
    VORPEX_METHOD(Update)
VORPEX_END_CLASS()
