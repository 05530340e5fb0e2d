#pragma once
// The shot game's screens on a bare shot-game scene: the managers that outlive scenes (score,
// coins, sound, made as the scenes make them), the game manager and a ball with its controller
// (no terrain), then BuildShotScreens. The scene is registered, so a restart really reloads it.
// The desktop is stood in for: addresses opened and clipboard texts are recorded, pictures go
// to a fresh temporary folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/Desktop.h"
#include "engine/core/SceneObject.h"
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
        shot::GameManager::isRestart = false;
        folder = std::filesystem::temp_directory_path() /
                 ("holeshot-screens-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
        std::filesystem::remove_all(folder);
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
    ~ScreensScene() {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    // Loads the scene and runs its first frame.
    void Start() {
        rt->scenes().LoadImmediately(kScene);
        rt.Step();
    }

    progress::UIManager& ui() { return *rt->FindComponent<progress::UIManager>(); }
    shot::GameManager& gm() { return *shot::GameManager::Instance(); }
    progress::ScoreManager& score() { return *progress::ScoreManager::Instance(); }
    progress::CoinManager& coins() { return *progress::CoinManager::Instance(); }
    platform::SoundManager& sound() { return *platform::SoundManager::Instance(); }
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
    std::filesystem::path folder;
    std::function<void(engine::Runtime&)> beforeFirstFrame;

private:
    static int& counter() {
        static int n = 0;
        return n;
    }
};

}  // namespace screens_test
