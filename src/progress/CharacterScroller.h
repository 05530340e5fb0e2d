#pragma once
// The character selection screen: CharacterManager's characters as a horizontal carousel of
// models. Dragging sideways scrolls it; the character nearest the centre is enlarged, brought
// forward and turns slowly; when the drag ends the row snaps so that the nearest character
// stands at the centre. The arrow keys (and A/D, a pad's stick or d-pad) step one character.
// Below the carousel: the coin balance, the price of a character that is not free, and one
// of the select, unlock and locked buttons. A locked character's two buttons read "Buy N";
// pressing the one shown while the coins are short refuses with a notice of what is missing.
//
// Every character model carries a progress::Character and mesh renderers whose material
// "_Color" shows the lock tint (white when unlocked); each copy has its own material.
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Maths.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class SceneObject;
class Text;
class Transform;
class UiImage;
}  // namespace engine

namespace progress {

class Character;

class CharacterScroller : public engine::Component {
public:
    // --- Settings -------------------------------------------------------------------------
    float minScale = 1.0f;            // scale factor away from the centre
    float maxScale = 1.5f;            // scale factor at the centre
    float characterSpace = 3.0f;      // world units between neighbours along x
    float moveForwardAmount = 2.0f;   // world z offset of the centre character
    float swipeThresholdX = 5.0f;     // least horizontal travel that drags, pixels
    float swipeThresholdY = 30.0f;    // most vertical travel that still drags, pixels
    float rotateSpeed = 30.0f;        // turning of the centre character, degrees per second
    float snapTime = 0.3f;            // seconds
    float resetRotateSpeed = 180.0f;  // return to the rest angle, degrees per second
    float scrollSpeedFactor = 0.25f;  // drag-to-scroll factor
    engine::vec3 centerPoint{0.0f};           // world position of the carousel's centre
    engine::vec3 originalScale{1.0f};         // base scale of every character
    engine::vec3 originalRotation{0.0f};      // rest rotation, Euler degrees
    engine::Color lockColor = engine::Color::Black();  // tint of locked characters; alpha set to 0 at start

    // --- Scene references -------------------------------------------------------------------
    engine::Ref<engine::Text> totalCoins;
    engine::Ref<engine::Text> priceText;
    engine::Ref<engine::UiImage> priceImg;
    engine::Ref<engine::Button> selectButon;
    engine::Ref<engine::Button> unlockButton;
    engine::Ref<engine::Button> lockButton;
    engine::Ref<engine::Text> noticeText;  // the refusal, shown for noticeSeconds in the price's place
    float noticeSeconds = 2.5f;

    // --- Buttons ----------------------------------------------------------------------------
    // Unlocks the centre character with coins; on success it turns white and can be selected.
    // With too few coins nothing is spent and the notice says how many are missing.
    void UnlockButton();
    // Stores the centre character as the chosen one and loads "Main".
    void SelectButton();
    // Loads "Main" without storing anything.
    void Exit();
    // Steps the carousel one character to the right (+1) or left (−1), snapping; ignored
    // while a snap runs and at either end of the row.
    void StepCharacter(int direction);

    // --- Carousel ---------------------------------------------------------------------------
    // Moves one character by `moveVector` (world units), then scales it and sets its z by its
    // distance from the centre.
    void MoveAndScale(engine::Transform& character, const engine::vec3& moveVector);
    // The first character in list order with the smallest |x − centre x|; null when none.
    engine::SceneObject* FindCharacterNearestToCenter() const;

    // --- Run-time state, read-only ------------------------------------------------------------
    const std::vector<engine::Ref<engine::SceneObject>>& listCharacter() const { return listCharacter_; }
    engine::SceneObject* currentCharacter() const { return currentCharacter_.get(); }
    engine::SceneObject* lastCurrentCharacter() const { return lastCurrentCharacter_.get(); }
    // The centre character's Character, or null.
    Character* currentCharacterInfo() const;
    bool isCurrentCharacterRotating() const { return isCurrentCharacterRotating_; }
    bool hasMoved() const { return hasMoved_; }
    bool isSnapping() const { return snapsRunning_ > 0; }

protected:
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnDisabled() override;

private:
    void HandlePointer();
    void HandleSteps();
    void RefreshTexts();
    void RefreshButtons();
    void Retarget(engine::SceneObject* next);
    void Tint(engine::SceneObject& character, const engine::Color& color);
    int IndexOf(const engine::SceneObject* character) const;
    int Coins() const;

    void StartRotateCurrentCharacter();
    void StopRotateCurrentCharacter(bool resetRotation);
    engine::Routine SnapAndRotate(float distance);
    engine::Routine Turn();
    engine::Routine ReturnToRest(engine::Ref<engine::SceneObject> character);

    std::vector<engine::Ref<engine::SceneObject>> listCharacter_;
    engine::Ref<engine::SceneObject> currentCharacter_;
    engine::Ref<engine::SceneObject> lastCurrentCharacter_;
    engine::RoutineId rotateRoutine_;
    engine::RoutineId returnRoutine_;
    engine::Ref<engine::SceneObject> returning_;
    engine::vec2 startPos_{0.0f}, endPos_{0.0f};
    double startTime_ = 0.0, endTime_ = 0.0;
    bool isCurrentCharacterRotating_ = false;
    bool hasMoved_ = false;
    int snapsRunning_ = 0;
    int stickLatch_ = 0;  // the stick direction last stepped, until the stick comes back
    float noticeLeft_ = 0.0f;
    engine::Ref<engine::SceneObject> noticeFor_;  // the character the notice speaks of
};

}  // namespace progress
