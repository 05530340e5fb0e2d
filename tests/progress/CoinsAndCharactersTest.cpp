// Coins earned and spent, characters unlocked with them, and the chosen character's index.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MemoryBackend.h"
#include "engine/testing/TestRuntime.h"
#include "progress/Character.h"
#include "progress/CharacterManager.h"
#include "progress/CoinManager.h"

using engine::testing::TestRuntime;
using progress::Character;
using progress::CharacterManager;
using progress::CoinManager;

namespace {

class Coins : public ::testing::Test {
protected:
    // Subscribing before a test builds its manager means that raised would also catch an event
    // sent while the manager starts up. The fixture's address serves as the owner of the handler.
    void SetUp() override { CoinManager::CoinsUpdated.Of(rt.runtime()).Add(this, [this](int c) { raised.push_back(c); }); }

    // The starting balance is set inside the build callback, together with adding the component,
    // so it is in place when the manager first works out its balance. Setting it on the returned
    // pointer would come too late, because the balance is already usable when Build returns.
    CoinManager* MakeCoins(int initial) {
        return rt.Build("Coins", [&](engine::SceneObject& o) { o.AddComponent<CoinManager>()->initialCoins = initial; })
            ->GetComponent<CoinManager>();
    }
    // The fields must be filled in the callback: by the time Build returns, the name has been
    // turned into capitals, and that form is the key of the stored unlock flag.
    Character* MakeCharacter(const std::string& name, int price, bool free = false) {
        return rt.Build("Model", [&](engine::SceneObject& o) {
                     auto* c = o.AddComponent<Character>();
                     c->characterName = name;
                     c->price = price;
                     c->isFree = free;
                 })
            ->GetComponent<Character>();
    }

    // Must stay declared before the runtime, whose initialiser passes it to StoreOn; members are
    // initialised in declaration order. Sharing the pointer lets a test read the journal while the
    // store writes to it.
    std::shared_ptr<progress_test::Disk> disk = std::make_shared<progress_test::Disk>();
    TestRuntime rt{1, 1.0f / 60.0f, progress_test::StoreOn(disk)};
    std::vector<int> raised;
};

// The initial 100 is neither stored nor announced. The first change stores 100 + 5 = 105, and
// taking 200 gives -95, since RemoveCoins does not stop at zero. The two changes raise one event
// apiece.
TEST_F(Coins, FirstStartUsesTheInitialBalanceAndWritesNothing) {
    CoinManager* coins = MakeCoins(100);
    rt.Step();
    EXPECT_EQ(coins->Coins(), 100);
    EXPECT_FALSE(rt.settings().HasKey("TOVRA_COINS"));

    coins->AddCoins(5);
    EXPECT_EQ(rt.settings().GetInt("TOVRA_COINS"), 105);
    coins->RemoveCoins(200);
    EXPECT_EQ(coins->Coins(), -95) << "the caller checks the balance";
    EXPECT_EQ(rt.settings().GetInt("TOVRA_COINS"), -95);
    EXPECT_EQ(raised, (std::vector<int>{105, -95}));
    EXPECT_EQ(std::count(disk->journal.begin(), disk->journal.end(), "flush"), 0) << "changes do not flush";
}

// The stored 40 beats the initial 100, and the reward makes it 45 before any frame has run. The
// checks after Step show that the first frame neither reloads the balance nor drops the reward.
TEST_F(Coins, StoredBalanceWinsAndIsReadBeforeTheFirstFrame) {
    rt.settings().SetInt("TOVRA_COINS", 40);
    CoinManager* coins = MakeCoins(100);
    coins->AddCoins(5);  // a reward credited in the frame the manager was created
    EXPECT_EQ(coins->Coins(), 45);
    rt.Step();
    EXPECT_EQ(coins->Coins(), 45);
    EXPECT_EQ(rt.settings().GetInt("TOVRA_COINS"), 45);
}

// Scene B is loaded twice on purpose. The first load brings a second coin manager, which must give
// way to the one from A; the second load does the same to the character manager that the first
// load created.
TEST_F(Coins, OneManagerSurvivesSceneLoads) {
    rt->scenes().Register("A", [](engine::Runtime& r) { r.CreateObject("Coins")->AddComponent<CoinManager>(); });
    rt->scenes().Register("B", [](engine::Runtime& r) {
        r.CreateObject("Coins")->AddComponent<CoinManager>();
        r.CreateObject("Characters")->AddComponent<CharacterManager>();
    });
    rt->scenes().LoadNow("A");
    CoinManager* first = CoinManager::Instance(rt.runtime());
    // Unlike LoadNow, Load is followed by a Step here before the outcome is checked.
    rt->scenes().Load("B");
    rt.Step();
    rt->scenes().Load("B");
    rt.Step();
    EXPECT_EQ(CoinManager::Instance(rt.runtime()), first);
    EXPECT_EQ(rt->FindComponents<CoinManager>().size(), 1u);
    ASSERT_NE(CharacterManager::Instance(rt.runtime()), nullptr);
    EXPECT_EQ(rt->FindComponents<CharacterManager>().size(), 1u);
    EXPECT_TRUE(CharacterManager::Instance(rt.runtime())->object()->keptAcrossLoads());
}

// One balance tried against a price of 50. The unlocked value is also the expected presence of the
// stored flag.
struct UnlockCase {
    int balance;
    bool unlocked;
    int balanceAfter;
};

TEST_F(Coins, UnlockPaysOnlyWithEnoughCoins) {
    // 49 is one coin short and stays untouched, 50 is exactly enough and leaves 0, and 80 leaves
    // 30.
    for (const UnlockCase& c : {UnlockCase{49, false, 49}, UnlockCase{50, true, 0}, UnlockCase{80, true, 30}}) {
        SCOPED_TRACE(c.balance);
        // Wiping the store removes the HERO flag of the previous round; with it, the next
        // character would count as unlocked already and cost nothing.
        rt.settings().DeleteAll();
        rt.settings().SetInt("TOVRA_COINS", c.balance);
        // The manager is built in the first round and reused afterwards, so Reset is what makes it
        // take up the newly stored balance. Without it, the second round would still work with 49
        // coins.
        if (!CoinManager::Instance(rt.runtime())) MakeCoins(0);
        CoinManager::Instance(rt.runtime())->Reset();
        Character* hero = MakeCharacter("Hero", 50);
        EXPECT_EQ(hero->Unlock(), c.unlocked);
        EXPECT_EQ(hero->IsUnlocked(), c.unlocked);
        EXPECT_EQ(CoinManager::Instance(rt.runtime())->Coins(), c.balanceAfter);
        EXPECT_EQ(rt.settings().HasKey("HERO"), c.unlocked);
    }
}

TEST_F(Coins, TheFlagIsFlushedBeforeTheCoinsGoAndASecondUnlockIsFree) {
    rt.settings().SetInt("TOVRA_COINS", 120);
    CoinManager* coins = MakeCoins(0);
    Character* robot = MakeCharacter("robo Kid", 50);
    EXPECT_EQ(robot->characterName, "ROBO KID");
    // Drops the entry left by storing the 120 coins, so the journal holds just what Unlock writes.
    disk->journal.clear();

    ASSERT_TRUE(robot->Unlock());
    // The order matters if the program stops halfway: once the flag is flushed the character is
    // kept, and the coins are taken after that. The reverse order could take the coins and lose
    // the character.
    EXPECT_EQ(disk->journal, (std::vector<std::string>{"set ROBO KID", "flush", "set TOVRA_COINS"}));
    EXPECT_EQ(rt.settings().GetInt("ROBO KID"), 1);
    // The flag is set by now, so this call succeeds without paying: 120 - 50 = 70 remains, and no
    // second event is raised.
    EXPECT_TRUE(robot->Unlock());
    EXPECT_EQ(coins->Coins(), 70);
    EXPECT_EQ(raised, (std::vector<int>{70}));
}

// The price of 999 against a balance of 0 shows that isFree is decided before the price is looked
// at. An unchanged write count shows that no flag is stored either.
TEST_F(Coins, FreeCharactersNeedNoFlagAndNoCoins) {
    MakeCoins(0);
    Character* free = MakeCharacter("Starter", 999, true);
    const auto writes = rt.settings().writeCount();
    EXPECT_TRUE(free->IsUnlocked());
    EXPECT_TRUE(free->Unlock());
    EXPECT_EQ(rt.settings().writeCount(), writes);
}

// A price of 0 rules out a lack of coins as the reason for the refusal.
TEST_F(Coins, WithoutACoinManagerUnlockRefusesWithALogLine) {
    Character* hero = MakeCharacter("Hero", 0);
    EXPECT_FALSE(hero->Unlock());
    EXPECT_FALSE(rt.settings().HasKey("HERO"));
    EXPECT_TRUE(rt.log().Contains("no coin manager"));
}

TEST_F(Coins, TheSelectionIsStoredAndFlushedAtOnce) {
    auto* chars = rt.Create("Characters")->AddComponent<CharacterManager>();
    chars->characters = {{"Ball"}, {"Cube"}, {"Star"}};
    EXPECT_EQ(chars->CurrentCharacterIndex(), 0);
    disk->journal.clear();
    chars->SetCurrentCharacterIndex(2);
    // Unlike a change of coins, a new selection is followed by a flush within the same call.
    EXPECT_EQ(disk->journal, (std::vector<std::string>{"set TOVRA_CURRENT_CHARACTER", "flush"}));
    EXPECT_EQ(chars->CurrentCharacterIndex(), 2);
}

// With three characters the valid indexes are 0 to 2, so 7 becomes 2 and -3 becomes 0.
// CurrentCharacterIndex still returns the raw stored number, so code that indexes the list needs
// the clamped one.
TEST_F(Coins, TheStoredSelectionIsClampedToTheListWhenRead) {
    auto* chars = rt.Create("Characters")->AddComponent<CharacterManager>();
    chars->characters = {{"Ball"}, {"Cube"}, {"Star"}};
    struct Clamp {
        int stored;
        int expected;
    };
    for (const Clamp c : {Clamp{1, 1}, Clamp{7, 2}, Clamp{-3, 0}}) {
        rt.settings().SetInt("TOVRA_CURRENT_CHARACTER", c.stored);
        EXPECT_EQ(chars->ClampedCurrentCharacterIndex(), c.expected) << c.stored;
        EXPECT_EQ(chars->CurrentCharacterIndex(), c.stored) << "clamping writes nothing";
    }
    // With an empty list the result is still 0, which is then no valid index; a caller has to
    // check for an empty list itself.
    chars->characters.clear();
    EXPECT_EQ(chars->ClampedCurrentCharacterIndex(), 0);
}

}  // namespace
