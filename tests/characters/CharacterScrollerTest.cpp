// The character carousel: the row at start, dragging and snapping, the tie rule, the
// buttons, unlocking with coins, selecting, leaving, and stepping with keys.
#include <ostream>

#include "CarouselFixture.h"

namespace characters_test {
namespace {

struct StartCase {
    int stored, centre;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// StartCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const StartCase& c, std::ostream* out) { *out << "stored_" << c.stored; }
class CarouselStart : public Carousel, public ::testing::WithParamInterface<StartCase> {};

// The row is laid out relative to the centre, three units apart: with centre 4, character 0 stands
// at x = -12 and character 4 at 0. There is no previous centre yet, and the centre one turns from
// the start.
TEST_P(CarouselStart, LaysOutTheRowAroundTheStoredCharacterClampedToTheList) {
    Build(GetParam().stored);
    const int centre = GetParam().centre;
    ASSERT_EQ(scroller->listCharacter().size(), static_cast<std::size_t>(kCount));
    EXPECT_EQ(Centre(), centre);
    EXPECT_EQ(scroller->lastCurrentCharacter(), nullptr);
    EXPECT_TRUE(scroller->isCurrentCharacterRotating());
    for (int i = 0; i < kCount; ++i) {
        const Transform* t = At(i)->transform();
        EXPECT_FLOAT_EQ(t->position().x, 3.0f * static_cast<float>(i - centre));
        EXPECT_FLOAT_EQ(t->position().z, i == centre ? 2.0f : 0.0f) << "the centre one comes forward";
        EXPECT_FLOAT_EQ(t->localScale().x, i == centre ? 1.5f : 1.0f);
        EXPECT_EQ(t->parent(), scroller->transform());
        EXPECT_EQ(At(i)->GetComponent<progress::Character>()->characterSequenceNumber, i);
    }
}

// The list ends at index 4, so a stored 7 becomes 4 and a stored -3 becomes 0; 2 and 0 are in
// range and pass through unchanged.
INSTANTIATE_TEST_SUITE_P(StoredIndex, CarouselStart,
                         ::testing::Values(StartCase{7, 4}, StartCase{-3, 0}, StartCase{2, 2}, StartCase{0, 0}));

TEST_F(Carousel, LockedCharactersAreTintedInTheLockColourWithNoAlpha) {
    // The flag is stored before Build so that character 2 counts as bought when the row is first
    // tinted.
    rt.settings().SetInt("MODEL2", 1);  // bought earlier
    Build();
    EXPECT_EQ(Tint(0), Color::White()) << "free";
    EXPECT_EQ(Tint(2), Color::White()) << "bought";
    EXPECT_EQ(Tint(1), Color(0, 0, 0, 0));
    EXPECT_EQ(Tint(4), Color(0, 0, 0, 0));
    // With one shared material, tinting a locked character would recolour the others as well.
    EXPECT_NE(At(1)->GetComponent<MeshDrawer>()->material, At(4)->GetComponent<MeshDrawer>()->material)
        << "each copy tints its own material";
}

TEST_F(Carousel, PlacementScalesAndBringsForwardByDistanceFromTheCentre) {
    Build(0);
    struct Case {
        float x, scale, z;
    };
    // The effect fades linearly to nothing at 1.5 units on either side. At 0.75 half is left, so
    // the scale is 1 + 0.5 * 0.5 = 1.25 and z is 2 * 0.5 = 1. At -1.125 a quarter is left, giving
    // 1.125 and 0.5. Farther out the values stay at 1 and 0.
    for (const Case c : {Case{0.0f, 1.5f, 2.0f}, Case{0.75f, 1.25f, 1.0f}, Case{-1.125f, 1.125f, 0.5f},
                         Case{1.5f, 1.0f, 0.0f}, Case{-4.0f, 1.0f, 0.0f}}) {
        Transform* t = At(3)->transform();
        // The start is half a unit short of the target, so the move below lands on c.x. The odd
        // height must survive the call, while the z of 7 must be replaced and not added to.
        t->SetPosition({c.x - 0.5f, 9.0f, 7.0f});
        scroller->MoveAndScale(*t, {0.5f, 0.0f, 0.0f});
        EXPECT_FLOAT_EQ(t->position().x, c.x);
        EXPECT_FLOAT_EQ(t->position().y, 9.0f);
        EXPECT_FLOAT_EQ(t->position().z, c.z) << "x = " << c.x;
        EXPECT_FLOAT_EQ(t->localScale().x, c.scale) << "x = " << c.x;
    }
}

TEST_F(Carousel, ADragLeftScrollsTheRowAndTheReleaseSnapsTheNextCharacterToTheCentre) {
    Build(1, 500);
    Drag(-120.0f);  // 120 pixels at 0.025 units a pixel: one character's space
    // The new centre is chosen at the release, before the snap has finished moving the row.
    EXPECT_EQ(Centre(), 2);
    EXPECT_EQ(IndexOf(scroller->lastCurrentCharacter()), 1);
    EXPECT_FALSE(scroller->isCurrentCharacterRotating()) << "the drag stopped the turn";
    SettleSnap();
    for (int i = 0; i < kCount; ++i) EXPECT_NEAR(X(i), 3.0f * static_cast<float>(i - 2), 1e-4f);
    EXPECT_NEAR(At(2)->transform()->localScale().x, 1.5f, 1e-4f);
    EXPECT_NEAR(At(2)->transform()->position().z, 2.0f, 1e-4f);
    EXPECT_NEAR(At(1)->transform()->localAngles().y, 0.0f, 1e-3f) << "the old centre turned back to rest";
    EXPECT_TRUE(scroller->isCurrentCharacterRotating()) << "the new centre turns";
    // Character 2 costs 100 and the purse holds 500, so the affordable button is shown.
    EXPECT_EQ(Buttons(), "unlock");
}

TEST_F(Carousel, APressWithoutADragNeitherScrollsNorSnaps) {
    Build(2);
    struct Case {
        const char* what;
        float dx, dy;
    };
    // The second drag would cover 90 * 0.025 = 2.25 units, more than half the spacing of 3, so it
    // would change the centre if its width alone counted. The 31 pixels of vertical travel rule it
    // out.
    for (const Case c : {Case{"too short", 4.0f, 0.0f}, Case{"too steep", 90.0f, 31.0f}}) {
        SCOPED_TRACE(c.what);
        Drag(c.dx, c.dy, 1);
        EXPECT_EQ(Centre(), 2);
        EXPECT_FALSE(scroller->isSnapping());
        for (int i = 0; i < kCount; ++i) EXPECT_FLOAT_EQ(X(i), 3.0f * static_cast<float>(i - 2));
    }
}

TEST_F(Carousel, TheNearestCharacterIsTheFirstInListOrderOnATie) {
    Build(2);
    // From centre 2 the shift puts character 2 at -1.5 and character 3 at 1.5, an exact tie that
    // the earlier one wins. The further 0.01 below makes it 1.51 against 1.49, and character 3
    // takes over.
    for (const auto& c : scroller->listCharacter()) scroller->MoveAndScale(*c->transform(), {-1.5f, 0, 0});
    EXPECT_EQ(IndexOf(scroller->FindCharacterNearestToCenter()), 2) << "2 and 3 stand 1.5 away";
    for (const auto& c : scroller->listCharacter()) scroller->MoveAndScale(*c->transform(), {-0.01f, 0, 0});
    EXPECT_EQ(IndexOf(scroller->FindCharacterNearestToCenter()), 3);
}

TEST_F(Carousel, TheButtonsFollowTheCentreCharacterAndTheBalance) {
    rt.settings().SetInt("MODEL3", 1);
    Build(0, 100);
    EXPECT_EQ(Buttons(), "select") << "free";
    EXPECT_FALSE(scroller->priceText->object()->live()) << "no price for a free character";
    EXPECT_EQ(scroller->totalCoins->text, "100");
    struct Case {
        int step;
        const char* buttons;
        const char* price;
    };
    // The balance stays at 100 throughout. It covers 50 and, exactly, 100; character 3 offers
    // "select" at 150 because it is already bought; 200 is out of reach.
    for (const Case c : {Case{1, "unlock", "50"}, Case{1, "unlock", "100"}, Case{1, "select", "150"},
                         Case{1, "locked", "200"}}) {
        scroller->StepCharacter(c.step);
        SettleSnap();
        EXPECT_EQ(Buttons(), c.buttons) << "character " << Centre();
        EXPECT_TRUE(scroller->priceText->object()->live());
        EXPECT_TRUE(scroller->priceImg->object()->live());
        EXPECT_EQ(scroller->priceText->text, c.price) << "a bought character shows its price too";
    }
}

TEST_F(Carousel, ADragThatEndsOnTheSameCharacterLeavesTheButtonsAsTheyWere) {
    Build(1, 50);
    Drag(-120.0f);
    SettleSnap();
    // 30 pixels are 0.75 units, under half the spacing of 3, so the nearest character is still
    // number 2. The release then records it as both the last and the current one, which is how an
    // unchanged centre shows.
    Drag(30.0f);  // not far enough to change the centre
    SettleSnap();
    ASSERT_EQ(Centre(), 2);
    ASSERT_EQ(scroller->lastCurrentCharacter(), scroller->currentCharacter());
    EXPECT_EQ(Buttons(), "locked");
    // 150 coins would now pay for the character at 100, yet its button keeps the state it got when
    // the centre last changed.
    progress::CoinManager::Instance(rt.runtime())->AddCoins(100);
    rt.Step(3);
    EXPECT_EQ(Buttons(), "locked") << "not refreshed until the centre changes";
    EXPECT_EQ(scroller->totalCoins->text, "150") << "the balance always is";
}

TEST_F(Carousel, UnlockingPaysThroughTheCoinManagerOrLeavesEverythingAsItWas) {
    Build(2, 99);
    auto* sounds = platform::SoundManager::Instance(rt.runtime());
    const int soundsBefore = sounds->soundsPlayed();
    // The handler is called directly although the locked button is showing, which proves that the
    // balance is checked in the handler too and not just by the choice of button. 99 is one coin
    // short of the price.
    scroller->UnlockButton();
    rt.Step();
    EXPECT_EQ(progress::CoinManager::Instance(rt.runtime())->Coins(), 99);
    EXPECT_FALSE(rt.settings().HasKey("MODEL2"));
    EXPECT_EQ(Tint(2), Color(0, 0, 0, 0));
    EXPECT_EQ(Buttons(), "locked");
    EXPECT_EQ(sounds->soundsPlayed(), soundsBefore);

    // One more coin makes the balance equal to the price, which is enough: the purchase goes
    // through and leaves zero.
    progress::CoinManager::Instance(rt.runtime())->AddCoins(1);
    scroller->UnlockButton();
    EXPECT_EQ(progress::CoinManager::Instance(rt.runtime())->Coins(), 0);
    EXPECT_EQ(rt.settings().GetInt("MODEL2"), 1);
    EXPECT_EQ(Tint(2), Color::White());
    EXPECT_TRUE(Shown(scroller->selectButon));
    EXPECT_FALSE(Shown(scroller->unlockButton));
    EXPECT_EQ(sounds->soundsPlayed(), soundsBefore + 1) << "the unlock sound";
}

TEST_F(Carousel, SelectingStoresTheCentreCharacterAndLoadsMain) {
    rt.settings().SetInt("MODEL1", 1);
    Build(0);
    scroller->StepCharacter(1);
    SettleSnap();
    scroller->SelectButton();
    // The index is in the settings as soon as the handler returns, while the scene change needs
    // the frame stepped below.
    EXPECT_EQ(rt.settings().GetInt(progress::CharacterManager::CURRENT_CHARACTER_KEY), 1);
    rt.Step();
    EXPECT_EQ(rt->scenes().activeName(), "Main");
}

TEST_F(Carousel, LeavingLoadsMainAndStoresNothing) {
    Build(3);
    scroller->StepCharacter(-1);
    SettleSnap();
    scroller->Exit();
    rt.Step();
    EXPECT_EQ(rt->scenes().activeName(), "Main");
    // The row was moved to character 2 before leaving, so a 3 here shows that browsing alone does
    // not touch the stored choice.
    EXPECT_EQ(rt.settings().GetInt(progress::CharacterManager::CURRENT_CHARACTER_KEY), 3);
}

TEST_F(Carousel, ArrowKeysStepOneCharacterAndStopAtTheEnds) {
    Build(3);
    rt.Tap(Key::RightArrow);
    rt.Step(2);
    EXPECT_EQ(Centre(), 4);
    // The snap started by the right arrow is still running two frames later, so this press must be
    // dropped and not queued; otherwise the centre would be 3 after the settling below.
    rt.Tap(Key::LeftArrow);  // during the snap: ignored
    rt.Step(2);
    EXPECT_EQ(Centre(), 4);
    SettleSnap();
    rt.Tap(Key::RightArrow);  // the last one: nowhere to go
    rt.Step(2);
    EXPECT_EQ(Centre(), 4);
    EXPECT_FALSE(scroller->isSnapping());
    rt.Tap(Key::LeftArrow);
    rt.Step(2);
    SettleSnap();
    EXPECT_EQ(Centre(), 3);
    EXPECT_NEAR(X(3), 0.0f, 1e-4f);
}

TEST_F(Carousel, APadStickStepsOncePerPush) {
    Build(1);
    rt.script().Connect(rt.frame(), "Pad");
    rt.Step();
    // The push counts once when the stick leaves its rest position. The 60 frames of holding are
    // long enough for a snap to end and a repeated step to show.
    rt.Axis(1, 1, 0.9f);  // left stick right, held
    rt.Step(60);
    EXPECT_EQ(Centre(), 2) << "holding does not keep stepping";
    // A frame with the stick at rest ends the first push, so the d-pad push that follows is
    // counted as a new one.
    rt.Axis(1, 1, 0.0f);
    rt.Step();
    rt.Axis(1, 7, -1.0f);  // d-pad left
    rt.Step(40);
    EXPECT_EQ(Centre(), 1);
}

}  // namespace
}  // namespace characters_test
