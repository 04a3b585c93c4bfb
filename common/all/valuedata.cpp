/*
 * Holds one value whose type is chosen at run time: a tag tells which member of the storage is
 * live. A type change goes through setType or the archive reader, which free the old payload, set
 * the tag and create an empty payload, in that order. Copying takes the source aside first where
 * it may sit inside the old payload. Expression trees are shared between copies, while other
 * payloads are duplicated. Comparisons, text forms and the archive format switch on the tag, so a
 * new type has to be added to each switch that is to support it.
 */
#include "common/all/valuedata.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/all/propertyset.h"
#include "common/all/streamelements.h"
#include "common/game/game.h"
#include "common/messages/message.h"
#include "common/messages/messageparameters.h"
#include "common/node/expressiontreenode.h"
#include "common/node/loopbudget.h"
#include "common/rules/evaluationenvironment.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <memory>
#include <utility>

namespace {

// Text forms are formatted piece by piece, each into a buffer of this size.
constexpr size_t kDescribePieceSize = 1000;

// The format attribute lets the compiler check the arguments against the format, as it does for
// printf.
void appendDescribePiece(std::string& text, const char* format, ...) __attribute__((format(printf, 2, 3)));

void appendDescribePiece(std::string& text, const char* format, ...)
{
    char piece[kDescribePieceSize];
    va_list arguments;
    va_start(arguments, format);
    // At most 999 characters fit beside the terminator. A longer piece is cut, but the pieces
    // before and after it are kept.
    std::vsnprintf(piece, sizeof piece, format, arguments);
    va_end(arguments);
    text += piece;
}

// Both texts must have at least length characters, so callers check the sizes first. The casts to
// unsigned char are needed because tolower is undefined for negative char values other than EOF.
bool valueTextsEqualIgnoringCase(const std::string& first, const std::string& second, size_t length)
{
    for (size_t i = 0; i < length; ++i) {
        if (std::tolower(static_cast<unsigned char>(first[i])) != std::tolower(static_cast<unsigned char>(second[i])))
            return false;
    }
    return true;
}

template <class List, class Element>
bool valueListHolds(const List& list, const Element& element)
{
    return std::find(list.begin(), list.end(), element) != list.end();
}

// An empty list of elements is held by any list, as there is nothing to miss. Repeats need only
// one match: {1, 2} holds all of {1, 1}.
template <class List>
bool valueListHoldsAll(const List& list, const List& elements)
{
    return std::all_of(elements.begin(), elements.end(),
                       [&list](const auto& element) { return valueListHolds(list, element); });
}

// False when either list is empty. {1, 2} and {2, 3} share 2, and one shared element is enough.
template <class List>
bool valueListsShare(const List& first, const List& second)
{
    return std::any_of(second.begin(), second.end(),
                       [&first](const auto& element) { return valueListHolds(first, element); });
}

// The first element of a list; an empty list counts as a default element.
template <class List>
typename List::value_type firstValueOf(const List& list)
{
    return list.empty() ? typename List::value_type() : list.front();
}

} // namespace

ValueData::ValueData() = default;

// Goes through copyFrom, so a copied expression tree is shared, not cloned, and marked as a
// non-owning reference.
ValueData::ValueData(const ValueData& other)
{
    copyFrom(other);
}

ValueData::~ValueData()
{
    freePayload();
}

void ValueData::setType(int32_t typeID)
{
    // An unchanged type keeps its payload, contents and owning flag. The ensure methods for lists
    // and maps rely on this, and a caller that wants an empty payload cannot count on getting one
    // here.
    if (typeID == mTypeID)
        return;
    freePayload();
    mTypeID = typeID;
    createPayload();
    mOwningReference = true;
}

// Strings, trees and integer lists are constructed in place inside mValue; the other types with a
// case live on the heap behind a pointer. The previous payload must be freed before this runs. The
// cases must mirror those of freePayload, or a payload would leak or be destroyed without having
// been built.
void ValueData::createPayload()
{
    switch (mTypeID) {
    case kStringTypeID:
        std::construct_at(&mValue.string);
        break;
    case kExpressionTreeTypeID:
        std::construct_at(&mValue.tree);
        break;
    case kIntegerListTypeID:
        std::construct_at(&mValue.integerList);
        break;
    case kStringListTypeID:
        mValue.stringList = new StringList;
        break;
    case kValueDataListTypeID:
        mValue.valueList = new ValueDataList;
        break;
    case kPropertySetTypeID:
        mValue.propertySet = new PropertySet;
        break;
    case kMessageTypeID:
        mValue.message = new Message;
        break;
    case kInstanceIDTypeID:
        mValue.instanceID = new InstanceID;
        break;
    case kInstanceIDListTypeID:
        mValue.instanceIDList = new InstanceIDList;
        break;
    case kIntIntMapTypeID:
        mValue.intIntMap = new IntIntMap;
        break;
    case kIntValueMapTypeID:
        mValue.intValueMap = new IntValueMap;
        break;
    // Booleans and integers need no construction, as freePayload has left the integer word at 0.
    default:
        break;
    }
}

// Destroys by the current tag and leaves that tag standing. The caller must set a new tag and
// create its payload next, because a second call under the old tag would destroy the same payload
// twice. Only the destructor can stop after this call.
void ValueData::freePayload()
{
    switch (mTypeID) {
    case kStringTypeID:
        std::destroy_at(&mValue.string);
        break;
    case kExpressionTreeTypeID:
        std::destroy_at(&mValue.tree);
        break;
    case kIntegerListTypeID:
        std::destroy_at(&mValue.integerList);
        break;
    case kStringListTypeID:
        delete mValue.stringList;
        break;
    case kValueDataListTypeID:
        delete mValue.valueList;
        break;
    case kPropertySetTypeID:
        delete mValue.propertySet;
        break;
    case kMessageTypeID:
        delete mValue.message;
        break;
    case kInstanceIDTypeID:
        delete mValue.instanceID;
        break;
    case kInstanceIDListTypeID:
        delete mValue.instanceIDList;
        break;
    case kIntIntMapTypeID:
        delete mValue.intIntMap;
        break;
    case kIntValueMapTypeID:
        delete mValue.intValueMap;
        break;
    default:
        break;
    }
    // A boolean or integer stored next starts from a clear word.
    std::construct_at(&mValue.integer, 0);
}

// Setters copy their argument before the tag changes: the argument may live
// inside the payload that the change frees.

void ValueData::setBoolean(bool value)
{
    setType(kBooleanTypeID);
    mValue.boolean = value;
}

void ValueData::setInteger(int32_t value)
{
    setType(kIntegerTypeID);
    mValue.integer = value;
}

void ValueData::setString(const std::string& value)
{
    if (isStringValue() && &value == &mValue.string)
        return;
    // Needed for a string that lies inside another payload, such as an element of this value's own
    // string list, which setType is about to free.
    std::string copy = value;
    setType(kStringTypeID);
    mValue.string = std::move(copy);
}

void ValueData::setMessage(const Message* message)
{
    // A null message is not allowed. The detour through a local copy lets the message be one that
    // this value holds itself.
    hv_assert(message);
    Message copy;
    copy.copyFrom(message);
    setType(kMessageTypeID);
    mValue.message->copyFrom(&copy);
}

void ValueData::setInstanceID(const InstanceID& instanceID)
{
    const InstanceID copy = instanceID;
    setType(kInstanceIDTypeID);
    *mValue.instanceID = copy;
}

void ValueData::setInstanceIDList(const InstanceIDList& instanceIDs)
{
    InstanceIDList copy = instanceIDs;
    setType(kInstanceIDListTypeID);
    *mValue.instanceIDList = std::move(copy);
}

void ValueData::setPropertySet(const PropertySet* propertySet)
{
    hv_assert(propertySet);
    // Merging into an empty set serves as the copy, which keeps the contents available after
    // setType may have freed the source.
    PropertySet copy;
    copy.mergeFrom(*propertySet);
    setType(kPropertySetTypeID);
    mValue.propertySet->mergeFrom(copy);
}

void ValueData::setIntValueMapEntry(int32_t key, const ValueData* value)
{
    hv_assert(value);
    // Copied before setType, so the source may be this value itself: an integer 7 that sets its
    // own entry 3 turns into a map from 3 to 7. An entry already stored under the key is replaced,
    // and the other entries of an existing map stay.
    auto copy = std::make_unique<ValueData>(*value);
    setType(kIntValueMapTypeID);
    (*mValue.intValueMap)[key] = std::move(copy);
}

// The argument is only a default: it is stored when the value has another type, and a boolean
// already present is kept. The integer and string forms work the same way.
void ValueData::ensureBoolean(bool value)
{
    if (!isBooleanValue())
        setBoolean(value);
}

void ValueData::ensureInteger(int32_t value)
{
    if (!isIntegerValue())
        setInteger(value);
}

void ValueData::ensureString(const std::string& value)
{
    if (!isStringValue())
        setString(value);
}

// Existing elements survive, because setType does nothing when the type already matches. A value
// of another type loses its contents and becomes an empty list. The list and map forms below
// behave alike.
void ValueData::ensureIntegerList()
{
    setType(kIntegerListTypeID);
}

void ValueData::ensureStringList()
{
    setType(kStringListTypeID);
}

void ValueData::ensureValueDataList()
{
    setType(kValueDataListTypeID);
}

void ValueData::ensureIntIntMap()
{
    setType(kIntIntMapTypeID);
}

void ValueData::ensureIntValueMap()
{
    setType(kIntValueMapTypeID);
}

// The getters assert the tag first, because only the member that belongs to the tag is live. They
// do not convert: an integer 1 cannot be read as a boolean.
bool ValueData::getValueAsBoolean() const
{
    hv_assert(mTypeID == kBooleanTypeID);
    return mValue.boolean;
}

int32_t ValueData::getValueAsInteger() const
{
    hv_assert(mTypeID == kIntegerTypeID);
    return mValue.integer;
}

const std::string& ValueData::getValueAsString() const
{
    hv_assert(mTypeID == kStringTypeID);
    return mValue.string;
}

// The result can be null, since a newly created payload holds no tree. The pointer stays valid
// only while some value holds the tree, so changing this value may end it.
ExpressionTreeNode* ValueData::getValueAsExpressionTree() const
{
    hv_assert(mTypeID == kExpressionTreeTypeID);
    return mValue.tree.get();
}

const IntegerList& ValueData::getValueAsIntegerList() const
{
    hv_assert(mTypeID == kIntegerListTypeID);
    return mValue.integerList;
}

// Reuses the const getter with its assertion. Casting const away is allowed because the object is
// not const here. The other non-const getters work the same way, and their references end when the
// type changes.
IntegerList& ValueData::getValueAsIntegerList()
{
    return const_cast<IntegerList&>(std::as_const(*this).getValueAsIntegerList());
}

const StringList& ValueData::getValueAsStringList() const
{
    hv_assert(mTypeID == kStringListTypeID);
    return *mValue.stringList;
}

StringList& ValueData::getValueAsStringList()
{
    return const_cast<StringList&>(std::as_const(*this).getValueAsStringList());
}

const ValueDataList& ValueData::getValueAsValueDataList() const
{
    hv_assert(mTypeID == kValueDataListTypeID);
    return *mValue.valueList;
}

ValueDataList& ValueData::getValueAsValueDataList()
{
    return const_cast<ValueDataList&>(std::as_const(*this).getValueAsValueDataList());
}

const PropertySet& ValueData::getValueAsPropertySet() const
{
    hv_assert(mTypeID == kPropertySetTypeID);
    return *mValue.propertySet;
}

PropertySet& ValueData::getValueAsPropertySet()
{
    return const_cast<PropertySet&>(std::as_const(*this).getValueAsPropertySet());
}

const Message& ValueData::getValueAsMessage() const
{
    hv_assert(mTypeID == kMessageTypeID);
    return *mValue.message;
}

Message& ValueData::getValueAsMessage()
{
    return const_cast<Message&>(std::as_const(*this).getValueAsMessage());
}

const InstanceID& ValueData::getValueAsInstanceID() const
{
    hv_assert(mTypeID == kInstanceIDTypeID);
    return *mValue.instanceID;
}

InstanceID& ValueData::getValueAsInstanceID()
{
    return const_cast<InstanceID&>(std::as_const(*this).getValueAsInstanceID());
}

const InstanceIDList& ValueData::getValueAsInstanceIDList() const
{
    hv_assert(mTypeID == kInstanceIDListTypeID);
    return *mValue.instanceIDList;
}

InstanceIDList& ValueData::getValueAsInstanceIDList()
{
    return const_cast<InstanceIDList&>(std::as_const(*this).getValueAsInstanceIDList());
}

// The pointer needs no null test: createPayload allocates a map whenever this tag is set, and the
// map lives until the payload is freed.
const IntIntMap& ValueData::getValueAsIntIntMap() const
{
    hv_assert(mTypeID == kIntIntMapTypeID);
    return *mValue.intIntMap;
}

IntIntMap& ValueData::getValueAsIntIntMap()
{
    return const_cast<IntIntMap&>(std::as_const(*this).getValueAsIntIntMap());
}

const IntValueMap& ValueData::getValueAsIntValueMap() const
{
    hv_assert(mTypeID == kIntValueMapTypeID);
    return *mValue.intValueMap;
}

IntValueMap& ValueData::getValueAsIntValueMap()
{
    return const_cast<IntValueMap&>(std::as_const(*this).getValueAsIntValueMap());
}

// Whether the payload can hold the source, so that changing it could free the
// source while it is being copied.
bool ValueData::holdsValues() const
{
    switch (mTypeID) {
    case kValueDataListTypeID:
    case kPropertySetTypeID:
    case kIntValueMapTypeID:
        return true;
    // A null tree can hold nothing, so such a value can be overwritten directly.
    case kExpressionTreeTypeID:
        return mValue.tree != nullptr;
    default:
        return false;
    }
}

// Writes the source to an archive and reads it back, which gives this value a tree of its own and
// the owning flag, where copyFrom would share the tree. The source is completely written before
// the old payload is freed, so it may lie inside this value. Its type must be one that
// convertComponentToData can write.
void ValueData::copyOwnedFrom(const ValueData& source)
{
    BinaryStream archive;
    source.convertComponentToData(archive);
    hv_require_read(reconstructComponentFromData(archive));
}

void ValueData::copyFrom(const ValueData& source)
{
    // Without this, a value list copied onto itself would end up with its elements replaced by
    // copies marked as non-owning.
    if (&source == this)
        return;
    if (holdsValues()) {
        // Take a value list that is assigned one of its own elements: the element is copied to
        // staged while the list still lives, then the list is freed and this value becomes a copy
        // of the element.
        ValueData staged;
        staged.copyFrom(source);
        copyPayload(staged);
        return;
    }
    copyPayload(source);
}

// Expects a source that does not lie inside the current payload, which copyFrom ensures by
// staging. The switch is on the source's type, and a type without a case is logged and asserted.
void ValueData::copyPayload(const ValueData& source)
{
    switch (source.mTypeID) {
    case kBooleanTypeID:
        setBoolean(source.mValue.boolean);
        break;
    case kIntegerTypeID:
        setInteger(source.mValue.integer);
        break;
    case kStringTypeID:
        setString(source.mValue.string);
        break;
    case kIntegerListTypeID:
        setType(kIntegerListTypeID);
        mValue.integerList = source.mValue.integerList;
        break;
    case kStringListTypeID:
        setType(kStringListTypeID);
        *mValue.stringList = *source.mValue.stringList;
        break;
    case kInstanceIDListTypeID:
        setInstanceIDList(*source.mValue.instanceIDList);
        break;
    case kIntIntMapTypeID:
        setType(kIntIntMapTypeID);
        *mValue.intIntMap = *source.mValue.intIntMap;
        break;
    case kMessageTypeID:
        setMessage(source.mValue.message);
        break;
    case kInstanceIDTypeID:
        setInstanceID(*source.mValue.instanceID);
        break;
    case kExpressionTreeTypeID:
        setType(kExpressionTreeTypeID);
        // The tree is shared: it lives while any value holds it. A copy is
        // archived as a non-owning reference, unless the value already
        // held the very tree it is given.
        if (mValue.tree != source.mValue.tree) {
            // Example: a value that read its tree from an archive owns it. After an integer value
            // copies from it, both hold the same tree, the first as owner and the second as a
            // non-owning reference.
            mValue.tree = source.mValue.tree;
            mOwningReference = false;
        }
        break;
    case kValueDataListTypeID: {
        // The new list is built aside and swapped in, so the previous elements are destroyed
        // together with this local at the end of the case. Each element is a separate ValueData,
        // but a tree inside it is still shared.
        ValueDataList elements;
        for (const auto& element : *source.mValue.valueList) {
            auto copy = std::make_unique<ValueData>(*element);
            copy->mOwningReference = false;
            elements.push_back(std::move(copy));
        }
        setType(kValueDataListTypeID);
        mValue.valueList->swap(elements);
        break;
    }
    case kIntValueMapTypeID: {
        // Built aside and swapped like the value list. The entries are copied one by one because
        // the map holds its values through owning pointers.
        IntValueMap entries;
        for (const auto& [key, value] : *source.mValue.intValueMap) {
            auto copy = std::make_unique<ValueData>(*value);
            copy->mOwningReference = false;
            entries.emplace(key, std::move(copy));
        }
        setType(kIntValueMapTypeID);
        mValue.intValueMap->swap(entries);
        break;
    }
    case kPropertySetTypeID:
        setType(kPropertySetTypeID);
        mValue.propertySet->mergeFrom(*source.mValue.propertySet);
        break;
    default:
        logError("Unhandled type in ValueData::copyfrom: %d", source.mTypeID);
        hv_assert(!"Unhandled type in ValueData::copyFrom()");
    }
}

bool ValueData::equivalentTo(const ValueData& other) const
{
    // An integer and an integer list are equivalent when the list holds the integer, whichever
    // side the list is on: {3, 5} and 5 match, {3, 5} and 4 do not. These mixed pairs must be
    // handled before the type check below, which rejects them.
    if (isIntegerListValue() && other.isIntegerValue())
        return valueListHolds(mValue.integerList, other.mValue.integer);
    if (isIntegerValue() && other.isIntegerListValue())
        return valueListHolds(other.mValue.integerList, mValue.integer);
    if (mTypeID != other.mTypeID)
        return false;
    switch (mTypeID) {
    case kBooleanTypeID:
        return mValue.boolean == other.mValue.boolean;
    case kIntegerTypeID:
        return mValue.integer == other.mValue.integer;
    case kStringTypeID:
        // The sizes must agree before the helper runs, because it reads that many characters from
        // both strings. "Goblin" and "goblin" are equivalent.
        return mValue.string.size() == other.mValue.string.size()
            && valueTextsEqualIgnoringCase(mValue.string, other.mValue.string, mValue.string.size());
    case kIntegerListTypeID:
        return mValue.integerList == other.mValue.integerList;
    case kStringListTypeID:
        return *mValue.stringList == *other.mValue.stringList;
    case kValueDataListTypeID:
        return *mValue.valueList == *other.mValue.valueList;
    case kInstanceIDTypeID:
        return *mValue.instanceID == *other.mValue.instanceID;
    case kIntIntMapTypeID:
        return *mValue.intIntMap == *other.mValue.intIntMap;
    case kIntValueMapTypeID:
        return *mValue.intValueMap == *other.mValue.intValueMap;
    case kExpressionTreeTypeID:
    case kPropertySetTypeID:
    case kMessageTypeID:
        // No equality is defined for these types: asking for it is treated as an error, and the
        // answer is false.
        hv_assert(false);
        return false;
    default:
        hv_assert(!"Unhandled type in ValueData::equivalentTo()");
        return false;
    }
}

// Can be asked of a value of any type: an integer is compared, an integer list is searched, and
// the rest answer false without an assertion.
bool ValueData::containsInteger(int32_t value) const
{
    if (isIntegerValue())
        return mValue.integer == value;
    if (isIntegerListValue())
        return valueListHolds(mValue.integerList, value);
    return false;
}

bool ValueData::equalsString(const std::string& text) const
{
    // An empty stored string matches nothing. Its length of 0 would otherwise leave no character
    // to compare and so match every text.
    if (!isStringValue() || mValue.string.empty())
        return false;
    // Only as many characters as the stored string has are compared, so the text may go on after
    // them: a stored "Draw" matches "drawing" but not "dra".
    const size_t length = mValue.string.size();
    return text.size() >= length && valueTextsEqualIgnoringCase(text, mValue.string, length);
}

// Equality of strings ignores case while their order goes by bytes. "Abc" and "abc" are therefore
// equal under kEqualComparison, yet "Abc" is also less, as 'A' is 65 and 'a' is 97. An unknown
// comparison number answers false.
bool ValueData::compare(const ValueData& other, int32_t comparison) const
{
    const bool integers = isIntegerValue() && other.isIntegerValue();
    const bool strings = isStringValue() && other.isStringValue();
    switch (comparison) {
    case kEqualComparison:
        return equivalentTo(other);
    case kLessComparison:
        return isLess(other);
    case kGreaterComparison:
        // Asks isLess with the operands swapped, so it covers the same types, lists included.
        return other.isLess(*this);
    case kNotEqualComparison:
        // True for two values of different types, except for an integer and an integer list that
        // holds it.
        return !equivalentTo(other);
    case kLessOrEqualComparison:
        if (integers)
            return mValue.integer <= other.mValue.integer;
        // Not greater means less or equal, by the same byte order as isLess. Only two integers or
        // two strings can get a true answer here; two lists answer false even when isLess can
        // order them.
        return strings && !(other.mValue.string < mValue.string);
    case kGreaterOrEqualComparison:
        if (integers)
            return mValue.integer >= other.mValue.integer;
        return strings && !(mValue.string < other.mValue.string);
    case kContainsComparison:
        return contains(other);
    case kIsInComparison:
        return isIn(other);
    case kIntersectsComparison:
        return intersects(other);
    default:
        return false;
    }
}

// Strings order byte by byte as unsigned bytes; lists by their first element.
bool ValueData::isLess(const ValueData& other) const
{
    // There is no order across types, so neither of two such values is less than the other.
    if (mTypeID != other.mTypeID)
        return false;
    switch (mTypeID) {
    case kIntegerTypeID:
        return mValue.integer < other.mValue.integer;
    case kStringTypeID:
        return mValue.string < other.mValue.string;
    case kIntegerListTypeID:
        // {2, 9} is less than {3} because 2 is less than 3; the later elements play no part. An
        // empty list counts as 0 and so is less than {5}.
        return firstValueOf(mValue.integerList) < firstValueOf(other.mValue.integerList);
    case kStringListTypeID:
        return firstValueOf(*mValue.stringList) < firstValueOf(*other.mValue.stringList);
    default:
        return false;
    }
}

// Only a list can contain something. For two lists of the same kind each element on the right must
// occur on the left, in any order: {1, 2} contains {2, 1}, and it contains an empty list too.
// Strings are looked up exactly, without the case folding of equivalentTo.
bool ValueData::contains(const ValueData& other) const
{
    if (isIntegerListValue() && other.isIntegerValue())
        return valueListHolds(mValue.integerList, other.mValue.integer);
    if (isIntegerListValue() && other.isIntegerListValue())
        return valueListHoldsAll(mValue.integerList, other.mValue.integerList);
    if (isStringListValue() && other.isStringValue())
        return valueListHolds(*mValue.stringList, other.mValue.string);
    if (isStringListValue() && other.isStringListValue())
        return valueListHoldsAll(*mValue.stringList, *other.mValue.stringList);
    return false;
}

bool ValueData::isIn(const ValueData& other) const
{
    if (isIntegerValue() && other.isIntegerListValue())
        return valueListHolds(other.mValue.integerList, mValue.integer);
    if (isIntegerValue() && other.isIntegerValue())
        return mValue.integer == other.mValue.integer;
    if (isStringValue() && other.isStringListValue())
        return valueListHolds(*other.mValue.stringList, mValue.string);
    // For two strings this is a substring test in which case counts: "art" is in "party", "Art" is
    // not. An empty string is in every string.
    if (isStringValue() && other.isStringValue())
        return other.mValue.string.find(mValue.string) != std::string::npos;
    // A list is in another value when that value contains it, which needs a list of the same kind
    // on the other side.
    if (isIntegerListValue() || isStringListValue())
        return other.contains(*this);
    return false;
}

bool ValueData::intersects(const ValueData& other) const
{
    if (isIntegerListValue() && other.isIntegerListValue())
        return valueListsShare(mValue.integerList, other.mValue.integerList);
    if (isStringListValue() && other.isStringListValue())
        return valueListsShare(*mValue.stringList, *other.mValue.stringList);
    // A single value on the right is looked up in this value, which must then be a list. Two
    // single values end here as well and answer false, since contains needs a list on its left.
    if (other.isIntegerValue() || other.isStringValue())
        return contains(other);
    if (isIntegerValue() || isStringValue())
        return isIn(other);
    return false;
}

// Answers false without touching the result when there is no tree to evaluate.
bool ValueData::evaluate(ValueData& result, EvaluationEnvironment* environment) const
{
    if (!isExpressionTreeValue() || !mValue.tree)
        return false;
    // Lives until the return and so spans the whole evaluation of the tree. getValidTargets holds
    // one in the same way.
    const LoopBudget evaluation;
    return mValue.tree->evaluate(result, environment);
}

bool ValueData::resolveExpression(EvaluationEnvironment* environment)
{
    if (!isExpressionTreeValue() || !mValue.tree)
        return false;
    // A separate value takes the result, because the tree being evaluated is this value's own
    // payload and must outlive the evaluation. The result is then copied over the tree whatever
    // evaluate answered, and that answer is passed on so the caller can tell.
    ValueData result;
    const bool evaluated = evaluate(result, environment);
    copyFrom(result);
    return evaluated;
}

// An empty list starts from the environment's revealed cards or, when there
// are none, from every card of the current turn's play areas.
bool ValueData::getValidTargets(CardList& targets, EvaluationEnvironment* environment) const
{
    if (!isExpressionTreeValue() || !mValue.tree)
        return false;
    // A list that already has cards goes to the tree as it is. Only an empty one is filled here,
    // which needs an environment that is not null.
    if (targets.empty()) {
        environment->getRevealedCards(targets);
        if (targets.empty())
            environment->getGame()->collectAllCards(targets);
    }
    const LoopBudget evaluation;
    return mValue.tree->getValidTargets(targets, environment);
}

// Appends to the text and never clears it, so that several values can be collected in one text;
// value lists use this to let their elements describe themselves. Types without a case get the
// unknown-type text.
void ValueData::describe(std::string& text) const
{
    switch (mTypeID) {
    case 0:
        text += "(value unhandled type: invalid)";
        break;
    case kBooleanTypeID:
        text += mValue.boolean ? "(value boolean true)" : "(value boolean false)";
        break;
    case kIntegerTypeID:
        appendDescribePiece(text, "(value integer %d)", mValue.integer);
        break;
    case kStringTypeID:
        appendDescribePiece(text, "(value string \"%s\")", mValue.string.c_str());
        break;
    case kExpressionTreeTypeID:
        text += "(value unhandled type: expression tree)";
        break;
    case kIntegerListTypeID:
        text += "(value integer list:";
        // Each element is a piece of its own, so a long list comes out complete although a single
        // piece is limited in length.
        for (const int32_t element : mValue.integerList)
            appendDescribePiece(text, "%d ", element);
        text += ")";
        break;
    case kStringListTypeID:
        text += "(value string list:";
        for (const auto& element : *mValue.stringList)
            appendDescribePiece(text, "%s ", element.c_str());
        text += ")";
        break;
    case kValueDataListTypeID:
        text += "(value valuedata list:";
        for (const auto& element : *mValue.valueList)
            element->describe(text);
        text += ")";
        break;
    case kMessageTypeID:
        appendDescribePiece(text, "(value Message: %s)", mValue.message->getText().c_str());
        break;
    case kInstanceIDTypeID:
        appendDescribePiece(text, "(value InsanceID: archID=%d, seriesID=%d, instanceNum=%d)",
                            mValue.instanceID->getArchetypeID(), mValue.instanceID->getSeriesID(),
                            mValue.instanceID->getInstanceNumber());
        break;
    case kIntIntMapTypeID:
        text += "(IntIntMap Type:";
        for (const auto& [key, value] : *mValue.intIntMap)
            appendDescribePiece(text, "(%d, %d) ", key, value);
        text += ")";
        break;
    case kIntValueMapTypeID:
        text += "(IntValueMap Values:";
        // The entry's whole text is formatted as one piece, so a long nested value is cut here,
        // unlike the elements of a value list, which append themselves.
        for (const auto& [key, value] : *mValue.intValueMap)
            appendDescribePiece(text, "(%d, %s) ", key, value->toString().c_str());
        text += ")";
        break;
    default:
        text += "(value unhandled type: unknown type)";
        break;
    }
}

// Integers, strings and messages come out bare and uncut, the rest as describe writes them:
// integer 5 gives "5" and not "(value integer 5)", while a true boolean gives "(value boolean
// true)".
std::string ValueData::toString() const
{
    switch (mTypeID) {
    case kIntegerTypeID:
        return std::to_string(mValue.integer);
    case kStringTypeID:
        return mValue.string;
    case kMessageTypeID:
        return mValue.message->getText();
    default: {
        std::string text;
        describe(text);
        return text;
    }
    }
}

// Meant only for the types that have a case. Any other type reaches the assertion with no text
// collected, and the pop_back below needs at least one character.
void ValueData::printDebug(Game& game) const
{
    std::string text;
    switch (mTypeID) {
    case kBooleanTypeID:
        appendDescribePiece(text, "Type was boolean (%d), value was %d\n", mTypeID, mValue.boolean ? 1 : 0);
        break;
    case kIntegerTypeID:
        appendDescribePiece(text, "Type was integer (%d), value was %d\n", mTypeID, mValue.integer);
        break;
    case kStringTypeID:
        appendDescribePiece(text, "Type was string (%d), value was \"%s\"\n", mTypeID, mValue.string.c_str());
        break;
    case kIntegerListTypeID:
        appendDescribePiece(text, "Type was IntegerList (%d), values: ", mTypeID);
        for (const int32_t element : mValue.integerList)
            appendDescribePiece(text, "%d, ", element);
        text += ".\n";
        break;
    case kStringListTypeID:
        appendDescribePiece(text, "Type was StringList (%d), values: ", mTypeID);
        for (const auto& element : *mValue.stringList)
            appendDescribePiece(text, "%s, ", element.c_str());
        text += ".\n";
        break;
    case kIntIntMapTypeID:
        appendDescribePiece(text, "Type was IntIntMapTypeID (%d), values: ", mTypeID);
        for (const auto& [key, value] : *mValue.intIntMap)
            appendDescribePiece(text, "(%d, %d) ", key, value);
        text += ".\n";
        break;
    case kIntValueMapTypeID:
        appendDescribePiece(text, "Type was IntValueMapTypeID (%d), values: ", mTypeID);
        for (const auto& [key, value] : *mValue.intValueMap)
            appendDescribePiece(text, "(%d, %s) ", key, value->toString().c_str());
        text += ".\n";
        break;
    default:
        hv_assert(!"Failed switch:.");
    }
    // The log ends every line itself.
    text.pop_back();
    // Passed as an argument and not as the format, so that percent signs inside a string value are
    // printed as they stand.
    game.log("%s", text.c_str());
}

// Strings and messages are given unchanged, and only integers go through the signed form. Other
// types get one fixed text, as there is no fallback to describe here.
std::string ValueData::toSignedString() const
{
    switch (mTypeID) {
    case kIntegerTypeID:
        return formatSignedNumber(mValue.integer);
    case kStringTypeID:
        return mValue.string;
    case kMessageTypeID:
        return mValue.message->getText();
    default:
        return "(value unhandled type: unknown type)";
    }
}

// The value must be a boolean, as the getter asserts. The bare word is given without the wrapping
// that describe adds.
std::string ValueData::getBooleanText() const
{
    return getValueAsBoolean() ? "true" : "false";
}

// The value must be an integer list, as the getter asserts; containsInteger is the form for a
// value whose type is not known.
bool ValueData::integerListContains(int32_t value) const
{
    return valueListHolds(getValueAsIntegerList(), value);
}

BinaryStream& ValueData::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    // The tag comes before the payload because the reader must know the type before it can create
    // a payload to read into. Tag, flag and payload must keep the order in which
    // reconstructComponentFromData reads them.
    stream.writeInt(mTypeID);
    stream.writeFlag(mOwningReference);
    switch (mTypeID) {
    case kBooleanTypeID:
        stream.writeFlag(mValue.boolean);
        break;
    case kIntegerTypeID:
        stream.writeInt(mValue.integer);
        break;
    case kStringTypeID:
        stream.writeString(mValue.string);
        break;
    case kExpressionTreeTypeID:
        writeOwnedPointer(stream, mValue.tree.get());
        break;
    case kIntegerListTypeID:
        ContainerWriter<IntegerList>(stream).write(mValue.integerList);
        break;
    case kStringListTypeID:
        ContainerWriter<StringList>(stream).write(*mValue.stringList);
        break;
    case kValueDataListTypeID:
        ContainerWriter<ValueDataList>(stream).write(*mValue.valueList);
        break;
    case kPropertySetTypeID:
        writeOwnedPointer(stream, mValue.propertySet);
        break;
    case kMessageTypeID:
        writeOwnedPointer(stream, mValue.message);
        break;
    case kIntIntMapTypeID:
        ContainerWriter<IntIntMap>(stream).write(*mValue.intIntMap);
        break;
    case kIntValueMapTypeID:
        ContainerWriter<IntValueMap>(stream).write(*mValue.intValueMap);
        break;
    default:
        hv_assert(!"Unhandled type in ValueData::convertComponentToData()");
    }
    return endWriting(stream);
}

// A value read from an archive always owns its tree. A property set or
// message stored as absent is read as an empty one, so that a value of those
// tags always has its payload.
bool ValueData::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    readHeader(stream, version);
    int32_t typeID = 0;
    // Nothing has been changed up to here, so a value whose tag cannot be read keeps its old
    // contents.
    if (!stream.readInt(typeID))
        return endReading(stream);
    // These steps stand in for setType, which would keep the old contents if the stored type
    // equals the current one. Reading always starts from a new payload this way.
    freePayload();
    mTypeID = typeID;
    createPayload();
    bool storedOwning = true;
    // The flag must be read although its value is not used, or the payload would be read from the
    // wrong place in the stream.
    stream.readFlag(storedOwning);
    mOwningReference = true;

    switch (mTypeID) {
    case kBooleanTypeID:
        stream.readFlag(mValue.boolean);
        break;
    case kIntegerTypeID:
        stream.readInt(mValue.integer);
        break;
    case kStringTypeID:
        stream.readString(mValue.string);
        break;
    case kExpressionTreeTypeID: {
        std::unique_ptr<ExpressionTreeNode> tree;
        readOwnedPointer(stream, tree);
        // The shared pointer takes over the ownership from the unique one, and later copies of
        // this value can then share the tree.
        mValue.tree = std::move(tree);
        break;
    }
    case kIntegerListTypeID:
        ContainerReader<IntegerList>(stream).read(mValue.integerList);
        break;
    case kStringListTypeID:
        ContainerReader<StringList>(stream).read(*mValue.stringList);
        break;
    case kValueDataListTypeID:
        ContainerReader<ValueDataList>(stream).read(*mValue.valueList);
        break;
    case kPropertySetTypeID: {
        std::unique_ptr<PropertySet> propertySet;
        readOwnedPointer(stream, propertySet);
        // createPayload has already allocated an empty set, which must be deleted before its
        // pointer is overwritten or it would leak.
        delete mValue.propertySet;
        mValue.propertySet = propertySet ? propertySet.release() : new PropertySet;
        break;
    }
    case kMessageTypeID: {
        std::unique_ptr<Message> message;
        readOwnedPointer(stream, message);
        // The same exchange as for the property set: the message from createPayload goes, and the
        // pointer is never left null, which getValueAsMessage and describe depend on.
        delete mValue.message;
        mValue.message = message ? message.release() : new Message;
        break;
    }
    case kIntIntMapTypeID:
        ContainerReader<IntIntMap>(stream).read(*mValue.intIntMap);
        break;
    case kIntValueMapTypeID:
        ContainerReader<IntValueMap>(stream).read(*mValue.intValueMap);
        break;
    default:
        hv_assert(!"Unhandled type in ValueData::reconstructComponentFromData()");
    }
    return endReading(stream);
}
