/*
 * Plays short sounds from an object database through OpenAL. Start-up opens the store, device and
 * context, preloads buffers and creates sources; only when all of that succeeds does mOpenALUp let
 * playSound act. A normal play picks a source, turns the sound id into a buffer slot, loading or
 * recycling one if needed, and starts the source. One-off sounds have a source and buffer of their
 * own, which a timer empties afterwards. The sound table's bufferIndex ties each sound to its slot
 * in mBuffers and must change whenever a slot changes hands.
 */
#include "common/kernel/hvsoundservice.h"

#include "common/all/datadirectory.h"
#include "common/all/hverror.h"
#include "common/db/odb.h"
#include "common/kernel/hvsettings.h"
#include "common/kernel/hvwavereader.h"

#include <QApplication>
#include <QTimer>

#include <cstdlib>

HVSoundService* HVSoundService::sInstance = nullptr;

namespace {

// Indexed by sound id in fillSoundTable, so the order must follow the id constants; a shifted
// entry would make ids play each other's sounds.
const char* const kPlatformSoundNames[] = {
    "",         "page_flip",     "card_pickup",   "card_drop",      "shuffle", "button_click",
    "screen_change", "single_token", "multiple_token", "waiting", "launch",  "reconcile",
};

constexpr int kFullVolume = 10;

ALenum openALFormat(HVWaveReader::Format format)
{
    switch (format) {
    case HVWaveReader::Format::kMono8:
        return AL_FORMAT_MONO8;
    case HVWaveReader::Format::kMono16:
        return AL_FORMAT_MONO16;
    case HVWaveReader::Format::kStereo8:
        return AL_FORMAT_STEREO8;
    case HVWaveReader::Format::kStereo16:
        return AL_FORMAT_STEREO16;
    }
    return AL_FORMAT_MONO16;
}

} // namespace

HVSoundService* HVSoundService::instance()
{
    if (!sInstance)
        adoptInstance(new HVSoundService);
    return sInstance;
}

void HVSoundService::adoptInstance(HVSoundService* service)
{
    // The pointer is set before initialize runs, so a call to instance() during start-up finds
    // this service instead of creating a second. If start-up fails the service stays in place but
    // silent.
    sInstance = service;
    service->initialize();
}

void HVSoundService::deleteInstance()
{
    delete sInstance;
    sInstance = nullptr;
}

HVSoundService::~HVSoundService()
{
    shutDown();
    if (mSoundStore)
        odb_close(mSoundStore, false);
    mSoundTable.clear();
    if (sInstance == this)
        sInstance = nullptr;
}

void HVSoundService::initialize()
{
    fillSoundTable();
    // A store that fails to open is not tested here; loadSound treats it as holding nothing, so
    // preloadSounds fails and the service stays off.
    mSoundStore = odb_open(dataPath("odbs/sounds"));
    if (!startOpenAL() || !setUpListener())
        return;
    // The gain belongs to the current context's listener, so this must follow startOpenAL.
    setMasterVolume(HVSettings::instance()->readAccountNumEntry("/prefs/volume", kFullVolume));
    alGenBuffers(kBufferCount, mBuffers);
    if (checkError("alGenBuffers 1"))
        return;
    // Recorded only once the buffers exist, because shutDown deletes this many.
    mBufferCount = kBufferCount;
    if (!preloadSounds())
        return;
    alGenBuffers(1, &mOneOffBuffer);
    if (checkError("alGenBuffers OO")) {
        mOneOffBuffer = 0;
        return;
    }
    // The one-off source is claimed before createSources, which takes as many as it can get and
    // might leave none. A zero in either one-off member tells shutDown that there is nothing to
    // delete.
    alGenSources(1, &mOneOffSource);
    if (checkError("alGenSources OO")) {
        mOneOffSource = 0;
        return;
    }
    createSources();
}

void HVSoundService::fillSoundTable()
{
    mSoundTable[kNoSound] = SoundEntry{};
    // A platform sound's slot equals its id, so sound 3 lies in mBuffers[3].
    for (int id = kPageFlip; id <= kReconcile; ++id)
        mSoundTable[id] = SoundEntry{id, kPlatformSoundNames[id]};
}

bool HVSoundService::startOpenAL()
{
    mDevice = alcOpenDevice(nullptr);
    if (!mDevice) {
        qDebug("OpenAL failed to open device");
        return false;
    }
    mContext = alcCreateContext(mDevice, nullptr);
    if (!mContext) {
        qWarning("OpenAL failed to create context");
        return false;
    }
    if (!alcMakeContextCurrent(mContext)) {
        qWarning("OpenAL failed to make context current");
        return false;
    }
    // Reading the error state also clears it, so that the first checkError afterwards reports its
    // own call and not something left from start-up.
    alGetError();
    alcGetError(mDevice);
    return true;
}

bool HVSoundService::setUpListener()
{
    const ALfloat origin[] = {0.0f, 0.0f, 0.0f};
    // The first three numbers are the direction faced, along negative z, and the last three the
    // upward direction, along y.
    const ALfloat orientation[] = {0.0f, 0.0f, -1.0f, 0.0f, 1.0f, 0.0f};
    alListenerfv(AL_POSITION, origin);
    if (checkError("alListenerfv POSITION"))
        return false;
    alListenerfv(AL_VELOCITY, origin);
    if (checkError("alListenerfv VELOCITY"))
        return false;
    alListenerfv(AL_ORIENTATION, orientation);
    return !checkError("alListenerfv ORIENTATION");
}

// As many sources as the device gives, at most 16.
void HVSoundService::createSources()
{
    // alGenSources creates all the sources asked for or none, so each failure is retried with one
    // fewer. If 10 are available, the requests for 16 down to 11 fail and the one for 10 ends the
    // loop.
    for (int count = kMaxSources; count >= 1 && mSourceCount == 0; --count) {
        alGenSources(count, mSources);
        if (alGetError() == AL_NO_ERROR)
            mSourceCount = count;
    }
    if (mSourceCount == 0) {
        qWarning("OpenAL error: Could not initialize any sources.");
        return;
    }
    mOpenALUp = true;
}

bool HVSoundService::preloadSounds()
{
    // Slots are numbered by sound id starting at 0, so the highest id needs one more buffer than
    // its own number.
    hv_assert_quoted(kReconcile + 1 <= mBufferCount, "kLastSoundID <= this->numBuffers");
    for (int id = kNoSound; id <= kReconcile; ++id) {
        const auto entry = mSoundTable.find(id);
        // kLaunch keeps its slot but is not read in here; a one-off play reads its sound at that
        // moment.
        if (id == kLaunch || entry == mSoundTable.end() || entry->second.fileName.isEmpty())
            continue;
        const int index = entry->second.bufferIndex;
        if (index < 0 || index >= mBufferCount || !loadSound(entry->second.fileName, mBuffers[index]))
            return false;
    }
    // Sounds in the table without a slot of their own take theirs from here upwards.
    mNextFreeBuffer = kReconcile + 1;
    return true;
}

bool HVSoundService::checkError(const char* label)
{
    // alGetError returns the error and resets it, so it is read once and kept; a second call would
    // report none.
    const ALenum error = alGetError();
    if (error == AL_NO_ERROR)
        return false;
    qWarning("OpenAL error: %s: %d (%s)", label, error, alGetString(error));
    return true;
}

bool HVSoundService::isSoundOn() const
{
    return HVSettings::instance()->readAccountBoolEntry("/prefs/soundOn", true);
}

bool HVSoundService::isPlaying(ALuint source)
{
    // The starting value and the error test make a source that cannot be queried count as idle. So
    // does a paused one.
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return alGetError() == AL_NO_ERROR && state == AL_PLAYING;
}

void HVSoundService::playSound(int soundID)
{
    playSound(soundID, false);
}

void HVSoundService::playSound(int soundID, bool oneOff)
{
    if (!mOpenALUp || !isSoundOn())
        return;
    if (oneOff) {
        playOneOff(soundID);
        return;
    }
    const int sourceNumber = chooseSource();
    const int index = getIndex(soundID);
    if (index < 0) {
        qWarning("Failed to get Index for soundID %d", soundID);
        return;
    }
    // OpenAL accepts a new buffer only on a source that is not playing or paused; chooseSource
    // returns one that is idle or has just been stopped.
    const ALuint source = mSources[sourceNumber];
    alSourcei(source, AL_BUFFER, static_cast<ALint>(mBuffers[index]));
    const ALenum error = alGetError();
    if (error != AL_NO_ERROR) {
        qWarning("OpenAL error (%d) playing sound (%d) on %d: %s", error, soundID, sourceNumber, alGetString(error));
        return;
    }
    alSourcePlay(source);
}

// The number of the first idle source, or of a playing one stopped for the
// sound when all play.
int HVSoundService::chooseSource()
{
    for (int number = 0; number < mSourceCount; ++number) {
        if (!isPlaying(mSources[number]))
            return number;
    }
    // With 16 sources and a random number of 37, number 5 is stopped. The count is not zero here,
    // since playSound goes on only when createSources has succeeded.
    const int number = std::rand() % mSourceCount;
    alSourceStop(mSources[number]);
    return number;
}

// Gives the slot the sound already has, else the next unused one, else a recycled one. Negative
// results mean there is nothing to play: -1 for an unknown id or a failed recycling, -2 for a
// sound without a file name.
int HVSoundService::getIndex(int soundID)
{
    const auto found = mSoundTable.find(soundID);
    if (found == mSoundTable.end()) {
        qDebug("attempted to load invalid sound id %d.", soundID);
        return -1;
    }
    SoundEntry& entry = found->second;
    if (entry.bufferIndex >= 0)
        return entry.bufferIndex;
    if (entry.fileName.isEmpty())
        return -2;
    if (mNextFreeBuffer < mBufferCount) {
        // A sound that fails to load keeps its (empty) buffer all the same,
        // so that it is neither read nor reported again on every play.
        loadSound(entry.fileName, mBuffers[mNextFreeBuffer]);
        entry.bufferIndex = mNextFreeBuffer++;
        return entry.bufferIndex;
    }
    return recycleBuffer(entry);
}

int HVSoundService::recycleBuffer(SoundEntry& entry)
{
    // Slots below kFirstRecycledBuffer are not given up. A source keeps its buffer attached after
    // the sound ends, and OpenAL refuses to delete an attached buffer, so the test is for
    // attachment and not for playing. The one-off source can be left out, as its buffer is not in
    // mBuffers.
    for (int index = kFirstRecycledBuffer; index < mBufferCount; ++index) {
        bool held = false;
        for (int number = 0; number < mSourceCount && !held; ++number) {
            ALint buffer = 0;
            alGetSourcei(mSources[number], AL_BUFFER, &buffer);
            held = static_cast<ALuint>(buffer) == mBuffers[index];
        }
        if (held)
            continue;
        // The former holder loses its slot, so its next play loads it again instead of playing the
        // newcomer's samples.
        for (auto& [soundID, holder] : mSoundTable) {
            if (holder.bufferIndex == index) {
                holder.bufferIndex = -1;
                break;
            }
        }
        alDeleteBuffers(1, &mBuffers[index]);
        if (checkError("alDeleteBuffers getIndex")) {
            qDebug("attempted to delete buffer %u at index %d", mBuffers[index], index);
            return -1;
        }
        alGenBuffers(1, &mBuffers[index]);
        if (checkError("alGenBuffers getIndex"))
            return -1;
        loadSound(entry.fileName, mBuffers[index]);
        entry.bufferIndex = index;
        return index;
    }
    qWarning("Unable to find available buffer, cannot play sound.");
    return -1;
}

bool HVSoundService::loadSound(const QString& soundFileName, ALuint buffer)
{
    hv_assert_quoted(!soundFileName.isEmpty(), "soundFileName");
    const int32_t objectID = mSoundStore ? odb_find(mSoundStore, soundFileName.toStdString()) : -1;
    int32_t length = -1;
    std::FILE* file = objectID >= 0 ? odb_seek(mSoundStore, length, objectID) : nullptr;
    if (!file) {
        mMissingSounds.insert(soundFileName);
        qWarning("Failed to open: %s", qPrintable(soundFileName));
        return false;
    }
    HVWaveReader wave;
    if (!wave.read(file, length) || checkError("loadWAV"))
        return false;
    const ALenum format = openALFormat(wave.getFormat());
    const auto size = static_cast<ALsizei>(wave.getSamples().size());
    // OpenAL copies the samples, so the reader may be destroyed when this method returns.
    alBufferData(buffer, format, wave.getSamples().data(), size, wave.getFrequency());
    if (checkError("alBufferData")) {
        qWarning("Failed to buffer data correctly for %s (%d %d %d)", qPrintable(soundFileName), format, size,
                 wave.getFrequency());
        return false;
    }
    return true;
}

void HVSoundService::playOneOff(int soundID)
{
    // The previous one-off is stopped before the new sound is looked up, so asking for kNoSound
    // simply silences it.
    if (isPlaying(mOneOffSource))
        alSourceStop(mOneOffSource);
    // OpenAL refills only a buffer that no source holds.
    alSourcei(mOneOffSource, AL_BUFFER, 0);
    const auto entry = mSoundTable.find(soundID);
    if (entry == mSoundTable.end() || entry->second.fileName.isEmpty())
        return;
    if (!loadSound(entry->second.fileName, mOneOffBuffer))
        return;
    alSourcei(mOneOffSource, AL_BUFFER, static_cast<ALint>(mOneOffBuffer));
    const ALenum error = alGetError();
    if (error != AL_NO_ERROR) {
        qWarning("OpenAL error (%d) playing one off sound (%d): %s", error, soundID, alGetString(error));
        return;
    }
    alSourcePlay(mOneOffSource);
    // With this object as its context, the timer does not fire once the service has been
    // destroyed.
    QTimer::singleShot(kOneOffCheckMilliseconds, this, &HVSoundService::checkForOneOffTermination);
}

void HVSoundService::checkForOneOffTermination()
{
    // A check still pending after shutDown finds the flag cleared and leaves the deleted source
    // and buffer alone.
    if (!mOpenALUp)
        return;
    if (isPlaying(mOneOffSource)) {
        QTimer::singleShot(kOneOffCheckMilliseconds, this, &HVSoundService::checkForOneOffTermination);
        return;
    }
    // The buffer must be detached before it can be deleted. Replacing it with a new, empty one
    // frees the samples and leaves a buffer ready for the next one-off.
    alSourcei(mOneOffSource, AL_BUFFER, 0);
    checkError("alSourcei: Unload One Off");
    alDeleteBuffers(1, &mOneOffBuffer);
    checkError("alDeleteBuffers: Unload One Off");
    alGenBuffers(1, &mOneOffBuffer);
    checkError("alGenBuffers: Unload One Off");
}

bool HVSoundService::beep()
{
    // The beep comes from the platform and not from OpenAL, so it depends on the sound setting but
    // not on mOpenALUp.
    const bool soundOn = isSoundOn();
    if (soundOn)
        QApplication::beep();
    return soundOn;
}

void HVSoundService::setMasterVolume(int volume)
{
    // The cast keeps the fraction, so 7 gives 0.7 and not 0, and it makes the argument a float,
    // which selects the other overload instead of calling this one again.
    setMasterVolume(static_cast<float>(volume) / kFullVolume);
}

void HVSoundService::setMasterVolume(float gain)
{
    // Without a context of its own the service has no listener.
    if (!mContext || alcGetCurrentContext() != mContext)
        return;
    alListenerf(AL_GAIN, gain);
    checkError("alListenerf AL_GAIN");
}

void HVSoundService::shutDown()
{
    // OpenAL calls act on whichever context is current, so deleting by number while another one is
    // current could hit that context's objects.
    if (mContext && alcGetCurrentContext() == mContext) {
        if (mSourceCount > 0) {
            // Sources go before the buffers, since a buffer still attached to a source cannot be
            // deleted.
            alSourceStopv(mSourceCount, mSources);
            checkError("alSourceStopv 1");
            alDeleteSources(mSourceCount, mSources);
            checkError("alDeleteSources 1");
        }
        if (mBufferCount > 0) {
            alDeleteBuffers(mBufferCount, mBuffers);
            checkError("alDeleteBuffers 1");
        }
        if (mOneOffSource != 0) {
            alSourceStopv(1, &mOneOffSource);
            checkError("alSourceStopv 2");
            alDeleteSources(1, &mOneOffSource);
            checkError("alDeleteSources 2");
        }
        if (mOneOffBuffer != 0) {
            alDeleteBuffers(1, &mOneOffBuffer);
            checkError("alDeleteBuffers 2");
        }
        // A context must not be current when it is destroyed, and the device is closed only after
        // its context is gone.
        alcMakeContextCurrent(nullptr);
    }
    if (mContext)
        alcDestroyContext(mContext);
    if (mDevice)
        alcCloseDevice(mDevice);
    // With the pointers cleared, a second call has nothing left to release.
    mOpenALUp = false;
    mContext = nullptr;
    mDevice = nullptr;
}

#include "moc_hvsoundservice.cpp"
