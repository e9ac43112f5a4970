#include "Runtime/Core/Math/Vector3.h"

#include "Runtime/Core/Math/MathConstants.h"
#include "Runtime/Core/Math/Matrix3x3.h"

namespace Nuvra
{
namespace
{
// Vectors shorter than this have no usable direction.
constexpr float kMinDirectionLength = 1e-5f;
// Above this |n.z| (cos 45°) the orthogonal vector is built in the YZ plane.
constexpr float kOrthoNormalYZAbove = 0.70710677f;
// Cosines beyond this are treated as parallel (or opposite) by SlerpVector3.
constexpr float kSlerpParallelCosine = 0.99999f;
// Components within this of 0 are ignored by NormalizeRobust.
constexpr float kRobustZeroComponent = 1e-5f;
} // namespace

Vector3f OrthoNormalVector(const Vector3f& n)
{
    if (std::fabs(n.z) > kOrthoNormalYZAbove)
    {
        const float k = 1.0f / std::sqrt(n.y * n.y + n.z * n.z);
        return Vector3f(0.0f, -n.z * k, n.y * k);
    }
    const float k = 1.0f / std::sqrt(n.x * n.x + n.y * n.y);
    return Vector3f(-n.y * k, n.x * k, 0.0f);
}

void OrthoNormalize(Vector3f& a, Vector3f& b)
{
    const float aLength = Magnitude(a);
    if (aLength > kMinDirectionLength)
        a /= aLength;
    else
        a = Vector3f(1.0f, 0.0f, 0.0f);

    b -= a * Dot(a, b);
    const float bLength = Magnitude(b);
    if (bLength < kMinDirectionLength)
        b = OrthoNormalVector(a);
    else
        b /= bLength;
}

Vector3f SlerpVector3(const Vector3f& a, const Vector3f& b, float t)
{
    const float aLength = Magnitude(a);
    const float bLength = Magnitude(b);
    if (aLength < kMinDirectionLength || bLength < kMinDirectionLength)
        return Lerp(a, b, t);

    const float cosine = Dot(a, b) / (aLength * bLength);
    if (cosine > kSlerpParallelCosine)
        return Lerp(a, b, t);

    const float length = aLength * (1.0f - t) + bLength * t;
    const Vector3f aDirection = a / aLength;
    Matrix3x3f rotation;
    if (cosine < -kSlerpParallelCosine)
        rotation.SetAxisAngle(OrthoNormalVector(aDirection), t * kPI);
    else
        rotation.SetAxisAngle(Normalize(Cross(a, b)), std::acos(cosine) * t);
    return rotation.MultiplyVector3(aDirection) * length;
}

Vector3f NormalizeRobust(const Vector3f& v, float& outInvLength)
{
    float c[3] = {v.x, v.y, v.z};
    for (float& component : c)
        if (std::fabs(component) <= kRobustZeroComponent)
            component = 0.0f;

    // The largest magnitude; a later component wins only when strictly larger.
    int largest = 0;
    if (std::fabs(c[1]) > std::fabs(c[largest]))
        largest = 1;
    if (std::fabs(c[2]) > std::fabs(c[largest]))
        largest = 2;
    if (c[largest] == 0.0f)
    {
        outInvLength = 0.0f;
        return Vector3f(0.0f, 1.0f, 0.0f);
    }

    // Divide the largest out first, so nothing below overflows or underflows.
    const float m = std::fabs(c[largest]);
    const int p = (largest + 1) % 3;
    const int q = (largest + 2) % 3;
    const float pRatio = c[p] / m;
    const float qRatio = c[q] / m;
    const double k =
        1.0 / std::sqrt(1.0 + static_cast<double>(pRatio) * pRatio + static_cast<double>(qRatio) * qRatio);

    float result[3];
    result[p] = static_cast<float>(pRatio * k);
    result[q] = static_cast<float>(qRatio * k);
    result[largest] = static_cast<float>(std::copysign(k, static_cast<double>(c[largest])));
    outInvLength = static_cast<float>(k / m);
    return Vector3f(result[0], result[1], result[2]);
}
} // namespace Nuvra
