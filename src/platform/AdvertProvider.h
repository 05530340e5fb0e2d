#pragma once
// Where adverts come from: a network on a phone, the game's own promotion on the desktop
// (PromotionAdvert). The advert displayer asks its provider to show one advert at a time and
// hears how it ended.
#include <functional>

#include "engine/core/Component.h"

namespace platform {

class AdvertProvider : public engine::Component {
public:
    enum class Kind { Interstitial, Rewarded };
    enum class Outcome {
        Closed,     // closed before its end (a rewarded advert earns nothing)
        Completed,  // watched to the end
    };
    using Done = std::function<void(Outcome)>;

    // Shows an advert; `done` is called once when it ends. False (and `done` never called)
    // when it cannot show one now, for instance while another is showing.
    virtual bool Show(Kind kind, Done done) = 0;
    // True while an advert is on screen.
    virtual bool IsShowing() const = 0;
};

}  // namespace platform
