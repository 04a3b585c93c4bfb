/*
 * Holds the one login service, made on first request and forgotten once it is deleted.
 */
#include "common/networking/loginservice.h"

LoginService* LoginService::sInstance = nullptr;

LoginService* LoginService::instance()
{
    if (!sInstance)
        sInstance = new LoginService;
    return sInstance;
}

LoginService::~LoginService()
{
    if (sInstance == this)
        sInstance = nullptr;
}
