/*
 * Evaluates Bézier curves as weighted sums of their points and rounds floats to integers. Evaluate
 * takes the coefficient of each weight from Binomial, which adds missing rows to the shared table
 * that GetRows makes on first use. Rows are kept, so later calls for the same or a lower degree
 * only read them.
 */
#include "Game/World/Util/BezierMath.h"

#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Obj.h"

#include <cmath>
#include <limits>

namespace Game
{
BezierMath::RowList* BezierMath::GetRows()
{
    if (Rows == nullptr)
    {
        RowList* rows = Nuvra::Vorpex::New<RowList>();
        rows->Add(Nuvra::Vorpex::New<Row>());
        Rows = rows;
    }
    return Rows;
}

// Needs n of at least 1 and k from 0 to n - 1. Row 3 grows out of row 2 (1 1) as a leading 1, the
// sum 1 + 1 = 2 and a closing 1.
int32_t BezierMath::Binomial(int32_t n, int32_t k)
{
    RowList* rows = GetRows();
    for (int32_t i = rows->GetCount(); i <= n; ++i)
    {
        Row* previous = (*rows)[i - 1];
        Row* row = Nuvra::Vorpex::New<Row>();
        row->Add(1);
        // Unsigned sums: from row 35 on the middle entries wrap like the
        // managed 32-bit additions they stand for, never as signed overflow.
        for (int32_t j = 1; j < i - 1; ++j)
            row->Add(static_cast<int32_t>(static_cast<uint32_t>((*previous)[j - 1]) +
                                          static_cast<uint32_t>((*previous)[j])));
        if (i > 1)
            row->Add(1);
        rows->Add(row);
    }
    return (*(*rows)[n])[k];
}

NuvraEngine::Vector3 BezierMath::Evaluate(System::Collections::Generic::List<NuvraEngine::Vector3>* points, float t)
{
    if (points == nullptr)
        NuvraEngine::RaiseNullObjReference();
    const int32_t count = points->GetCount();
    NuvraEngine::Vector3 sum(0.0f, 0.0f, 0.0f);
    for (int32_t i = 0; i < count; ++i)
    {
        // At t = 0 and t = 1 the weight of the end point contains Pow(0, 0), which has to be 1 for
        // the curve to meet it.
        const float weight = static_cast<float>(Binomial(count, i)) *
                             NuvraEngine::Mathf::Pow(1.0f - t, static_cast<float>(count - 1 - i)) *
                             NuvraEngine::Mathf::Pow(t, static_cast<float>(i));
        sum = sum + (*points)[i] * weight;
    }
    return sum;
}

int32_t BezierMath::RoundHalfUp(float x)
{
    // NaN would fail both range tests below and reach the undefined conversion.
    if (std::isnan(x))
        return 0;
    const double value = x;
    const double lower = std::floor(value);
    // std::round takes halves away from zero and would turn -1.5 into -2; here the floor is -2,
    // the difference 0.5, and ceil gives -1.
    const double rounded = value - lower == 0.5 ? std::ceil(value) : std::round(value);
    // Beyond the int range the conversion would be undefined: the nearest
    // end of the range instead.
    if (rounded >= 2147483648.0)
        return std::numeric_limits<int32_t>::max();
    if (rounded < -2147483648.0)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(rounded);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::BezierMath, "Game", "BezierMath", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeAbstract | kTypeAttributeSealed)
    VORPEX_FIELD(Rows, kFieldPrivate | kFieldStatic)
VORPEX_END_CLASS()
