#pragma once

struct ODBHandle;

// Draws and measures the marked-up text of the whole client with its own
// fonts, kept in the font store "odbs/fonts". One instance, initialised once
// at start-up.
class HVTextEngine
{
public:
    static HVTextEngine* instance();
    // Closes the font store and deletes the engine.
    static void deleteInstance();

    HVTextEngine(const HVTextEngine&) = delete;
    HVTextEngine& operator=(const HVTextEngine&) = delete;
    ~HVTextEngine();

    // Opens the font store; warns when it cannot be opened.
    void initialize();
    bool hasFontStore() const { return mFontODB != nullptr; }

private:
    HVTextEngine() = default;

    ODBHandle* mFontODB = nullptr;

    static HVTextEngine* sInstance;
};
