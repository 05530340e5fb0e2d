#pragma once
// Asks before the game quits when the player presses back (the device's back button, which
// arrives as Escape, or the "Cancel" button): a native two-button alert, and a quit only when
// its first button is pressed. Every press asks again; each alert answers for itself.
#include <string>

#include "engine/core/Component.h"

namespace progress {

class AndroidBackButtonHandler : public engine::Component {
public:
    std::string title = "Exit Game";
    std::string message = "Are you sure you want to exit?";
    std::string yesButton = "Yes";  // the first button: quits
    std::string noButton = "No";    // the second button: the game goes on

    // Alerts shown so far (for the report and tests).
    int alertsShown() const { return alertsShown_; }

protected:
    void OnFrame() override;

private:
    int alertsShown_ = 0;
};

}  // namespace progress
