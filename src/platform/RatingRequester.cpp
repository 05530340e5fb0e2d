/*
 * Keeps one stored integer for both count and answer: zero or more counts finished games, a
 * negative value means answered. GameFinished raises the count and may show the alert; Answered
 * then stores the reply or leaves the count as it is.
 */
#include "platform/RatingRequester.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "platform/DeploymentConfig.h"
#include "platform/NativeAlert.h"
#include "platform/StoreAndSocial.h"
#include "platform/StoredKeys.h"

namespace platform {

bool RatingRequester::answered() const { return settings().GetInt(keys::kRatingRequest) < 0; }

bool RatingRequester::GameFinished() {
    if (answered()) return false;
    const int finished = settings().GetInt(keys::kRatingRequest) + 1;
    settings().SetInt(keys::kRatingRequest, finished);
    // With a limit of 3, a stored 2 becomes 3 and goes on to ask. If that alert is closed
    // unanswered, the next game makes 4 and asks again.
    if (finished < gamesBeforeAsking) return false;
    // No store page to rate on: no question that leads nowhere.
    if (!StoreAndSocial::Offers(DeploymentConfig::Of(runtime()).store.rateUrl)) return false;
    auto alert = NativeAlert::Show(runtime(), title, message, yesButton, noButton);
    if (!alert) return false;
    // The alert may outlive this component; through the Ref the handler then finds null and does
    // nothing.
    engine::Ref<RatingRequester> self(this);
    alert->OnComplete([self](int button) {
        if (RatingRequester* r = self.get()) r->Answered(button);
    });
    return true;
}

void RatingRequester::Answered(int button) {
    if (button < 0) return;  // closed without an answer: asked again after the next game
    settings().SetInt(keys::kRatingRequest, button == 0 ? keys::kRatingAnsweredYes : keys::kRatingAnsweredNo);
    if (button != 0) return;
    if (!storeAndSocial) storeAndSocial = object()->GetComponent<StoreAndSocial>();
    if (StoreAndSocial* store = storeAndSocial.get()) store->RateApp();
    else log().Warning("[RatingRequester] no store-and-social component; the store page is not opened");
}

}  // namespace platform
