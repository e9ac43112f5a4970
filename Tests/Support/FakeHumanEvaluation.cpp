/*
 * Installs the fake as the current human evaluation on construction and restores the previous one
 * on destruction.
 */
#include "Tests/Support/FakeHumanEvaluation.h"

namespace Nuvra::Testing
{
FakeHumanEvaluation::FakeHumanEvaluation() : m_Previous(Motivo::SetHumanEvaluation(this)) {}

FakeHumanEvaluation::~FakeHumanEvaluation()
{
    Motivo::SetHumanEvaluation(m_Previous);
}
} // namespace Nuvra::Testing
