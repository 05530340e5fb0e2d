// The Android bridge and the deployment values that the framework reads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/SceneObject.h"
#include "engine/testing/TempFolder.h"
#include "engine/testing/TestRuntime.h"
#include "framework/Utilities.h"
#include "platform/AndroidBridge.h"
#include "platform/DeploymentConfig.h"
#include "platform/StoreAndSocial.h"

using namespace engine;
using engine::testing::TestRuntime;
using framework::Utilities;
using platform::AndroidBridgeError;
using platform::DeploymentConfig;

namespace {

TEST(AndroidBridge, PassesNameAndArgumentsUnchangedAndRaisesForUnknownMethods) {
    TestRuntime rt;
    std::vector<std::any> seen;
    platform::AndroidBridge::Of(rt.runtime()).Register("vibrate", [&](const platform::AndroidArgs& args) {
        // Each call replaces seen as a whole, so the checks on the two arguments must stand before
        // the later calls that pass only one.
        seen = args;
        return std::any(std::any_cast<int>(args.at(0)) * 2);
    });
    // The handler doubles the first argument, 250, and the template argument says which type to
    // take out of the returned std::any.
    EXPECT_EQ(Utilities::CallExternalAndroid<int>(rt.runtime(), "vibrate", {250, std::string("soft")}), 500);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(std::any_cast<std::string>(seen[1]), "soft");
    // Without a template argument the int that the handler returns is not asked for, so there is
    // no type to mismatch.
    EXPECT_NO_THROW(Utilities::CallExternalAndroid(rt.runtime(), "vibrate", {1}));

    try {
        Utilities::CallExternalAndroid(rt.runtime(), "openCamera", {});
        FAIL() << "an unknown method must raise";
    } catch (const AndroidBridgeError& e) {
        // The message must quote the method's name, which tells the reader of a log which call had
        // no handler.
        EXPECT_NE(std::string(e.what()).find("\"openCamera\""), std::string::npos) << e.what();
    }
    // The handler runs and returns the int 2; the failure comes from asking for a string.
    EXPECT_THROW(Utilities::CallExternalAndroid<std::string>(rt.runtime(), "vibrate", {1}), AndroidBridgeError)
        << "a result of another type is an error, not a silent default";

    platform::AndroidBridge::Of(rt.runtime()).Unregister("vibrate");
    EXPECT_THROW(Utilities::CallExternalAndroid(rt.runtime(), "vibrate", {1}), AndroidBridgeError);
}

class DeploymentFile : public ::testing::Test {
protected:
    std::string Write(const std::string& text) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the path is returned. Writing again replaces the old content under the same path.
        std::ofstream(path_) << text;
        return path_.string();
    }
    engine::testing::TempFolder scratch_{"holeshot-deployment"};
    // Built from scratch_, so it has to stay declared after it: members are initialised in the
    // order of their declaration.
    std::filesystem::path path_ = scratch_ / "deployment.json";
    Log log_;
    DeploymentFile() { log_.SetEcho(false); }
};

TEST_F(DeploymentFile, TheShippedFileIsCompleteAndLoadsOncePerRuntime) {
    TestRuntime rt;
    const DeploymentConfig& config = DeploymentConfig::Of(rt.runtime());
    // The failure text shows the first logged line; the empty check keeps front() from being
    // called on an empty list.
    EXPECT_EQ(rt.log().Count(LogLevel::Warning), 0u) << (rt.log().Lines().empty() ? "" : rt.log().Lines().front().text);
    EXPECT_EQ(config.source, DeploymentConfig::DefaultPath());
    EXPECT_FALSE(config.ads.androidBannerAdUnitID.empty());
    // The project has no store, social or more-games pages yet: their buttons are hidden, and no
    // placeholder address is shipped to be opened instead.
    for (const std::string* address : {&config.store.rateUrl, &config.store.moreGamesUrl, &config.store.twitterUrl, &config.store.facebookUrl,
                                       &config.share.url, &config.testPanel.sampleURL, &config.testPanel.socialURL}) {
        // An address in the shipped file is either empty, which hides its button, or one that
        // Offers accepts; anything between would fail here.
        EXPECT_TRUE(address->empty() || platform::StoreAndSocial::Offers(*address)) << *address;
        EXPECT_EQ(address->find(".example"), std::string::npos) << *address;
    }
    EXPECT_FALSE(config.testPanel.sampleText.empty());
    // Compared by address: the second call must hand back the object that is already kept, not an
    // equal one loaded again.
    EXPECT_EQ(&DeploymentConfig::Of(rt.runtime()), &config);

    DeploymentConfig mine;
    mine.store.rateUrl = "https://elsewhere.example/";
    // Use puts other values in place for this runtime, so it comes after the checks on what the
    // shipped file holds.
    DeploymentConfig::Use(rt.runtime(), mine);
    EXPECT_EQ(DeploymentConfig::Of(rt.runtime()).store.rateUrl, "https://elsewhere.example/");
}

TEST(StoreAndSocialPages, APageWithoutAWebAddressHasItsButtonHidden) {
    struct Case {
        const char* address;
        bool shown;
    };
    // The file: address shows that being non-empty is not enough. Each case gets its own runtime,
    // so the button starts out fresh.
    for (const Case& c : {Case{"", false}, Case{"file:///etc/passwd", false}, Case{"https://a.example.org/x", true}}) {
        TestRuntime rt;
        engine::SceneObject* button = rt.Create("Btn_Rate");
        EXPECT_EQ(platform::StoreAndSocial::ShowOnlyWhenOffered(*button, c.address), c.shown) << c.address;
        EXPECT_EQ(button->live(), c.shown) << c.address;
    }
}

TEST_F(DeploymentFile, AMissingFileKeepsEveryDefaultAndSaysWhichFile) {
    const DeploymentConfig defaults;
    const DeploymentConfig config = DeploymentConfig::Load("/nonexistent/holeshot/deployment.json", log_);
    EXPECT_EQ(config.testPanel.sampleText, defaults.testPanel.sampleText);
    // A loaded file leaves its path in source; here nothing was read, so it stays empty.
    EXPECT_EQ(config.source, "");
    // One warning for the whole file, not one for each field that could not be filled.
    ASSERT_EQ(log_.Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(log_.Contains("[DeploymentConfig] /nonexistent/holeshot/deployment.json: cannot be read"));
}

TEST_F(DeploymentFile, WrongOrMissingFieldsNameTheFileAndFieldAndKeepTheirDefaults) {
    const DeploymentConfig defaults;
    // Four kinds of trouble in one file: a number and a null where strings belong, a section that
    // is not an object, and fields left out. The two good values, placementId and share.text, sit
    // beside bad or missing ones to show that each field is judged by itself.
    const std::string path = Write(R"({
        "ads": {"androidBannerAdUnitID": 12345, "placementId": "video"},
        "store": "not an object",
        "share": {"text": "Beat me!"},
        "testPanel": {"sampleText": null}
    })");
    const DeploymentConfig config = DeploymentConfig::Load(path, log_);
    EXPECT_EQ(config.ads.placementId, "video");
    EXPECT_EQ(config.share.text, "Beat me!");
    EXPECT_EQ(config.ads.androidBannerAdUnitID, "");
    EXPECT_EQ(config.testPanel.sampleText, defaults.testPanel.sampleText);
    EXPECT_TRUE(log_.Contains("[DeploymentConfig] " + path +
                              ": field \"ads.androidBannerAdUnitID\" should be a string but is number"));
    EXPECT_TRUE(log_.Contains(path + ": field \"testPanel.sampleText\" should be a string but is null"));
    // "store" is present but is a string, so its fields cannot be looked up and are reported as
    // missing.
    EXPECT_TRUE(log_.Contains(path + ": field \"store.rateUrl\" is missing"));
    EXPECT_TRUE(log_.Contains(path + ": field \"share.url\" is missing"));

    log_.Clear();
    // The text stops in the middle of an object and cannot be parsed, so the complaint is about
    // the file and not about single fields. Write reuses path_, which is why path from above still
    // names it.
    const DeploymentConfig broken = DeploymentConfig::Load(Write("{ \"ads\": "), log_);
    EXPECT_EQ(broken.share.text, defaults.share.text);
    EXPECT_TRUE(log_.Contains(path + ": is not a JSON object"));
}

}  // namespace
