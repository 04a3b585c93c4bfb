#pragma once

// How fast the client's animations and the holds between the game's display
// actions run against the wall clock. At the factor 1, the default, each
// takes the time it is drawn for; at a smaller factor the same frames and the
// same holds come in that share of the time, in the same order, so a test
// that plays through the board waits less for the same play. Process-wide,
// like the clock.
class AnimationPace
{
public:
    static double factor();
    // A negative factor counts as 0: no wait at all.
    static void setFactor(double factor);

    // The wall time of an animation's milliseconds at the current pace.
    static int wallMilliseconds(int milliseconds);
};
