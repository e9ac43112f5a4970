#pragma once
// AttractorRelay: the step between Attractor and the small scene movers
// (the patrol mover, the blinking light). Its hooks only hand on to the
// base, so whatever the base's hooks grow reaches those movers through it.

#include "Game/World/Attractor.h"

namespace Game
{
class AttractorRelay : public Attractor
{
    VORPEX_CLASS(AttractorRelay, Attractor)
public:
    void Awake() override { Attractor::Awake(); }
    void Start() override { Attractor::Start(); }
    void Update() override { Attractor::Update(); }
};
} // namespace Game
