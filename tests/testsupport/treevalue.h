#pragma once

#include "common/all/persistentio.h"
#include "common/all/valuedata.h"
#include "common/node/expressiontreenode.h"

#include <gtest/gtest.h>

#include <memory>

// A tree value that owns a copy of the node, read back through the factory as
// rule data is (a copied value would only share the node).
inline std::unique_ptr<ValueData> treeValueOf(const ExpressionTreeNode& node)
{
    BinaryStream stream;
    stream.writeInt(ValueData::kClassID);
    stream.writeInt(ValueData().getVersion());
    stream.writeInt(kExpressionTreeTypeID);
    stream.writeInt(1);
    writeOwnedPointer(stream, &node);
    auto tree = std::make_unique<ValueData>();
    EXPECT_TRUE(tree->reconstructComponentFromData(stream));
    return tree;
}
