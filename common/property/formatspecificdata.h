#pragma once

#include "common/all/hasproperties.h"
#include "common/all/persistentcomponent.h"
#include "common/all/valuedata.h"
#include "common/property/action.h"
#include "common/property/inheritslists.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class Archetype;

// The part of a card definition that can differ between play formats: its own
// property set, the card's actions and play actions (as action ids in
// properties 567 and 566), the archetypes whose abilities the card inherits
// per kind, integer parameters for the computer opponent, and a parent
// archetype (property 569) from which any property it lacks is taken.
class FormatSpecificData : public PersistentComponent, public HasProperties
{
public:
    static constexpr int32_t kClassID = 19;
    static constexpr int32_t kPlayActionsKey = 566;
    static constexpr int32_t kActionsKey = 567;
    static constexpr int32_t kParentKey = 569;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "FormatSpecificData"; }

    // Appends the ids of the actions, then those of the play actions.
    virtual void getAllActionIDs(std::vector<int32_t>& actionIDs) const;
    // Keeps the actions and play actions that the orderings name, in their
    // order (see restrictActions in the source).
    virtual void restrictActions();

    // The own set first; else the parent's sort value.
    bool getProperty(int32_t key, ValueData& value) const override;
    // The own set first; else the parent's format-specific data.
    bool getPropertyPointer(int32_t key, ValueData*& value) const override;
    bool hasProperty(int32_t key) const override;

    // The parent becomes the archetype store's archetype of property 569, or
    // none. Run at the end of every read.
    void resolveParent();
    Archetype* getParent() const { return mParent; }

    // The actions of the action store for the ids of properties 567 and 566,
    // in property order; ids without an action are skipped.
    ActionList getActions() const;
    ActionList getPlayActions() const;
    void getActionIDs(std::vector<int32_t>& actionIDs) const;
    // Appends the action's id to property 567 (566), first giving an action
    // without an id the next action id.
    void addAction(Action* action);
    void addPlayAction(Action* action);

    // The archetype ids of the kind, created empty when missing.
    std::vector<int32_t>& getInherits(int32_t kind);
    void addInherit(int32_t kind, int32_t archetypeID);

    bool hasAIParameter(int32_t number) const { return mAIParameters.count(number) != 0; }
    // 0 when absent.
    int32_t getAIParameter(int32_t number) const;
    // A number already present keeps its old value.
    void setAIParameter(int32_t number, int32_t value);

    void setActionOrder(int32_t value, int32_t position) { orderings().actions[position] = value; }
    void setPlayActionOrder(int32_t value, int32_t position) { orderings().playActions[position] = value; }

private:
    // The own (or inherited) property as an integer list; empty when absent.
    IntegerList integerListProperty(int32_t key) const;
    void setIntegerListProperty(int32_t key, const IntegerList& values);
    ActionList actionsOf(int32_t key) const;
    void appendActionID(int32_t key, Action* action);
    // Appends to the kept ids, for each entry of the ordering, the first id of
    // the candidates whose action exists and has the entry's value as its id.
    static void keepOrdered(const std::map<int32_t, int32_t>& ordering, const IntegerList& candidates,
                            IntegerList& kept);

    InheritsMap mInheritsMap;
    std::map<int32_t, int32_t> mAIParameters;
    // The action ids that restrictActions keeps, by position; few
    // definitions set any, so they are made with the first one set.
    struct ActionOrderings
    {
        std::map<int32_t, int32_t> actions;
        std::map<int32_t, int32_t> playActions;
    };
    ActionOrderings& orderings();
    std::unique_ptr<ActionOrderings> mActionOrderings;
    Archetype* mParent = nullptr;
};
