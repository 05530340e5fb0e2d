/*
 * Shows the characters as a row of model copies that the player drags or steps through, and lets
 * the centre one be bought or selected. OnFirstFrame builds the row; after that OnFrame reads the
 * input, then updates texts and buttons. Drags and steps both end in SnapAndRotate, which slides
 * the row until currentCharacter_ is at centerPoint and starts its turning. lastCurrentCharacter_
 * holds the character that was current before, and the difference between the two drives the
 * button refresh.
 */
#include "progress/CharacterScroller.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/render/MeshDrawer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "platform/SoundManager.h"
#include "progress/Character.h"
#include "progress/CharacterManager.h"
#include "progress/CoinManager.h"

namespace progress {

namespace {

// The gap between the two limits stops a trembling stick from stepping repeatedly. Deflections of
// 0.6, 0.4, 0.55 step once; only after a value under 0.3 does 0.6 step again the same way.
constexpr float kStickOn = 0.5f;   // deflection that steps
constexpr float kStickOff = 0.3f;  // deflection under which the stick counts as back

void SetShown(const engine::Ref<engine::Button>& b, bool shown) {
    if (auto* button = b.get()) button->object()->SetLive(shown);
}

// Takes a pointer to member so that the clip is read only once a sound manager is known to exist;
// without one, nothing plays.
void PlayOrdinary(engine::Runtime& runtime, engine::AudioClipPtr platform::SoundManager::*clip) {
    if (auto* sounds = platform::SoundManager::Instance(runtime)) sounds->PlaySound(sounds->*clip, false, true, 1.0f);
}

}  // namespace

// --- Start ------------------------------------------------------------------------------------

void CharacterScroller::OnFirstFrame() {
    lockColor.a = 0.0f;
    CharacterManager* manager = CharacterManager::Instance(runtime());
    if (!manager || manager->characters.empty()) {
        // Returning here leaves the list and currentCharacter_ empty, and the methods that run
        // each frame cope with that.
        log().Warning("[CharacterScroller] There are no characters to show.");
        return;
    }
    const int count = static_cast<int>(manager->characters.size());
    // The stored index may lie outside the present list, and c is used below as an index.
    const int c = std::clamp(manager->CurrentCharacterIndex(), 0, count - 1);
    const engine::quat rest = engine::maths::FromEuler(originalRotation);
    for (int i = 0; i < count; ++i) {
        engine::SceneObject* copy = runtime().MakeCopy(manager->characters[static_cast<std::size_t>(i)],
                                                          centerPoint, rest);
        if (!copy) {
            listCharacter_.emplace_back();  // keeps every later index in step with the list
            continue;
        }
        if (auto* info = copy->GetComponent<Character>()) {
            info->characterSequenceNumber = i;
        } else {
            log().Warning("[CharacterScroller] The character template \"" +
                          manager->characters[static_cast<std::size_t>(i)].name + "\" has no Character.");
        }
        listCharacter_.emplace_back(copy);
        engine::Transform* t = copy->transform();
        t->SetLocalScale(originalScale);
        // Spreads the row around the chosen character: with c = 2, copy 0 lies two spacings to the
        // negative side of centerPoint, copy 2 on it and copy 3 one spacing beyond.
        t->SetPosition(centerPoint + engine::vec3(characterSpace * static_cast<float>(i - c), 0.0f, 0.0f));
        const Character* info = copy->GetComponent<Character>();
        // A model without a Character has no lock state and is shown untinted.
        Tint(*copy, !info || info->IsUnlocked() ? engine::Color::White() : lockColor);
        t->SetParent(transform(), true);
    }
    currentCharacter_ = listCharacter_[static_cast<std::size_t>(c)];
    if (engine::SceneObject* centre = currentCharacter_.get()) {
        // The same scale that MoveAndScale gives at distance zero, so the first movement does not
        // make the centre model change size abruptly.
        centre->transform()->SetLocalScale(maxScale * originalScale);
        centre->transform()->Translate({0.0f, 0.0f, moveForwardAmount}, true);
    }
    // An empty last character differs from the centre one, which makes the first OnFrame set up
    // the buttons.
    lastCurrentCharacter_.reset();
    StartRotateCurrentCharacter();
}

void CharacterScroller::OnDisabled() {
    // Routines end with the object; what they were tracking ends with them.
    snapsRunning_ = 0;
    // While this is false, the next SnapAndRotate to finish starts a new turn even if the centre
    // character has not changed.
    isCurrentCharacterRotating_ = false;
    rotateRoutine_ = {};
    returnRoutine_ = {};
}

// --- Every frame --------------------------------------------------------------------------------

void CharacterScroller::OnFrame() {
    // Input comes first because it may change currentCharacter_; texts and buttons then follow in
    // the same frame.
    HandlePointer();
    HandleSteps();
    RefreshTexts();
    if (currentCharacter_.get() != lastCurrentCharacter_.get()) RefreshButtons();
}

void CharacterScroller::HandlePointer() {
    const engine::Input& in = input();
    const engine::vec2 pointer = in.pointerPosition();
    if (in.KeyWentDown(engine::Key::Mouse0)) {
        startPos_ = pointer;
        startTime_ = time().time;
        hasMoved_ = false;
    } else if (in.KeyHeld(engine::Key::Mouse0)) {
        endPos_ = pointer;
        endTime_ = time().time;
        const float dx = std::abs(startPos_.x - endPos_.x);
        const double elapsed = endTime_ - startTime_;
        // A frame of no game time (paused) cannot give a speed; the travel waits for the next.
        if (dx >= swipeThresholdX && std::abs(startPos_.y - endPos_.y) <= swipeThresholdY && elapsed > 0.0) {
            // Marks the press as a drag. A plain click leaves this false, so its release does not
            // snap the row.
            hasMoved_ = true;
            // The flag turns false here, so the return to rest starts once per drag and not on
            // every frame of it.
            if (isCurrentCharacterRotating_) StopRotateCurrentCharacter(true);
            // The row follows the pointer: moving right makes start minus end negative, which
            // gives +1.
            const float direction = startPos_.x - endPos_.x >= 0.0f ? -1.0f : 1.0f;
            // A travel of 50 in 0.02 s gives 2500 / 10 = 250, which the next line scales by the
            // factor and the length of this frame.
            const float speed = static_cast<float>(dx / elapsed) / 10.0f;
            const engine::vec3 move(direction * speed * scrollSpeedFactor * time().frameSeconds, 0.0f, 0.0f);
            for (const auto& c : listCharacter_)
                if (engine::SceneObject* o = c.get()) MoveAndScale(*o->transform(), move);
            // Measures the next stretch from here. This is done only after a move, so travel too
            // short for the threshold adds up over the following frames.
            startPos_ = endPos_;
            startTime_ = endTime_;
        }
    }
    if (in.KeyWentUp(engine::Key::Mouse0) && hasMoved_) {
        hasMoved_ = false;
        // Recorded even if the same character turns out nearest. SnapAndRotate then restarts its
        // turn because the drag had stopped it.
        lastCurrentCharacter_ = currentCharacter_;
        currentCharacter_ = FindCharacterNearestToCenter();
        if (engine::SceneObject* centre = currentCharacter_.get())
            StartRoutine(SnapAndRotate(centerPoint.x - centre->transform()->position().x));
    }
}

void CharacterScroller::HandleSteps() {
    const engine::Input& in = input();
    using engine::Key;
    // The left keys are read last and win if both directions go down in one frame.
    int step = 0;
    if (in.KeyWentDown(Key::RightArrow) || in.KeyWentDown(Key::D)) step = 1;
    if (in.KeyWentDown(Key::LeftArrow) || in.KeyWentDown(Key::A)) step = -1;
    // Pads: the left stick's and the d-pad's x, stepping once per push.
    static const std::array<std::array<std::string, 2>, engine::kMaxJoysticks> kAxes = [] {
        // Built once, on the first call. The first pad gets "Joystick1Axis1" and "Joystick1Axis7".
        std::array<std::array<std::string, 2>, engine::kMaxJoysticks> names;
        for (int j = 0; j < engine::kMaxJoysticks; ++j)
            for (int k = 0; k < 2; ++k)
                names[j][k] = "Joystick" + std::to_string(j + 1) + "Axis" + std::to_string(k == 0 ? 1 : 7);
        return names;
    }();
    float stick = 0.0f;
    // More pads may be connected than kAxes has names for.
    const int pads = std::min(static_cast<int>(in.joystickNames().size()), engine::kMaxJoysticks);
    for (int j = 0; j < pads; ++j)
        for (const std::string& axis : kAxes[static_cast<std::size_t>(j)]) {
            const float v = in.RawAxis(axis);
            // The strongest deflection of all pads counts, with its sign; on equal strength the
            // earlier axis stays.
            if (std::abs(v) > std::abs(stick)) stick = v;
        }
    if (std::abs(stick) < kStickOff) {
        stickLatch_ = 0;
    } else if (std::abs(stick) >= kStickOn) {
        const int dir = stick > 0.0f ? 1 : -1;
        // A key press in the same frame takes precedence, yet the latch is still set, so the held
        // stick does not add a second step in the next frame. Pushing straight over to the other
        // side steps without a pause at the centre.
        if (stickLatch_ != dir && step == 0) step = dir;
        stickLatch_ = dir;
    }
    if (step != 0) StepCharacter(step);
}

void CharacterScroller::StepCharacter(int direction) {
    // A snap in progress is still moving the row, so a distance measured now would be wrong by the
    // time it was covered.
    if (isSnapping() || direction == 0) return;
    const int index = IndexOf(currentCharacter_.get());
    if (index < 0) return;
    const int target = index + (direction > 0 ? 1 : -1);
    // The row does not wrap around: a step beyond either end is ignored.
    if (target < 0 || target >= static_cast<int>(listCharacter_.size())) return;
    engine::SceneObject* next = listCharacter_[static_cast<std::size_t>(target)].get();
    if (!next) return;
    // Must precede Retarget, because it sends whatever currentCharacter_ names back to rest, and
    // that has to be the old centre.
    if (isCurrentCharacterRotating_) StopRotateCurrentCharacter(true);
    Retarget(next);
}

void CharacterScroller::Retarget(engine::SceneObject* next) {
    lastCurrentCharacter_ = currentCharacter_;
    currentCharacter_ = next;
    StartRoutine(SnapAndRotate(centerPoint.x - next->transform()->position().x));
}

void CharacterScroller::RefreshTexts() {
    if (auto* coins = totalCoins.get()) coins->text = std::to_string(Coins());
    const Character* info = currentCharacterInfo();
    const bool priced = info && !info->isFree;
    if (currentCharacter_.get() != noticeFor_.get()) noticeLeft_ = 0.0f;  // it spoke of another character
    // Read before the countdown, so the notice shows in this frame even if its time runs out now.
    // While it shows, the price text and image give way to it.
    const bool notice = noticeLeft_ > 0.0f;
    if (notice) noticeLeft_ -= time().frameSeconds;
    if (auto* text = noticeText.get()) text->object()->SetLive(notice);
    if (auto* text = priceText.get()) {
        text->object()->SetLive(priced && !notice);
        if (priced) text->text = std::to_string(info->price);
    }
    if (auto* image = priceImg.get()) image->object()->SetLive(priced && !notice);
}

void CharacterScroller::RefreshButtons() {
    const Character* info = currentCharacterInfo();
    if (!info) return;
    const bool unlocked = info->IsUnlocked();
    // Having exactly the price is enough. One of the three buttons is shown: select if unlocked,
    // otherwise unlock or lock depending on the coins.
    const bool affordable = Coins() >= info->price;
    SetShown(selectButon, unlocked);
    SetShown(unlockButton, !unlocked && affordable);
    SetShown(lockButton, !unlocked && !affordable);
    for (const auto* b : {&unlockButton, &lockButton})
        if (engine::Button* button = b->get())
            if (auto* label = button->object()->FindInTree<engine::Text>(true)) label->text = "Buy " + std::to_string(info->price);
}

// --- Placement ------------------------------------------------------------------------------------

void CharacterScroller::MoveAndScale(engine::Transform& character, const engine::vec3& moveVector) {
    engine::vec3 p = character.position() + moveVector;
    const float d = std::abs(p.x - centerPoint.x);
    // Scale and forward shift change only within half a spacing of the centre. With a spacing of
    // 4, h is 2, and a distance of 0.5 gives f = 0.75: three quarters of the way from minScale to
    // maxScale and of moveForwardAmount. At d = h both branches agree, so nothing jumps, and a
    // spacing of 0 takes the first branch and avoids the division.
    const float h = characterSpace * 0.5f;
    if (d >= h) {
        character.SetLocalScale(minScale * originalScale);
        p.z = centerPoint.z;
    } else {
        const float f = 1.0f - d / h;
        character.SetLocalScale(engine::maths::LerpUnclamped(minScale, maxScale, f) * originalScale);
        p.z = centerPoint.z + engine::maths::LerpUnclamped(0.0f, moveForwardAmount, f);
    }
    character.SetPosition(p);
}

engine::SceneObject* CharacterScroller::FindCharacterNearestToCenter() const {
    engine::SceneObject* nearest = nullptr;
    float best = 0.0f;
    for (const auto& c : listCharacter_) {
        engine::SceneObject* o = c.get();
        if (!o) continue;
        const float d = std::abs(o->transform()->position().x - centerPoint.x);
        if (!nearest || d < best) {  // strictly nearer: a tie keeps the earlier one
            nearest = o;
            best = d;
        }
    }
    return nearest;
}

engine::Routine CharacterScroller::SnapAndRotate(float s) {
    ++snapsRunning_;
    const float a = std::abs(s);
    const float sign = s < 0.0f ? -1.0f : 1.0f;
    // Constant speed that covers the distance in snapTime. For a distance of 3 in 0.5 s it is 6;
    // frames of 0.2 s move 1.2 and 1.2, and the clamp cuts the third step to the remaining 0.6.
    const float speed = snapTime > 0.0f ? a / snapTime : 0.0f;
    float moved = 0.0f;
    PlayOrdinary(runtime(), &platform::SoundManager::tickSound);
    while (std::abs(moved) < a) {
        const float left = a - std::abs(moved);
        // Without a snap time the row jumps in one step.
        const float step = snapTime > 0.0f ? std::clamp(sign * speed * time().frameSeconds, -left, left) : sign * left;
        for (const auto& c : listCharacter_)
            if (engine::SceneObject* o = c.get()) MoveAndScale(*o->transform(), {step, 0.0f, 0.0f});
        moved += step;
        co_await engine::NextFrame();
    }
    --snapsRunning_;
    // A new centre needs a turn, and so does an old one whose turn was stopped by a drag. A
    // character that is unchanged and still turning is left alone.
    if (currentCharacter_.get() != lastCurrentCharacter_.get() || !isCurrentCharacterRotating_) {
        StartRotateCurrentCharacter();
    }
}

// --- Turning ------------------------------------------------------------------------------------

void CharacterScroller::StartRotateCurrentCharacter() {
    // Two Turn routines at once would add up and double the speed.
    if (rotateRoutine_) StopRoutine(rotateRoutine_);
    // The centre character's own return to rest would fight the new turn.
    if (returnRoutine_ && returning_.get() == currentCharacter_.get()) {
        StopRoutine(returnRoutine_);
        returnRoutine_ = {};
    }
    isCurrentCharacterRotating_ = true;
    rotateRoutine_ = StartRoutine(Turn());
}

void CharacterScroller::StopRotateCurrentCharacter(bool resetRotation) {
    if (rotateRoutine_) StopRoutine(rotateRoutine_);
    rotateRoutine_ = {};
    isCurrentCharacterRotating_ = false;
    if (resetRotation && currentCharacter_) {
        if (returnRoutine_) StopRoutine(returnRoutine_);
        // Remembers whose return is running, so that StartRotateCurrentCharacter cancels it only
        // for the character about to turn.
        returning_ = currentCharacter_;
        // The routine gets its own reference, because currentCharacter_ usually moves on to the
        // next character while the old one is still returning.
        returnRoutine_ = StartRoutine(ReturnToRest(currentCharacter_));
    }
}

engine::Routine CharacterScroller::Turn() {
    // Ends only from outside, through StopRoutine or with the object. The centre is looked up anew
    // each frame, so the turn passes to whichever character is current.
    for (;;) {
        if (engine::SceneObject* centre = currentCharacter_.get())
            centre->transform()->Rotate({0.0f, rotateSpeed * time().frameSeconds, 0.0f});
        co_await engine::NextFrame();
    }
}

engine::Routine CharacterScroller::ReturnToRest(engine::Ref<engine::SceneObject> character) {
    engine::SceneObject* o = character.get();
    if (!o) co_return;
    engine::vec3 from = o->transform()->localAngles();
    const engine::vec3 to = originalRotation;
    // Turning about y leaves x and z at rest, but they may read back as 359.99…; taken as they
    // read, the return would tumble the model head over heels.
    from.x = to.x + engine::maths::DeltaAngle(to.x, from.x);
    // With a rest angle of 0, a reading of 359.99 becomes -0.01.
    from.z = to.z + engine::maths::DeltaAngle(to.z, from.z);
    // The y angle is taken as it reads, so the turn is unwound: from 270 to 0 at a speed of 90
    // takes 3 s. With no speed or no difference the duration is 0 and the model goes straight to
    // rest below.
    const float duration = resetRotateSpeed > 0.0f ? std::abs(to.y - from.y) / resetRotateSpeed : 0.0f;
    float elapsed = 0.0f;
    while (elapsed < duration) {
        co_await engine::NextFrame();
        elapsed += time().frameSeconds;
        // Looked up again after each wait, since the character may have been destroyed in the
        // meantime.
        engine::SceneObject* target = character.get();
        if (!target) co_return;
        target->transform()->SetLocalAngles(engine::maths::LerpClamped(from, to, elapsed / duration));
    }
    if (engine::SceneObject* target = character.get()) target->transform()->SetLocalAngles(to);
}

// --- Buttons ------------------------------------------------------------------------------------

void CharacterScroller::UnlockButton() {
    engine::SceneObject* centre = currentCharacter_.get();
    Character* info = currentCharacterInfo();
    if (!centre || !info) return;
    // With 30 coins and a price of 100, the notice asks for 70 more. RefreshTexts shows it, counts
    // its time down and drops it early if another character becomes current.
    if (!info->IsUnlocked() && Coins() < info->price) {
        if (auto* text = noticeText.get())
            text->text = "Not enough coins: " + std::to_string(info->price - Coins()) + " more needed";
        noticeLeft_ = noticeSeconds;
        noticeFor_ = centre;
        return;
    }
    // Unlock can still refuse, for example for a character without a name, and then nothing on
    // screen changes.
    if (!info->Unlock()) return;
    Tint(*centre, engine::Color::White());
    // Switched here because OnFrame does not refresh the buttons while the current and last
    // characters are the same.
    SetShown(unlockButton, false);
    SetShown(selectButon, true);
    PlayOrdinary(runtime(), &platform::SoundManager::unlockSound);
}

void CharacterScroller::SelectButton() {
    const Character* info = currentCharacterInfo();
    if (!info) return;
    if (CharacterManager* manager = CharacterManager::Instance(runtime()))
        manager->SetCurrentCharacterIndex(info->characterSequenceNumber);
    else
        log().Warning("[CharacterScroller] No character manager: the choice is not stored.");
    scenes().Load("Main");
}

// Stores nothing, so the earlier choice stands.
void CharacterScroller::Exit() { scenes().Load("Main"); }

// --- Helpers ------------------------------------------------------------------------------------

Character* CharacterScroller::currentCharacterInfo() const {
    engine::SceneObject* centre = currentCharacter_.get();
    return centre ? centre->GetComponent<Character>() : nullptr;
}

void CharacterScroller::Tint(engine::SceneObject& character, const engine::Color& color) {
    for (auto* r : character.FindAllInTree<engine::MeshDrawer>(true))
        if (r->material) r->material->SetColor("_Color", color);
}

int CharacterScroller::IndexOf(const engine::SceneObject* character) const {
    // The null check matters: slots of failed copies are empty, and a null argument would
    // otherwise match the first of them.
    for (std::size_t i = 0; i < listCharacter_.size(); ++i)
        if (character && listCharacter_[i].get() == character) return static_cast<int>(i);
    return -1;
}

int CharacterScroller::Coins() const {
    const CoinManager* coins = CoinManager::Instance(runtime());
    // Without a coin manager the player counts as having no coins, so characters with a price
    // above 0 show as unaffordable.
    return coins ? coins->Coins() : 0;
}

}  // namespace progress
