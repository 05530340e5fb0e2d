#pragma once
// The character screen's smallest scene: five plain models (the first free, the others priced
// 50, 100, 150, 200), a coin manager, a character manager, a sound manager, the scroller with
// the character selection's own screen on a 1280×720 canvas, and a scene "Main" to leave to.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/MeshDrawer.h"
#include "engine/testing/TestRuntime.h"
#include "engine/ui/UiBuild.h"
#include "platform/SoundManager.h"
#include "progress/Character.h"
#include "progress/CharacterManager.h"
#include "progress/CharacterScroller.h"
#include "progress/CoinManager.h"
#include "scenes/CharacterSelectionScene.h"

namespace characters_test {

using namespace engine;
using engine::testing::TestRuntime;
using progress::CharacterScroller;

class Carousel : public ::testing::Test {
protected:
    static constexpr int kCount = 5;

    void SetUp() override {
        rt.log().SetEcho(false);
        rt.runtime().display() = Display{1280, 720};
        rt->scenes().Register("Main", [](Runtime& r) { r.CreateObject("Shot game"); });
        for (int i = 0; i < kCount; ++i) {
            rt->RegisterTemplate("Model" + std::to_string(i), [i](SceneObject& root) {
                auto* c = root.AddComponent<progress::Character>();
                c->characterName = "model" + std::to_string(i);
                c->isFree = i == 0;
                c->price = 50 * i;
                root.AddComponent<MeshHolder>();
                root.AddComponent<MeshDrawer>()->material = Material::Create(Shading::Lit);
            });
        }
    }

    // Builds the screen; the first frame (the scroller's start) runs too.
    void Build(int storedIndex = 0, int coinBalance = 0) {
        rt.settings().SetInt(progress::CharacterManager::CURRENT_CHARACTER_KEY, storedIndex);
        rt.settings().SetInt(progress::CoinManager::PPK_COINS, coinBalance);
        {
            Runtime::BuildScope scope(rt.runtime());
            rt.Create("Coins")->AddComponent<progress::CoinManager>();
            rt.Create("Sounds")->AddComponent<platform::SoundManager>();
            auto* manager = rt.Create("Characters")->AddComponent<progress::CharacterManager>();
            for (int i = 0; i < kCount; ++i) manager->characters.push_back({"Model" + std::to_string(i)});
            scroller = rt.Create("Scroller")->AddComponent<CharacterScroller>();
            scenes::BuildCharacterInterface(rt.runtime(), *scroller);  // the scene's own texts and buttons
        }
        rt.Step();
    }

    SceneObject* At(int i) const { return scroller->listCharacter()[static_cast<std::size_t>(i)].get(); }
    int IndexOf(const SceneObject* o) const {
        for (int i = 0; i < kCount; ++i)
            if (At(i) == o) return i;
        return -1;
    }
    int Centre() const { return IndexOf(scroller->currentCharacter()); }
    float X(int i) const { return At(i)->transform()->position().x; }
    Color Tint(int i) const { return At(i)->GetComponent<MeshDrawer>()->material->color(); }
    bool Shown(const Ref<Button>& b) const { return b->object()->live(); }
    // Which of the three buttons shows: "select", "unlock", "locked" (or a mix, for a fault).
    std::string Buttons() const {
        std::string s;
        if (Shown(scroller->selectButon)) s += "select";
        if (Shown(scroller->unlockButton)) s += "unlock";
        if (Shown(scroller->lockButton)) s += "locked";
        return s;
    }
    // A drag of `dx` pixels along x (and `dy` along y) over `frames` frames, released after.
    void Drag(float dx, float dy = 0.0f, int frames = 20) {
        rt.script().Drag(rt.frame(), {700, 400}, {700 + dx, 400 + dy}, frames);
        rt.Step(frames + 2);
    }
    void SettleSnap() { rt.Step(40); }

    TestRuntime rt;
    CharacterScroller* scroller = nullptr;
};

}  // namespace characters_test
