/*
 * Cuts the link between a helper and its data source on destruction or request, and supplies a
 * plain card representation and three fallbacks that stop the program.
 */
#include "common/kernel/hvdatasourcehelper.h"

#include "common/kernel/hvcardrep.h"
#include "common/kernel/hvdatasource.h"

HVDataSourceHelper::HVDataSourceHelper() : QObject(nullptr) {}

HVDataSourceHelper::~HVDataSourceHelper()
{
    // By now the subclass part is already destroyed, so forgetHelper receives a bare base object.
    if (mDataSource)
        mDataSource->forgetHelper(this);
    mDataSource = nullptr;
}

void HVDataSourceHelper::forgetDataSource(QObject* dataSource)
{
    if (mDataSource == dataSource)
        mDataSource = nullptr;
}

HVCardRep* HVDataSourceHelper::createCardRep(int elementId)
{
    return new HVCardRep(elementId);
}

HVCardRep* HVDataSourceHelper::makeCardRep(int elementId, int dataId)
{
    // qFatal does not return, so no value follows.
    qFatal("Subclasses must implement makeCardRep on their own!");
}

int HVDataSourceHelper::getArchetypeIDForDataID(int dataId)
{
    qFatal("Subclasses must implement getArchetypeIDForDataID on their own!");
}

QSize HVDataSourceHelper::getCardSize(HVCardRep* rep)
{
    qFatal("Subclasses must implement getCardSize on their own!");
}

#include "moc_hvdatasourcehelper.cpp"
