#include "rules/controller/vxaicontroller.h"

VXAIController::VXAIController() = default;

VXAIController::~VXAIController() = default;
