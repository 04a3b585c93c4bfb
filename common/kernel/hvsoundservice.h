#pragma once

#include <QObject>
#include <QString>

#include <map>

// Plays the client's sound effects. Sounds are named recordings of the sound
// store; a table maps each sound id to its name. The service starts no sound
// output: every request is refused and it is silent.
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

    // One entry of the sound table.
    struct SoundEntry {
        int bufferIndex = -1;
        QString fileName;
    };

    // Created and initialised on first use.
    static HVSoundService* instance();
    static void deleteInstance();

    ~HVSoundService() override;

    // Fills the sound table.
    virtual void initialize();
    virtual void fillSoundTable();

    const std::map<int, SoundEntry>& soundTable() const { return mSoundTable; }

public slots:
    void playSound(int soundID);
    // A one-off sound plays on a source of its own.
    void playSound(int soundID, bool oneOff);

protected:
    HVSoundService() = default;
    static HVSoundService* existingInstance() { return sInstance; }
    static void adoptInstance(HVSoundService* service);

    std::map<int, SoundEntry> mSoundTable;

private:
    static HVSoundService* sInstance;
};
