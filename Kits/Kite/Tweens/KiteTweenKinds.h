#pragma once
// The tween kinds: each holds its from and to and shows the tween's value
// on its own object: the local position, rotation (Euler angles) or scale,
// the alpha of the object's rect, or the colour, width or height of its
// widget. Values between from and to follow the curve, which may overshoot.
//
//   auto* move = gameObject->AddComponent<KiteTweenPosition>();
//   move->from = Vector3(0, 0, 0); move->to = Vector3(120, 0, 0); move->duration = 0.25f;

#include "Kits/Kite/Tweens/KiteTweener.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Vectors.h"

namespace Kite
{
class ToolkitRect;
class ToolkitWidget;

class KiteTweenPosition : public KiteTweener
{
    VORPEX_CLASS(KiteTweenPosition, KiteTweener)
    NuvraEngine::Vector3 from;
    NuvraEngine::Vector3 to;

protected:
    void OnUpdate(float value, bool isFinished) override;
};

class KiteTweenRotation : public KiteTweener
{
    VORPEX_CLASS(KiteTweenRotation, KiteTweener)
    NuvraEngine::Vector3 from;
    NuvraEngine::Vector3 to;

protected:
    void OnUpdate(float value, bool isFinished) override;
};

class KiteTweenScale : public KiteTweener
{
    VORPEX_CLASS(KiteTweenScale, KiteTweener)
    void ManagedConstructor() override;
    NuvraEngine::Vector3 from;
    NuvraEngine::Vector3 to;

protected:
    void OnUpdate(float value, bool isFinished) override;
};

class KiteTweenAlpha : public KiteTweener
{
    VORPEX_CLASS(KiteTweenAlpha, KiteTweener)
    void ManagedConstructor() override;
    float from;
    float to;

protected:
    void OnUpdate(float value, bool isFinished) override;
};

class KiteTweenColor : public KiteTweener
{
    VORPEX_CLASS(KiteTweenColor, KiteTweener)
    void ManagedConstructor() override;
    NuvraEngine::Color from;
    NuvraEngine::Color to;

protected:
    void OnUpdate(float value, bool isFinished) override;
};

class KiteTweenWidth : public KiteTweener
{
    VORPEX_CLASS(KiteTweenWidth, KiteTweener)
    void ManagedConstructor() override;
    int32_t from;
    int32_t to;

protected:
    void OnUpdate(float value, bool isFinished) override;
};

class KiteTweenHeight : public KiteTweener
{
    VORPEX_CLASS(KiteTweenHeight, KiteTweener)
    void ManagedConstructor() override;
    int32_t from;
    int32_t to;

protected:
    void OnUpdate(float value, bool isFinished) override;
};
} // namespace Kite
