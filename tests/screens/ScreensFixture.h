#pragma once
// The shot game's screens on a bare shot-game scene: the managers that outlive scenes (score,
// coins, sound, made as the scenes make them), the game manager and a ball with its controller
// (no terrain), then BuildShotScreens. The scene is registered, so a restart really reloads it.
// The desktop is stood in for: addresses opened and clipboard texts are recorded, pictures go
// to a scratch folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/desktop/Desktop.h"
#include "engine/testing/TempFolder.h"
#include "engine/testing/TestRuntime.h"
#include "platform/AdvertDisplayer.h"
#include "platform/DailyRewardController.h"
#include "platform/GameServicesScreens.h"
#include "platform/PromotionAdvert.h"
#include "platform/ScreenshotSharer.h"
#include "platform/SharePanel.h"
#include "platform/SoundManager.h"
#include "platform/StoreAndSocial.h"
#include "progress/CoinManager.h"
#include "progress/RewardUIController.h"
#include "progress/ScoreManager.h"
#include "progress/UIManager.h"
#include "scenes/RunManagers.h"
#include "scenes/ShotScreens.h"
#include "shot/GameManager.h"
#include "shot/PlayerController.h"

namespace screens_test {

using engine::SceneObject;
using platform::GameState;

inline const char* kScene = "ScreensFixture";

struct RecordedDesktop {
    std::vector<std::string> opened;
    std::vector<std::string> copied;
    bool clipboardWorks = true;
};

class ScreensScene {
public:
    explicit ScreensScene(std::uint64_t seed = 1) : rt(seed) {
        rt.log().SetEcho(false);
        auto& desktop = engine::Desktop::Of(rt.runtime());
        desktop.openAddress = [this](const std::string& a, std::string&) {
            recorded.opened.push_back(a);
            return true;
        };
        desktop.setClipboard = [this](const std::string& t, std::string& error) {
            if (!recorded.clipboardWorks) {
                error = "no clipboard";
                return false;
            }
            recorded.copied.push_back(t);
            return true;
        };
        desktop.picturesFolder = folder;
        rt->scenes().Register(kScene, [this](engine::Runtime& r) {
            engine::Runtime::BuildScope scope(r);
            scenes::EnsureRunManagers(r, scenes::kScoreManager | scenes::kCoinManager | scenes::kSoundManager);
            auto* gm = r.CreateObject("Game Manager")->AddComponent<shot::GameManager>();
            auto* ball = r.CreateObject("Ball");
            ball->SetTag("Player");
            gm->playerController = ball->AddComponent<shot::PlayerController>();
            scenes::BuildShotScreens(r);
            if (beforeFirstFrame) beforeFirstFrame(r);
        });
    }
    // Loads the scene and runs its first frame.
    void Start() {
        rt->scenes().LoadNow(kScene);
        rt.Step();
    }

    progress::UIManager& ui() { return *rt->FindComponent<progress::UIManager>(); }
    shot::GameManager& gm() { return *shot::GameManager::Instance(rt.runtime()); }
    progress::ScoreManager& score() { return *progress::ScoreManager::Instance(rt.runtime()); }
    progress::CoinManager& coins() { return *progress::CoinManager::Instance(rt.runtime()); }
    platform::SoundManager& sound() { return *platform::SoundManager::Instance(rt.runtime()); }
    template <class T>
    T& component() {
        T* c = rt->FindComponent<T>();
        if (!c)
            for (T* any : rt->FindComponents<T>(/*includeInactive=*/true)) c = any;
        EXPECT_NE(c, nullptr);
        return *c;
    }
    progress::RewardUIController& reward() { return *ui().rewardUI->GetComponent<progress::RewardUIController>(); }
    platform::DailyRewardController& daily() { return *ui().dailyReward; }
    platform::AdvertDisplayer& ads() { return *ui().advertDisplayer; }

    static bool Shown(const engine::Ref<SceneObject>& o) { return o && o->live(); }

    engine::testing::TestRuntime rt;
    RecordedDesktop recorded;
    engine::testing::TempFolder scratch{"holeshot-screens"};
    std::filesystem::path folder = scratch / "pictures";  // made by the first picture saved
    std::function<void(engine::Runtime&)> beforeFirstFrame;
};

}  // namespace screens_test
