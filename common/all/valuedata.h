#pragma once

#include "common/all/persistentcomponent.h"
#include "common/game/cardlist.h"
#include "common/property/instanceid.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class EvaluationEnvironment;
class Game;
class ExpressionTreeNode;
class Message;
class PropertySet;
class ValueData;

// The type tags of a value. Tag 0 is the invalid value and tag 4 is unused;
// neither has a name, and values of tags 0, 4, 11 and 12 cannot be archived.
enum ValueDataTypeID : int32_t {
    kBooleanTypeID = 1,
    kIntegerTypeID = 2,
    kStringTypeID = 3,
    kExpressionTreeTypeID = 5,
    kIntegerListTypeID = 6,
    kStringListTypeID = 7,
    kValueDataListTypeID = 8,
    kPropertySetTypeID = 9,
    kMessageTypeID = 10,
    kInstanceIDTypeID = 11,
    kInstanceIDListTypeID = 12,
    kIntIntMapTypeID = 13,
    kIntValueMapTypeID = 14,
};

// The comparison codes of ValueData::compare. Codes 0, 7 and 11 and up answer
// false.
enum eComparison : int32_t {
    kEqualComparison = 1,
    kLessComparison = 2,
    kGreaterComparison = 3,
    kNotEqualComparison = 4,
    kLessOrEqualComparison = 5,
    kGreaterOrEqualComparison = 6,
    kContainsComparison = 8,
    kIsInComparison = 9,
    kIntersectsComparison = 10,
};

using IntegerList = std::vector<int32_t>;
using StringList = std::vector<std::string>;
using ValueDataList = std::vector<std::unique_ptr<ValueData>>;
using IntIntMap = std::map<int32_t, int32_t>;
using IntValueMap = std::map<int32_t, std::unique_ptr<ValueData>>;

// The tagged value of the whole system: a type tag and a payload of that type.
// Typed access asserts the tag. A value owns its payload, except an expression
// tree that its copies share: the tree lives while any value holds it. The
// owning-reference flag is only the archived word: a value read from an archive
// is owning, a copy of a tree value or of a list's element is not.
class ValueData final : public PersistentComponent
{
public:
    static constexpr int32_t kClassID = 22;

    // A boolean holding false.
    ValueData();
    ValueData(const ValueData& other);
    ValueData& operator=(const ValueData&) = delete;
    ~ValueData() override;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 4; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "ValueData"; }

    int32_t getType() const { return mTypeID; }
    // Frees the payload and creates an empty one of the new tag; nothing when
    // the tag is unchanged. A boolean or integer keeps whatever the value word
    // held until the caller stores its value.
    void setType(int32_t typeID);
    bool isOwningReference() const { return mOwningReference; }

    void setBoolean(bool value);
    void setInteger(int32_t value);
    void setString(const std::string& value);
    void setMessage(const Message* message);
    void setInstanceID(const InstanceID& instanceID);
    void setInstanceIDList(const InstanceIDList& instanceIDs);
    // Merges the set into the value's set: keys already there stay.
    void setPropertySet(const PropertySet* propertySet);
    // Stores a copy of the value under the key, keeping the other entries.
    void setIntValueMapEntry(int32_t key, const ValueData* value);

    // Take the tag and the given value unless the value already has the tag.
    void ensureBoolean(bool value);
    void ensureInteger(int32_t value);
    void ensureString(const std::string& value);
    // Make the value an empty payload of the tag unless it already has it.
    void ensureIntegerList();
    void ensureStringList();
    void ensureValueDataList();
    void ensureIntIntMap();
    void ensureIntValueMap();

    bool isBooleanValue() const { return mTypeID == kBooleanTypeID; }
    bool isIntegerValue() const { return mTypeID == kIntegerTypeID; }
    bool isStringValue() const { return mTypeID == kStringTypeID; }
    bool isExpressionTreeValue() const { return mTypeID == kExpressionTreeTypeID; }
    bool isIntegerListValue() const { return mTypeID == kIntegerListTypeID; }
    bool isStringListValue() const { return mTypeID == kStringListTypeID; }
    bool isValueDataListValue() const { return mTypeID == kValueDataListTypeID; }
    bool isPropertySetValue() const { return mTypeID == kPropertySetTypeID; }
    bool isMessageValue() const { return mTypeID == kMessageTypeID; }
    bool isInstanceIDValue() const { return mTypeID == kInstanceIDTypeID; }
    bool isInstanceIDListValue() const { return mTypeID == kInstanceIDListTypeID; }
    bool isIntIntMapValue() const { return mTypeID == kIntIntMapTypeID; }
    bool isIntValueMapValue() const { return mTypeID == kIntValueMapTypeID; }

    // Typed access; each asserts the tag. Lists and maps are handed out by
    // reference so that callers edit them in place.
    bool getValueAsBoolean() const;
    int32_t getValueAsInteger() const;
    const std::string& getValueAsString() const;
    ExpressionTreeNode* getValueAsExpressionTree() const;
    const IntegerList& getValueAsIntegerList() const;
    IntegerList& getValueAsIntegerList();
    const StringList& getValueAsStringList() const;
    StringList& getValueAsStringList();
    const ValueDataList& getValueAsValueDataList() const;
    ValueDataList& getValueAsValueDataList();
    const PropertySet& getValueAsPropertySet() const;
    PropertySet& getValueAsPropertySet();
    const Message& getValueAsMessage() const;
    Message& getValueAsMessage();
    const InstanceID& getValueAsInstanceID() const;
    InstanceID& getValueAsInstanceID();
    const InstanceIDList& getValueAsInstanceIDList() const;
    InstanceIDList& getValueAsInstanceIDList();
    const IntIntMap& getValueAsIntIntMap() const;
    IntIntMap& getValueAsIntIntMap();
    const IntValueMap& getValueAsIntValueMap() const;
    IntValueMap& getValueAsIntValueMap();

    // A deep copy, except that a tree is shared and the elements of a value
    // list or int-to-value map are archived as non-owning copies. A property-set source
    // is merged into a value that already holds a set.
    void copyFrom(const ValueData& source);
    // A copy that shares nothing with the source, trees and elements
    // included: the source's archive read back. A tree of a node class the
    // component factory does not know fails the assertion "false".
    void copyOwnedFrom(const ValueData& source);
    // Equality; an integer and an integer list are equivalent when the list
    // holds the integer. Value lists and int-to-value maps compare the very
    // same element objects, not their contents.
    bool equivalentTo(const ValueData& other) const;
    bool containsInteger(int32_t value) const;
    // True when the text begins with this non-empty string, ignoring case.
    bool equalsString(const std::string& text) const;
    // The comparison of this value with the other by eComparison code.
    bool compare(const ValueData& other, int32_t comparison) const;

    // Expression trees; every other value does nothing and answers false.
    bool evaluate(ValueData& result, EvaluationEnvironment* environment) const;
    // Replaces the tree by the value it evaluates to and answers the outcome.
    bool resolveExpression(EvaluationEnvironment* environment);
    // Narrows the candidate cards to the tree's valid targets; an empty list
    // is first filled with the environment's revealed cards, or else with the
    // cards of the game's play areas.
    bool getValidTargets(CardList& targets, EvaluationEnvironment* environment) const;

    void describe(std::string& text) const;
    std::string toString() const;
    std::string toSignedString() const;
    // Writes the tag and the contents as one line of the game's general log;
    // only the scalar, list and map tags have a form, any other fails the
    // assertion.
    void printDebug(Game& game) const;
    std::string getBooleanText() const;
    bool integerListContains(int32_t value) const;

private:
    void createPayload();
    void freePayload();
    void copyPayload(const ValueData& source);
    bool holdsValues() const;
    bool listContains(const ValueData& element) const;
    bool listContainsAll(const ValueData& elements) const;
    bool listsIntersect(const ValueData& other) const;
    bool isLess(const ValueData& other) const;
    bool contains(const ValueData& other) const;
    bool isIn(const ValueData& other) const;
    bool intersects(const ValueData& other) const;

    int32_t mTypeID = kBooleanTypeID;
    // Beside the tag, where it takes no room of its own.
    bool mOwningReference = true;
    // Strings and integer lists, the payloads of most stored values, and the
    // shared expression tree live in the value itself; the others on the
    // heap. The member of the tag is the one alive: createPayload and
    // freePayload begin and end its life.
    union Payload {
        Payload() : integer(0) {}
        ~Payload() {}
        Payload(const Payload&) = delete;
        Payload& operator=(const Payload&) = delete;

        bool boolean;
        int32_t integer;
        std::string string;
        IntegerList integerList;
        std::shared_ptr<ExpressionTreeNode> tree;
        StringList* stringList;
        ValueDataList* valueList;
        PropertySet* propertySet;
        Message* message;
        InstanceID* instanceID;
        InstanceIDList* instanceIDList;
        IntIntMap* intIntMap;
        IntValueMap* intValueMap;
    } mValue;
};
