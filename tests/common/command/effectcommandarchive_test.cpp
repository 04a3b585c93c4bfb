/*
 * Pins the archive format of the commands that install or remove actions, filters, game text and
 * suppressed effects. A table gives, per class id, a way to build the command, its header and its
 * closing bytes. One test builds each command, compares both ends of its archive, reads it into a
 * fresh object and archives that again. The written command stays in place meanwhile, because
 * stored ids are looked up in the game during the read. A second test breaks such ids and expects
 * the read to fail.
 */
#include "commandfixture.h"

#include "common/command/commandfactories.h"
#include "common/command/commandobject_addattrmodfilter.h"
#include "common/command/commandobject_addgametext.h"
#include "common/command/commandobject_addsuppresseffect.h"
#include "common/command/commandobject_installaction.h"
#include "common/command/commandobject_installactionfilter.h"
#include "common/command/commandobject_installactionmap.h"
#include "common/command/commandobject_removeattrmodfilter.h"
#include "common/command/commandobject_removeinheritedgametext.h"
#include "common/command/commandobject_removesuppresseffect.h"
#include "common/command/commandobject_suppressgametext.h"
#include "common/command/commandobject_uninstallactionmap.h"
#include "common/game/validactionfilter.h"

#include <functional>
#include <map>

namespace {

using EffectBytes = std::vector<uint8_t>;

EffectBytes joined(EffectBytes first, const EffectBytes& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// Element ids are known only at run time, so their expected bytes go through the stream's own
// encoding. The length varies with the value: 5 takes one byte, while 31 becomes 0x2F, 0x01.
EffectBytes compactBytes(int32_t value)
{
    BinaryStream stream;
    stream.writeInt(value);
    return bytesOf(stream);
}

// Value headers (class 22, version 4), tag 2 and owning flag; the integer
// follows.
const EffectBytes kStoredInteger{0x26, 0x01, 0x04, 0x02, 0x01};

// A command as a rule builds it, the header that opens each of its three
// levels, and the bytes its own fields end the archive with.
struct EffectForm {
    std::function<CommandObject*(EvaluationEnvironment*, Action*, const ValueData& tree)> build;
    // Class id, then version. A larger id takes two bytes: 369 is 0x21, 0x17, where the low four
    // bits of the first give 1 and the second counts sixteens, 1 + 23 * 16.
    EffectBytes header;
    // A function and not fixed bytes, since some fields are ids that can be read only from the
    // built command.
    std::function<EffectBytes(CommandObject&)> fields;
};

EffectBytes noFields(CommandObject&)
{
    return {};
}

// Built once and shared by later calls. The builders receive the environment, action and tree when
// they are called, so the table keeps no pointer into a test's fixture. A second entry with the
// same class id would be dropped silently by the map.
const std::map<int32_t, EffectForm>& effectForms()
{
    static const std::map<int32_t, EffectForm> forms = {
        // Action 77.
        {369, {[](auto* e, auto*, const auto&) { return new CommandObject_InstallAction(77, e); },
               {0x21, 0x17, 0x02}, [](CommandObject&) { return EffectBytes{0x2D, 0x04}; }}},
        // Value 5, event 3, phase 4, then the action and card ids.
        {202, {[](auto* e, auto* a, const auto&) {
                   return new CommandObject_InstallActionMap(true, 3, 4, a, integerValue(5), e);
               },
               {0x2A, 0x0C, 0x02},
               [](CommandObject& c) {
                   // The reference cast throws for an object of another class, so an entry with a
                   // mismatched builder cannot pass.
                   auto& map = dynamic_cast<CommandObject_InstallActionMap&>(c);
                   return joined(joined(kStoredInteger, {0x05, 0x03, 0x04}),
                                 joined(compactBytes(map.getAction()->getActionID()),
                                        compactBytes(map.getOriginCard()->getElementID())));
               }}},
        {203, {[](auto* e, auto* a, const auto&) { return new CommandObject_UnInstallActionMap(a, e); },
               {0x2B, 0x0C, 0x02},
               [](CommandObject& c) {
                   auto& map = dynamic_cast<CommandObject_UnInstallActionMap&>(c);
                   return joined(compactBytes(map.getAction()->getActionID()),
                                 compactBytes(map.getOriginCard()->getElementID()));
               }}},
        // The filter's id, then the tree as an owned pointer.
        {212, {[](auto* e, auto*, const auto& tree) {
                   return new CommandObject_InstallActionFilter(tree, e);
               },
               {0x24, 0x0D, 0x03},
               [](CommandObject& c) {
                   auto& install = dynamic_cast<CommandObject_InstallActionFilter&>(c);
                   // The tree writes itself to a stream of its own, which gives the expected bytes
                   // without spelling out the tree's format here.
                   BinaryStream tree;
                   install.getExpressionTree()->convertComponentToData(tree);
                   return joined(joined(compactBytes(install.getFilter()->getElementID()), {0x00}), bytesOf(tree));
               }}},
        // Value 5 and property key 31.
        {219, {[](auto* e, auto*, const auto&) { return new CommandObject_AddAttrModFilter(31, integerValue(5), e); },
               {0x2B, 0x0D, 0x02}, [](CommandObject&) { return joined(kStoredInteger, {0x05, 0x2F, 0x01}); }}},
        {220, {[](auto* e, auto*, const auto&) { return new CommandObject_RemoveAttrModFilter(e); },
               {0x2C, 0x0D, 0x02}, noFields}},
        {225, {[](auto* e, auto*, const auto&) { return new CommandObject_AddGameText(e); }, {0x21, 0x0E, 0x02},
               noFields}},
        {226, {[](auto* e, auto*, const auto&) { return new CommandObject_RemoveInheritedGameText(e); },
               {0x22, 0x0E, 0x02}, noFields}},
        {327, {[](auto* e, auto*, const auto&) { return new CommandObject_SuppressGameText(e); },
               {0x27, 0x14, 0x02}, noFields}},
        // Suppress effect 4.
        {217, {[](auto* e, auto*, const auto&) {
                   return new CommandObject_AddSuppressEffect(true, integerValue(4), e);
               },
               {0x29, 0x0D, 0x02}, [](CommandObject&) { return joined(kStoredInteger, {0x04}); }}},
        {218, {[](auto* e, auto*, const auto&) {
                   return new CommandObject_RemoveSuppressEffect(true, integerValue(4), e);
               },
               {0x2A, 0x0D, 0x02}, [](CommandObject&) { return joined(kStoredInteger, {0x04}); }}},
    };
    return forms;
}

class EffectCommandArchiveTest : public CommandTest
{
protected:
    // A fresh command of the class read from the bytes in this game.
    std::unique_ptr<CommandObject> readBack(int32_t classID, const CommandObject& written, const EffectBytes& bytes)
    {
        std::unique_ptr<PersistentComponent> created(ComponentFactory::instance().create(classID));
        std::unique_ptr<CommandObject> read(dynamic_cast<CommandObject*>(created.release()));
        EXPECT_NE(read, nullptr);
        // The game must be set before the read, because the action, card and filter ids in the
        // stream are resolved through it.
        read->setGame(&mGame);
        read->setGameID(written.getGameID());
        read->setElementID(written.getElementID());
        BinaryStream stream;
        load(stream, bytes);
        EXPECT_TRUE(read->reconstructComponentFromData(stream));
        // Leftover bytes would mean that reading takes fewer fields than writing stores.
        EXPECT_EQ(stream.remaining(), 0);
        return read;
    }
};

} // namespace

TEST_F(EffectCommandArchiveTest, EveryEffectCommandIsRegisteredAndReadsBackToTheSameBytes)
{
    // The filter command and its filter share the rule's tree.
    const auto tree = treeOf(integerValue(1));
    std::vector<int32_t> registered;
    for (const auto& [classID, factory] : commandObjectClasses())
        registered.push_back(classID);
    for (const auto& [classID, form] : effectForms()) {
        SCOPED_TRACE(classID);
        EXPECT_NE(std::find(registered.begin(), registered.end(), classID), registered.end());
        // Must not be undone before the read: undoing the filter command takes its filter out of
        // the game, and the stored filter id would no longer resolve.
        std::unique_ptr<CommandObject> written(form.build(&mEnvironment, mAction, *tree));
        const EffectBytes bytes = archiveBytes(*written);
        const EffectBytes headers = joined(joined(form.header, form.header), form.header);
        // This size check and the one for the fields keep the iterator ranges inside the archive.
        ASSERT_GE(bytes.size(), headers.size());
        EXPECT_EQ(EffectBytes(bytes.begin(), bytes.begin() + headers.size()), headers);
        const EffectBytes fields = form.fields(*written);
        ASSERT_GE(bytes.size(), fields.size());
        EXPECT_EQ(EffectBytes(bytes.end() - fields.size(), bytes.end()), fields);

        const std::unique_ptr<CommandObject> read = readBack(classID, *written, bytes);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->getClassID(), classID);
        // Covers the middle of the archive too, which the header and tail comparisons do not look
        // at.
        EXPECT_EQ(archiveBytes(*read), bytes);
        EXPECT_EQ(read->getCommandTypeName(), written->getCommandTypeName());
    }
}

TEST_F(EffectCommandArchiveTest, AStoredIdThatNoLongerResolvesFailsTheRead)
{
    const auto tree = treeOf(integerValue(1));
    CommandObject_InstallActionFilter filterCommand(*tree, &mEnvironment);
    // The order matters: archived while the filter is installed, the bytes keep an id that stops
    // resolving once the undo has removed the filter.
    const EffectBytes filterBytes = archiveBytes(filterCommand);
    ASSERT_TRUE(filterCommand.undoCommand());
    CommandObject_UnInstallActionMap mapCommand(mAction, &mEnvironment);
    const EffectBytes mapBytes = archiveBytes(mapCommand);
    // The card id now names the player's play area, which is no card.
    EffectBytes notACard = mapBytes;
    const EffectBytes cardID = compactBytes(mOrigin->getElementID());
    const EffectBytes areaID = compactBytes(kHolderCardID + 1);
    // The card id is the last field, so an area id of equal length can overwrite it without moving
    // any other byte.
    ASSERT_EQ(areaID.size(), cardID.size());
    std::copy(areaID.begin(), areaID.end(), notACard.end() - areaID.size());

    for (const auto& [classID, bytes] : {std::pair{212, filterBytes}, std::pair{203, notACard}}) {
        SCOPED_TRACE(classID);
        std::unique_ptr<PersistentComponent> created(ComponentFactory::instance().create(classID));
        auto* read = dynamic_cast<CommandObject*>(created.get());
        ASSERT_NE(read, nullptr);
        read->setGame(&mGame);
        BinaryStream stream;
        load(stream, bytes);
        // The read has to stop with an assertion, not merely return false, so nothing about the
        // object is checked afterwards.
        EXPECT_HV_ASSERT(read->reconstructComponentFromData(stream), "false");
    }
}
