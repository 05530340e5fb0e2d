#pragma once
// The services test panel's pages on the screen stack: the leaderboard and achievements
// pages slide in when the game services ask for their screens and slide back on Back; the
// main page shows whether the services are initialised, the two coin figures and the last
// lines the services wrote to the log, so every button's effect can be seen. A rewarded
// advert watched to the end credits its coins to the coin manager.
#include <cstddef>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace framework {
class UIScreenController;
}

namespace platform {
class AdvertDisplayer;
}

namespace testpanel {

class ServicesPanelPages : public engine::Component {
public:
    static constexpr const char* LeaderboardScreenId = "leaderboard";
    static constexpr const char* AchievementsScreenId = "achievements";

    engine::Ref<framework::UIScreenController> screens;
    engine::Ref<platform::AdvertDisplayer> advertDisplayer;
    engine::Ref<engine::Text> leaderboardText;   // one score a line
    engine::Ref<engine::Text> achievementsText;  // one name a line
    engine::Ref<engine::Text> servicesStatus;
    engine::Ref<engine::Text> coinsStatus;
    engine::Ref<engine::Text> activityText;
    engine::Ref<engine::Button> leaderboardBack;
    engine::Ref<engine::Button> achievementsBack;
    int activityLines = 4;  // log lines shown on the main page

    // Slides back to the main page and selects the button that left it.
    void Back();

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFrame() override;

private:
    void Open(const char* id, engine::Button* back);
    void RefreshActivity();

    engine::Ref<engine::SceneObject> returnTo_;
    std::size_t logSeen_ = 0;
    std::string activity_;
};

}  // namespace testpanel
