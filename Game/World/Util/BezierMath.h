#pragma once
// BezierMath: Bézier curves of any degree over a table of binomial
// coefficients that grows on demand and lives for the process, and the
// float-to-integer rounding the curve users share.
//
//   Vector3 at = BezierMath::Evaluate(points, 0.25f);   // four points: the cubic
//   int32_t n = BezierMath::Binomial(5, 2);             // 6: row 5 is 1 4 6 4 1
//
// Row i of the table holds the i coefficients of degree i - 1 as 32-bit
// integers: exact up to row 34; later rows wrap as managed integers do.

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Math/Vectors.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstdint>

namespace Game
{
class BezierMath : public System::Object
{
    VORPEX_CLASS(BezierMath, System::Object)
public:
    using Row = System::Collections::Generic::List<int32_t>;
    using RowList = System::Collections::Generic::List<Row*>;

    // Entry k (from 0) of row n; the missing rows up to n are added first.
    static int32_t Binomial(int32_t n, int32_t k);
    // The zero vector for no points.
    static NuvraEngine::Vector3 Evaluate(System::Collections::Generic::List<NuvraEngine::Vector3>* points, float t);
    // Halves go up (2.5 -> 3, -2.5 -> -2), the rest to the nearest;
    // beyond the int range the nearest end of it, NaN 0.
    static int32_t RoundHalfUp(float x);
    // The table, made with its empty row 0 on first use.
    static RowList* GetRows();

    static inline RowList* Rows = nullptr;
};
} // namespace Game
