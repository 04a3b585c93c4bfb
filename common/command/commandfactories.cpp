/*
 * Pairs the class id of each generic command with a function that creates an empty object of it,
 * and hands the pairs to the component factory. The template derives both halves of a pair from
 * the command type alone, the table collects the pairs once, and registration walks the table in
 * order. A reader can then turn a stored class id into an object of the right class and let that
 * object read its own fields. A new command class needs its include and its line in the table; no
 * other code here changes.
 */
#include "common/command/commandfactories.h"

#include "common/command/commandobject.h"
#include "common/command/commandobject_addattrmodfilter.h"
#include "common/command/commandobject_addgametext.h"
#include "common/command/commandobject_addkeyword.h"
#include "common/command/commandobject_addsuppresseffect.h"
#include "common/command/commandobject_addtoken.h"
#include "common/command/commandobject_alternatemultiaction.h"
#include "common/command/commandobject_attach.h"
#include "common/command/commandobject_cancelcommand.h"
#include "common/command/commandobject_chainedaction.h"
#include "common/command/commandobject_clone.h"
#include "common/command/commandobject_customchoicedialog.h"
#include "common/command/commandobject_discard.h"
#include "common/command/commandobject_discardpile.h"
#include "common/command/commandobject_drawcard.h"
#include "common/command/commandobject_dummyevent.h"
#include "common/command/commandobject_emittextmessage.h"
#include "common/command/commandobject_gameproperties.h"
#include "common/command/commandobject_gettarget.h"
#include "common/command/commandobject_installaction.h"
#include "common/command/commandobject_installactionfilter.h"
#include "common/command/commandobject_installactionmap.h"
#include "common/command/commandobject_introducecard.h"
#include "common/command/commandobject_kill.h"
#include "common/command/commandobject_modifyproperty.h"
#include "common/command/commandobject_move.h"
#include "common/command/commandobject_multiaction.h"
#include "common/command/commandobject_multiplayer.h"
#include "common/command/commandobject_pause.h"
#include "common/command/commandobject_picklist.h"
#include "common/command/commandobject_playcard.h"
#include "common/command/commandobject_prevent.h"
#include "common/command/commandobject_pushphase.h"
#include "common/command/commandobject_readycard.h"
#include "common/command/commandobject_removeattrmodfilter.h"
#include "common/command/commandobject_removeinheritedgametext.h"
#include "common/command/commandobject_removekeyword.h"
#include "common/command/commandobject_removeproperty.h"
#include "common/command/commandobject_removesuppresseffect.h"
#include "common/command/commandobject_removetoken.h"
#include "common/command/commandobject_reshuffle.h"
#include "common/command/commandobject_reveal.h"
#include "common/command/commandobject_sendcardintroductions.h"
#include "common/command/commandobject_setproperty.h"
#include "common/command/commandobject_shuffle.h"
#include "common/command/commandobject_suppressgametext.h"
#include "common/command/commandobject_uninstallactionmap.h"
#include "common/command/commandobject_unreadycard.h"

namespace {

// Command must have a default constructor and a kClassID. The id is looked up as a static member,
// so CommandObject gives 178 and CommandObject_AddAttrModFilter gives 219. A class derived from
// CommandObject that declares no kClassID of its own still compiles here, but it inherits 178 and
// enters the table under the base class's id.
template <class Command>
CommandObjectClass commandObjectClass()
{
    // The lambda captures nothing, so the pair depends on no object and can be copied freely. The
    // cast makes each factory return the common base pointer, whatever the command. The new object
    // belongs to whoever calls the factory.
    return {Command::kClassID, [] { return static_cast<PersistentComponent*>(new Command); }};
}

} // namespace

// One line per class, in the order of the class names.
const std::vector<CommandObjectClass>& commandObjectClasses()
{
    // The static is built on the first call and kept until the program ends, so registration does
    // not depend on the order in which globals of different source files are initialised, and
    // later calls return the same vector. Simultaneous first calls still build it only once.
    static const std::vector<CommandObjectClass> classes = {
        commandObjectClass<CommandObject>(),
        commandObjectClass<CommandObject_AddAttrModFilter>(),
        commandObjectClass<CommandObject_AddGameText>(),
        commandObjectClass<CommandObject_AddKeyword>(),
        commandObjectClass<CommandObject_AddSuppressEffect>(),
        commandObjectClass<CommandObject_AddToken>(),
        commandObjectClass<CommandObject_AlternateMultiAction>(),
        commandObjectClass<CommandObject_Attach>(),
        commandObjectClass<CommandObject_CancelCommand>(),
        commandObjectClass<CommandObject_ChainedAction>(),
        commandObjectClass<CommandObject_Clone>(),
        commandObjectClass<CommandObject_CustomChoiceDialog>(),
        commandObjectClass<CommandObject_Discard>(),
        commandObjectClass<CommandObject_DiscardPile>(),
        commandObjectClass<CommandObject_DrawCard>(),
        commandObjectClass<CommandObject_DummyEvent>(),
        commandObjectClass<CommandObject_EmitTextMessage>(),
        commandObjectClass<CommandObject_GameProperties>(),
        commandObjectClass<CommandObject_GetTarget>(),
        commandObjectClass<CommandObject_InstallAction>(),
        commandObjectClass<CommandObject_InstallActionFilter>(),
        commandObjectClass<CommandObject_InstallActionMap>(),
        commandObjectClass<CommandObject_IntroduceCard>(),
        commandObjectClass<CommandObject_Kill>(),
        commandObjectClass<CommandObject_ModifyProperty>(),
        commandObjectClass<CommandObject_Move>(),
        commandObjectClass<CommandObject_MultiAction>(),
        commandObjectClass<CommandObject_MultiPlayer>(),
        commandObjectClass<CommandObject_Pause>(),
        commandObjectClass<CommandObject_PickList>(),
        commandObjectClass<CommandObject_PlayCard>(),
        commandObjectClass<CommandObject_Prevent>(),
        commandObjectClass<CommandObject_PushPhase>(),
        commandObjectClass<CommandObject_ReadyCard>(),
        commandObjectClass<CommandObject_RemoveAttrModFilter>(),
        commandObjectClass<CommandObject_RemoveInheritedGameText>(),
        commandObjectClass<CommandObject_RemoveKeyword>(),
        commandObjectClass<CommandObject_RemoveProperty>(),
        commandObjectClass<CommandObject_RemoveSuppressEffect>(),
        commandObjectClass<CommandObject_RemoveToken>(),
        commandObjectClass<CommandObject_Reshuffle>(),
        commandObjectClass<CommandObject_Reveal>(),
        commandObjectClass<CommandObject_SendCardIntroductions>(),
        commandObjectClass<CommandObject_SetProperty>(),
        commandObjectClass<CommandObject_Shuffle>(),
        commandObjectClass<CommandObject_SuppressGameText>(),
        commandObjectClass<CommandObject_UnInstallActionMap>(),
        commandObjectClass<CommandObject_UnreadyCard>(),
    };
    return classes;
}

void registerAllCommandObjects()
{
    // Binds the id and factory of each pair by reference, without copying the table. The walk
    // creates no command: a factory runs only when it is called, for example when an object of
    // class 219 is needed.
    for (const auto& [classID, factory] : commandObjectClasses())
        ComponentFactory::instance().registerClass(classID, factory);
}
