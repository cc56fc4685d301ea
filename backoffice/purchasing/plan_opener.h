#pragma once
#include "backoffice/purchasing/logic/plans.h"

// What the plan search window (Form74) and the quantity dialog (Form75) need of the plan
// window (Form73) that opened them: after a line was added or changed, it lists that plan again.
namespace purchasing
{

class PlanListOpener
{
  public:
    virtual ~PlanListOpener() = default;
    virtual void reloadPlan(Plan plan) = 0;
};

} // namespace purchasing
