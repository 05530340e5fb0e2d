// Buying a locked character: its button reads "Buy N" with the coin; with too few coins a
// press (or Return) refuses with a notice of what is missing, in the price's place, for a
// moment, and spends nothing.
#include <gtest/gtest.h>

#include "CarouselFixture.h"
#include "engine/ui/Text.h"
#include "progress/CoinManager.h"

namespace characters_test {

namespace {

std::string Label(const Ref<Button>& b) { return b->object()->FindInTree<Text>(true)->text; }

TEST_F(Carousel, ALockedCharacterOffersBuyNAndAShortPurseIsRefusedInAClearWord) {
    Build(2, 30);
    EXPECT_EQ(Buttons(), "locked");
    EXPECT_EQ(Label(scroller->lockButton), "Buy 100");
    EXPECT_EQ(Label(scroller->unlockButton), "Buy 100");
    EXPECT_TRUE(scroller->lockButton->IsInteractable()) << "the short purse's button still answers";
    EXPECT_FALSE(scroller->noticeText->object()->live());

    rt.Step(2);
    rt.Tap(Key::Return);  // the shown button is kept selected
    rt.Step(2);

    ASSERT_TRUE(scroller->noticeText->object()->live());
    EXPECT_EQ(scroller->noticeText->text, "Not enough coins: 70 more needed");
    EXPECT_FALSE(scroller->priceText->object()->live()) << "the notice takes the price's place";
    EXPECT_EQ(progress::CoinManager::Instance(rt.runtime())->Coins(), 30);
    EXPECT_FALSE(rt.settings().HasKey("MODEL2"));
    rt.StepSeconds(scroller->noticeSeconds + 0.1);
    EXPECT_FALSE(scroller->noticeText->object()->live());
    EXPECT_TRUE(scroller->priceText->object()->live());

    scroller->StepCharacter(-1);
    SettleSnap();
    EXPECT_EQ(Label(scroller->lockButton), "Buy 50");
}

}  // namespace

}  // namespace characters_test
