#pragma once

#include "common/all/componentfactory.h"

#include <cstdint>
#include <utility>
#include <vector>

// A generic command class as the registry knows it: its class id and the
// factory that creates a default object of it.
using CommandObjectClass = std::pair<int32_t, ComponentFactory::FactoryFunction>;

// Every generic command class, the base class first and the others in the
// order of their names, which is the order of their registration.
const std::vector<CommandObjectClass>& commandObjectClasses();

// Registers every generic command class with the component factory, so that
// stored commands read back as their own classes. Called once at start-up,
// before anything is read.
void registerAllCommandObjects();
