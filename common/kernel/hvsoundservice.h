#pragma once

#include <QObject>
#include <QString>

#include <AL/al.h>
#include <AL/alc.h>

#include <map>
#include <set>

struct ODBHandle;

// Plays the client's sound effects through OpenAL. Sounds are PCM waves of
// the sound store "odbs/sounds", found by name; a table maps each sound id to
// its name and, once loaded, to one of a fixed set of buffers. Ordinary sounds
// play on a small pool of sources, the first idle one taken; a one-off sound
// (such as the opening theme) has a buffer and source of its own and is
// unloaded once it ends. A service whose start failed (no device, no
// sources, missing sounds) stays silent for the whole run.
class HVSoundService : public QObject
{
    Q_OBJECT

public:
    // The platform's sound ids.
    enum eSoundID {
        kNoSound = 0,
        kPageFlip = 1,
        kCardPickup = 2,
        kCardDrop = 3,
        kShuffle = 4,
        kButtonClick = 5,
        kScreenChange = 6,
        kSingleToken = 7,
        kMultipleToken = 8,
        kWaiting = 9,
        kLaunch = 10,
        kReconcile = 11,
    };

    static constexpr int kBufferCount = 30;
    static constexpr int kMaxSources = 16;

    // One entry of the sound table: the buffer that holds the sound (-1 while
    // it is not loaded) and its name in the sound store (empty for an id
    // without a sound).
    struct SoundEntry {
        int bufferIndex = -1;
        QString fileName;
    };

    // Created and initialised on first use.
    static HVSoundService* instance();
    static void deleteInstance();

    ~HVSoundService() override;

    // Fills the table, opens the sound store and starts OpenAL.
    virtual void initialize();
    // Loads the sounds that stay loaded for the whole run; false when one of
    // them cannot be loaded.
    virtual bool preloadSounds();
    virtual void fillSoundTable();

    const std::map<int, SoundEntry>& soundTable() const { return mSoundTable; }

    // The buffer index of the sound, loading it when needed: -1 for an id not
    // in the table or when no buffer can be had, -2 for an id without a sound.
    // A sound whose load fails keeps the buffer it was given, empty.
    int getIndex(int soundID);
    // The sound names asked for that the sound store did not hold.
    const std::set<QString>& missingSounds() const { return mMissingSounds; }
    bool loadSound(const QString& soundFileName, ALuint buffer);
    // True, after a warning, when OpenAL reported an error.
    bool checkError(const char* label);

    bool isOpenALUp() const { return mOpenALUp; }
    int getSourceCount() const { return mSourceCount; }
    ALuint getSource(int index) const { return mSources[index]; }
    ALuint getBuffer(int index) const { return mBuffers[index]; }
    ALuint getOneOffSource() const { return mOneOffSource; }
    ALuint getOneOffBuffer() const { return mOneOffBuffer; }

public slots:
    void playSound(int soundID);
    // A one-off sound plays on the source of its own, stopping the one-off
    // that plays there.
    virtual void playSound(int soundID, bool oneOff);
    // The system beep when sound is on; answers whether it is.
    virtual bool beep();
    // 0 to 10; 10 is full volume.
    void setMasterVolume(int volume);
    void setMasterVolume(float gain);
    // Unloads the one-off sound once it has ended; until then checks again
    // every 250 ms.
    void checkForOneOffTermination();

protected:
    HVSoundService() = default;
    static HVSoundService* existingInstance() { return sInstance; }
    static void adoptInstance(HVSoundService* service);

    std::map<int, SoundEntry> mSoundTable;

private:
    static constexpr int kOneOffCheckMilliseconds = 250;
    // Buffers below this one keep their sounds for the whole run.
    static constexpr int kFirstRecycledBuffer = 10;

    bool isSoundOn() const;
    bool startOpenAL();
    bool setUpListener();
    void createSources();
    int chooseSource();
    bool isPlaying(ALuint source);
    // A buffer from index 10 upward that no source holds, loaded anew with
    // the sound; -1 when there is none or it cannot be made.
    int recycleBuffer(SoundEntry& entry);
    void playOneOff(int soundID);
    void shutDown();

    bool mOpenALUp = false;
    ALuint mBuffers[kBufferCount] = {};
    ALuint mSources[kMaxSources] = {};
    ALuint mOneOffBuffer = 0;
    ALuint mOneOffSource = 0;
    int mSourceCount = 0;
    int mBufferCount = 0;
    int mNextFreeBuffer = 0;
    ODBHandle* mSoundStore = nullptr;
    // The sound names the store was asked for and did not hold; each failed
    // find is logged all the same.
    std::set<QString> mMissingSounds;
    ALCdevice* mDevice = nullptr;
    ALCcontext* mContext = nullptr;

    static HVSoundService* sInstance;
};
