/*
 * Collects the cards of a pile and runs the LHS once for each, with the environment switched to
 * that card. evaluate saves and restores the target around the whole loop, while runBodyFor does
 * the same for the selected player around a single run. The archive holds two codes before the
 * base expression's block, so reader and writer must change together.
 */
#include "common/node/eachexpression.h"

#include "common/all/binarystream.h"
#include "common/all/valuedata.h"
#include "common/game/card.h"
#include "common/game/game.h"
#include "common/node/loopbudget.h"
#include "common/rules/environmentkey.h"
#include "common/rules/evaluationenvironment.h"

bool EachExpression::evaluate(ValueData& result, EvaluationEnvironment* environment)
{
    environment->traceBegin("(Each");
    CardList cards;
    // Gathered into a local list before the first run, so a body that moves cards does not change
    // which ones are visited.
    collectMatchingCards(cards, environment);
    PlayElement* savedTarget = environment->getTarget();
    LoopBudget budget;
    for (Card* card : cards) {
        budget.spendRun();
        runBodyFor(card, result, environment);
    }
    environment->setTarget(savedTarget);
    // True even for an empty pile or failing bodies.
    return closeLevel(environment, true);
}

void EachExpression::runBodyFor(Card* card, ValueData& result, EvaluationEnvironment* environment)
{
    ValueData savedPlayer;
    // Remembers whether the key existed at all, since an absent key has to be removed again
    // afterwards, not set to an empty value.
    const bool hadPlayer = environment->getValue(kSelectedPlayerKey, savedPlayer);
    environment->trace("Evaluating Expression tree for card %d", card->getElementID());
    environment->setTarget(card);
    environment->getGame()->setGameOption("target1", card->getElementID());
    if (card->isPlayerCard()) {
        environment->trace("Card is player card, setting as selectedPlayer.");
        environment->setInt(kSelectedPlayerKey, card->getPlayerID());
    }
    // The outcome is ignored, so a failing body does not stop the remaining cards.
    evaluateLHS(result, environment);
    if (hadPlayer)
        environment->setValue(kSelectedPlayerKey, &savedPlayer);
    else
        environment->removeKey(kSelectedPlayerKey);
}

void EachExpression::getOtherCardList(CardList& cards, EvaluationEnvironment* environment)
{
    if (PlayElement* target = environment->getGame()->getNodeTarget(mPlayArea, environment))
        target->collectAllCards(cards);
}

BinaryStream& EachExpression::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    stream.writeInt(mCardListTarget);
    stream.writeInt(mPlayArea);
    Expression::convertComponentToData(stream);
    return endWriting(stream);
}

bool EachExpression::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    if (!readHeader(stream, version) || !stream.readInt(mCardListTarget) || !stream.readInt(mPlayArea))
        return false;
    if (!Expression::reconstructComponentFromData(stream))
        return false;
    return endReading(stream);
}
