#pragma once

#include "common/rules/evaluationenvironment.h"

// The environment of an event. It adds nothing: it is stored as the
// evaluation environment it is and reads back as one.
class EventEnvironment : public EvaluationEnvironment
{
public:
    using EvaluationEnvironment::EvaluationEnvironment;
};
