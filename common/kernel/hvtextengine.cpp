#include "common/kernel/hvtextengine.h"

#include "common/all/datadirectory.h"
#include "common/db/odb.h"

#include <QtGlobal>

HVTextEngine* HVTextEngine::sInstance = nullptr;

HVTextEngine* HVTextEngine::instance()
{
    if (!sInstance)
        sInstance = new HVTextEngine;
    return sInstance;
}

void HVTextEngine::deleteInstance()
{
    delete sInstance;
    sInstance = nullptr;
}

HVTextEngine::~HVTextEngine()
{
    if (mFontODB)
        odb_close(mFontODB, false);
}

void HVTextEngine::initialize()
{
    if (mFontODB)
        return;
    mFontODB = odb_open(dataPath("odbs/fonts"));
    if (!mFontODB)
        qWarning("Failed to load font ODB");
}
