#pragma once

#include "common/all/binarystream.h"
#include "common/all/componentfactory.h"
#include "common/state/statemachine.h"
#include "testsupport/streambytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

// The state of the class id made by the factory and read from the bytes on
// the machine; the read's answer goes to `read`, and the state's archive
// written straight after it to `rewritten`. The environment the read pushes
// is gone afterwards.
template <class State>
std::unique_ptr<State> readStoredState(StateMachine* machine, int32_t classID, const std::vector<uint8_t>& bytes,
                                       bool& read, std::vector<uint8_t>* rewritten = nullptr)
{
    std::unique_ptr<PersistentComponent> created(ComponentFactory::instance().create(classID));
    auto* state = dynamic_cast<State*>(created.get());
    EXPECT_NE(state, nullptr);
    if (!state)
        return nullptr;
    created.release();
    std::unique_ptr<State> owned(state);
    owned->setStateMachine(machine);
    BinaryStream stream;
    load(stream, bytes);
    const size_t environments = machine->getEnvironmentCount();
    read = owned->reconstructComponentFromData(stream);
    if (read && rewritten)
        *rewritten = archiveBytes(*owned);
    if (machine->getEnvironmentCount() > environments)
        machine->popEnvironment();
    return owned;
}
