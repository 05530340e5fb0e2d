#pragma once
// How long a car has gone without getting anywhere along the track. Progress counts only once
// the car is `gain` beyond where it last counted, so creeping forward and backing up again
// within a car length never resets the watch, however often the car moves; nor does driving
// on beside the road (outside a barrier, say), where no lap is ever counted.
namespace platform {
class PathFollower;
}

namespace race {

class ProgressWatch {
public:
    float gain = 3.0f;  // world units along the track that count as progress

    // Feeds the distance driven along the track this step and whether the car is on the road;
    // returns the seconds without progress.
    float Update(float travelled, bool onRoad, float seconds) {
        if (!marked_ || (onRoad && travelled >= mark_ + gain)) {
            marked_ = true;
            mark_ = travelled;
            seconds_ = 0.0f;
        } else {
            seconds_ += seconds;
        }
        return seconds_;
    }
    // The same for a car's path follower: its distance driven, and off the road once it is
    // kOffRoadMargin beyond the road's edge.
    float Update(const platform::PathFollower& path, float seconds);
    static constexpr float kOffRoadMargin = 3.0f;
    // Forgets the mark (a respawn, a held car): the next Update marks afresh.
    void Reset() {
        marked_ = false;
        seconds_ = 0.0f;
    }
    float seconds() const { return seconds_; }

private:
    float mark_ = 0.0f;
    float seconds_ = 0.0f;
    bool marked_ = false;
};

}  // namespace race
