/*
 * Adds the run-wide managers that a scene asks for by bit mask, each on an object named after it.
 * Each manager's Instance is asked first, so a repeated call adds no second one. The character
 * manager is the exception in one point: its list is looked at on later calls too.
 */
#include "scenes/RunManagers.h"

#include <string>

#include "platform/SoundManager.h"
#include "progress/AchievementUnlocker.h"
#include "progress/CharacterCatalog.h"
#include "progress/CharacterManager.h"
#include "progress/CoinManager.h"
#include "progress/ScoreManager.h"

namespace scenes {

void EnsureRunManagers(engine::Runtime& rt, unsigned which) {
    if ((which & kScoreManager) && !progress::ScoreManager::Instance(rt))
        rt.CreateObject("ScoreManager")->AddComponent<progress::ScoreManager>();
    if ((which & kCoinManager) && !progress::CoinManager::Instance(rt))
        rt.CreateObject("CoinManager")->AddComponent<progress::CoinManager>();
    if ((which & kSoundManager) && !platform::SoundManager::Instance(rt))
        rt.CreateObject("SoundManager")->AddComponent<platform::SoundManager>();
    if (which & kCharacterManager) {
        progress::CharacterManager* manager = progress::CharacterManager::Instance(rt);
        if (!manager) manager = rt.CreateObject("CharacterManager")->AddComponent<progress::CharacterManager>();
        // The test is on the list, not on creation, so a manager that exists without characters is
        // filled, and one that has some keeps them.
        if (manager->characters.empty()) manager->characters = progress::CharacterCatalog::Of(rt).Templates();
    }
    if ((which & kAchievementUnlocker) && !progress::AchievementUnlocker::Instance(rt)) {
        auto* unlocker = rt.CreateObject("AchievementUnlocker")->AddComponent<progress::AchievementUnlocker>();
        // Filled just once, on creation; a threshold of 50 would become the entry "50 SCORE".
        for (int threshold : progress::AchievementUnlocker::Thresholds("score"))
            unlocker->achievements.push_back({std::to_string(threshold) + " SCORE", threshold});
    }
}

}  // namespace scenes
