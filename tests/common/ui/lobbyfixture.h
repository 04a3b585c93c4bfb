/*
 * Builds a lobby world in memory for screen tests and reads back what the user would see or send.
 * Set-up registers accounts and lobbies before the window starts; a test then shows a screen, acts
 * on it, and inspects the open dialogs or the recorded commands. The fixture owns the lobbies and
 * hands the service plain pointers, so tear-down removes the current screen before freeing them.
 */
#pragma once

#include "common/account/account.h"
#include "common/account/accountregistry.h"
#include "common/kernel/hvsettings.h"
#include "common/lobby/lobby.h"
#include "common/lobby/match.h"
#include "common/networking/lobbyservice.h"
#include "common/ui/hvgenericdialog.h"
#include "common/ui/hvlobbyscreen.h"
#include "common/widgets/hvlabel.h"
#include "testsupport/values.h"
#include "dialogfixture.h"
#include "uifixture.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// The lobby screens' world: the user (account 5) current and logged in, the
// casual lobby 2 with two matches of Ann (8), 30 open to observers and 31
// started, and Bob (9) and "<Zed>" (7) known; the commands sent are kept.
class LobbyScreenTest : public UiTest
{
protected:
    static constexpr int kUser = 5;
    static constexpr int kAnn = 8;
    static constexpr int kBob = 9;
    static constexpr int kZed = 7;
    static constexpr int kOpenMatch = 30;
    static constexpr int kStartedMatch = 31;

    void SetUp() override
    {
        UiTest::SetUp();
        HVSettings::setAccountID(kUser);
        ClientApplication::instance()->setCurrentAccount(kUser);
        // The first entry spells out std::pair because the list's element type is deduced from it;
        // the bare braces after it then convert to that type.
        for (const auto& [id, name] : {std::pair{kAnn, "Ann"}, {kBob, "Bob"}, {kZed, "<Zed>"}})
            AccountRegistry::instance()->findOrCreate(id)->setName(name);
        addLobby(HVLobbyScreen::kCasualLobby, Lobby::kGeneralRoomType);
        addMatch(kOpenMatch, {Lobby::kObserversOption})->addMember(kAnn, kPlayerRole);
        // The pointer is kept because this match needs two changes after it is added; match 30
        // only gets its member and stays unstarted.
        Match* started = addMatch(kStartedMatch, {Lobby::kObserversOption});
        started->addMember(kAnn, kPlayerRole);
        started->setStarted(true);
        mWindow->resize(1024, 768);
        mWindow->start();
        mWindow->show();
    }

    void TearDown() override
    {
        // Swapping in a plain screen and flushing deletions retires the test's screen while the
        // lobbies it may refer to still exist. Clearing mLobbies first would leave it with
        // dangling pointers.
        mWindow->replaceScreen(new TestScreen(mWindow->log, 1, 0, mWindow.get(), "screen"));
        flushDeletes();
        mLobbies.clear();
        UiTest::TearDown();
    }

    Lobby* addLobby(int group, int type)
    {
        auto lobby = std::make_unique<Lobby>();
        lobby->setGroupID(group);
        lobby->setLobbyType(type);
        LobbyService::instance()->addLobby(lobby.get());
        mLobbies.push_back(std::move(lobby));
        return mLobbies.back().get();
    }

    // A match of the casual lobby with the options (none when empty).
    Match* addMatch(int group, const IntegerList& options)
    {
        // The group argument is the match's own id; the containing group is fixed to the casual
        // lobby, whichever lobby a test shows.
        auto match = std::make_unique<Match>();
        match->setGroupID(group);
        match->setLobbyType(Lobby::kMatchType);
        match->setContainingGroupID(HVLobbyScreen::kCasualLobby);
        // With no options the property is left unset rather than stored as an empty list.
        if (!options.empty())
            match->setProperty(1, Lobby::kOptionsKey, integerListValue(options));
        LobbyService::instance()->addLobby(match.get());
        // The pointer is taken before the move, which leaves match null.
        Match* added = match.get();
        mLobbies.push_back(std::move(match));
        return added;
    }

    // The lobby screen of the id, built and current.
    HVLobbyScreen* showLobby(int lobbyId)
    {
        auto* screen = new HVLobbyScreen(mWindow.get(), "lobbyScreen", lobbyId);
        mWindow->replaceScreen(screen);
        // Flushing deletions and then running pending events lets the screen change settle before
        // the test looks at the result.
        flushDeletes();
        QApplication::processEvents();
        return screen;
    }

    // The texts of the messages the open dialogs show.
    static QStringList shownMessages()
    {
        QStringList texts;
        // Dialogs are found as top-level widgets, in no promised order, and hidden ones are
        // skipped.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<HVGenericDialog*>(widget); dialog && dialog->isVisible())
                for (HVLabel* label : dialog->findChildren<HVLabel*>("messageLabel"))
                    texts.append(label->text());
        return texts;
    }

    // Keeps the commands whose dynamic type is Command or derives from it, in recorded order. The
    // pointers are borrowed from mSent and last only as long as its entries.
    template <class Command>
    std::vector<const Command*> sent() const
    {
        std::vector<const Command*> commands;
        for (const auto& command : mSent)
            if (auto* typed = dynamic_cast<const Command*>(command.get()))
                commands.push_back(typed);
        return commands;
    }

    // Growing the vector moves the owning pointers, not the objects, so pointers returned by
    // addLobby and addMatch stay valid until tear-down clears it.
    std::vector<std::unique_ptr<Lobby>> mLobbies;
};
