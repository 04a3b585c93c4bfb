#pragma once

#include "common/all/hverror.h"
#include "common/include/interpolation.h"

#include <cmath>
#include <vector>

// A key-frame track of sprite animation: keys of a time in seconds and a value,
// the first at time 0, in ascending time. The value at any moment is the blend
// (interpolate) of the two keys around it. A track either loops, its time
// wrapping round the last key's time, or plays once, stopping just before the
// last key and reporting that it has finished.
// The two ways of reading a track (getValue's play-once flag).
constexpr bool kIPolLoopMode = false;
constexpr bool kIPolPlayOnceMode = true;

template <typename T>
class HVIPolKeyArray
{
public:
    struct Key {
        float time;
        T value;
    };

    void addKey(float time, const T& value) { mKeyArray.push_back(Key{time, value}); }
    void clear() { mKeyArray.clear(); }
    size_t size() const { return mKeyArray.size(); }
    // The last key's time, 0 without keys.
    float lastTime() const { return mKeyArray.empty() ? 0.0f : mKeyArray.back().time; }
    // The first key's value, or null without keys.
    const T* firstValue() const { return mKeyArray.empty() ? nullptr : &mKeyArray.front().value; }
    // The last key's value, or null without keys.
    const T* lastValue() const { return mKeyArray.empty() ? nullptr : &mKeyArray.back().value; }

    // Sets the value at the time and answers true; false, leaving the value,
    // when the track has fewer than two keys or no length.
    bool getValue(float time, T& value, bool playOnce, bool& finished) const;

private:
    // Times at or past the last key stop this far before it, so that a key
    // above the time always exists.
    static constexpr float kEndMargin = 0.001f;

    std::vector<Key> mKeyArray;
};

template <typename T>
bool HVIPolKeyArray<T>::getValue(float time, T& value, bool playOnce, bool& finished) const
{
    const std::vector<Key>& keyArray = mKeyArray;
    finished = false;
    if (keyArray.size() < 2)
        return false;
    const float length = keyArray.back().time;
    if (length <= 0.0f)
        return false;
    float t = time;
    if (!playOnce)
        t -= length * std::floor(t / length);
    if (t >= length) {
        t = length - kEndMargin;
        finished = playOnce;
    }
    // Also after stopping before the end: a track shorter than the margin
    // would otherwise fall before its first key.
    if (t < keyArray.front().time)
        t = keyArray.front().time;
    hv_assert(keyArray.front().time == 0.0f);
    size_t i = 0;
    while (i < keyArray.size() && !(keyArray[i].time > t))
        ++i;
    hv_assert(i < keyArray.size());
    const Key& previous = keyArray[i - 1];
    const Key& next = keyArray[i];
    const float f = next.time > previous.time ? (t - previous.time) / (next.time - previous.time) : 1.0f;
    interpolate(value, previous.value, next.value, f);
    return true;
}
