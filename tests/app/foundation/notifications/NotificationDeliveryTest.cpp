/*
 * Follows a notification from the permission check through posting to the click that reveals its
 * file, with a fake centre and a fake revealer standing at the two ends. The controller reads the
 * authorization status, asks if it was never decided, and posts when the outcome allows it. The
 * file's path travels in the request's user info and is turned back into a URL when the user
 * responds. The remaining tests cover how long the response handler and a waiting delivery live,
 * and the texts shown for a status.
 */
#include "app/foundation/localization/AppStrings.h"
#include "app/foundation/notifications/NotificationAuthorizationStatusText.h"
#include "app/foundation/notifications/NotificationDeliveryController.h"
#include "platform/fake/FakeFileRevealer.h"
#include "platform/fake/FakeUserNotificationCenter.h"
#include "tests/support/QtPrinters.h"

#include <QCoro/QCoroTask>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace tavrinox;
using Status = NotificationAuthorizationStatus;

namespace {

// The centre and the revealer are shared with the controller, so a test can set them up beforehand
// and read them afterwards. They come first because the controller is constructed from them.
struct Fixture {
    std::shared_ptr<FakeUserNotificationCenter> center = std::make_shared<FakeUserNotificationCenter>();
    std::shared_ptr<FakeFileRevealer> revealer = std::make_shared<FakeFileRevealer>();
    NotificationDeliveryController controller{center, revealer};

    // waitFor runs the event loop until the coroutine has finished, so a test can check the
    // results on the next line.
    Status deliver(std::optional<QUrl> url = std::nullopt)
    {
        return QCoro::waitFor(controller.deliver(QStringLiteral("Saved"), QStringLiteral("shot.png"), url));
    }
};

} // namespace

TEST(NotificationDelivery, AsksOnlyWhenNeverAskedAndPostsOnlyWhenAllowed)
{
    struct Case {
        Status initial;
        Status afterPrompt;
        bool requestFails;
        int requests;
        bool posted;
        Status result;
    };
    // Where no prompt is expected, the status after a prompt is set to a different one, so a
    // needless request would change the result: denied would turn into authorized and be posted.
    // The value 9 lies outside the named statuses; it is returned as it is, with neither a prompt
    // nor a post.
    const Case cases[] = {
        {Status::notDetermined, Status::authorized, false, 1, true, Status::authorized},
        {Status::notDetermined, Status::denied, false, 1, false, Status::denied},
        // A failed request is ignored: the status read afterwards decides.
        {Status::notDetermined, Status::authorized, true, 1, true, Status::authorized},
        {Status::provisional, Status::denied, false, 0, true, Status::provisional},
        {Status::ephemeral, Status::denied, false, 0, true, Status::ephemeral},
        {Status::authorized, Status::denied, false, 0, true, Status::authorized},
        {Status::denied, Status::authorized, false, 0, false, Status::denied},
        {static_cast<Status>(9), Status::authorized, false, 0, false, static_cast<Status>(9)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.initial));
        Fixture f;
        f.center->status = c.initial;
        f.center->statusAfterRequest = c.afterPrompt;
        f.center->requestFails = c.requestFails;
        EXPECT_EQ(f.deliver(), c.result);
        EXPECT_EQ(f.center->authorizationRequests, c.requests);
        EXPECT_EQ(f.center->added.size(), c.posted ? 1 : 0);
    }
}

TEST(NotificationDelivery, PostFailureIsSwallowed)
{
    Fixture f;
    f.center->status = Status::authorized;
    f.center->addFails = true;
    // The result is the permission status, not whether the post succeeded, so it is still
    // authorized although nothing was added.
    EXPECT_EQ(f.deliver(), Status::authorized);
    EXPECT_TRUE(f.center->added.isEmpty());
}

TEST(NotificationDelivery, EachDeliveryIsItsOwnNotification)
{
    Fixture f;
    f.center->status = Status::authorized;
    f.deliver(QUrl::fromLocalFile(QStringLiteral("/home/u/Pictures/shot.png")));
    f.deliver();
    ASSERT_EQ(f.center->added.size(), 2);
    // The part after the prefix is a UUID in capitals without braces. QUuid's own default text has
    // lower-case letters and braces, so it would not match.
    const QRegularExpression format(
        QStringLiteral("^tavrinox\\.capture\\.[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
    for (const NotificationRequest& r : f.center->added) {
        EXPECT_TRUE(format.match(r.identifier).hasMatch()) << r.identifier.toStdString();
        EXPECT_EQ(r.title, "Saved");
        EXPECT_EQ(r.body, "shot.png");
        EXPECT_TRUE(r.playsDefaultSound);
    }
    // Two deliveries with the same title and body still differ in identifier, which is what lets a
    // click be matched to its own delivery.
    EXPECT_NE(f.center->added[0].identifier, f.center->added[1].identifier);
    EXPECT_EQ(f.center->added[0].userInfo, (NotificationUserInfo{{"brevolin.revealPath", "/home/u/Pictures/shot.png"}}));
    EXPECT_TRUE(f.center->added[1].userInfo.isEmpty());
}

TEST(NotificationDelivery, UserInfoKeepsOnlyStandardizedFilePaths)
{
    struct Case {
        std::optional<QUrl> url;
        QString stored;  // empty: no entry
    };
    // The "." goes and "b/.." cancels out, which leaves /tmp/a/c.png. Spaces and "ü" are stored as
    // plain characters, not percent-encoded, and a web address leaves no entry because it is not a
    // local file.
    const Case cases[] = {
        {QUrl::fromLocalFile("/tmp/a/./b/../c.png"), "/tmp/a/c.png"},
        {QUrl::fromLocalFile("/tmp/with space/ü.png"), "/tmp/with space/ü.png"},
        {QUrl("https://example.com/c.png"), ""},
        {std::nullopt, ""},
    };
    for (const Case& c : cases) {
        const NotificationUserInfo info = UserNotificationService::userInfo(c.url);
        if (c.stored.isEmpty()) {
            EXPECT_TRUE(info.isEmpty());
        } else {
            EXPECT_EQ(info, (NotificationUserInfo{{UserNotificationService::revealPathKey, c.stored}}));
        }
    }
}

TEST(NotificationDelivery, RevealURLNeedsANonEmptyStoredPath)
{
    // The path is standardised on reading too: "/x/.." cancels out and leaves /y/z.png. An empty
    // path counts the same as a missing key.
    EXPECT_EQ(UserNotificationService::revealURL({{"brevolin.revealPath", "/x/../y/z.png"}}),
              QUrl::fromLocalFile("/y/z.png"));
    EXPECT_EQ(UserNotificationService::revealURL({{"brevolin.revealPath", ""}}), std::nullopt);
    EXPECT_EQ(UserNotificationService::revealURL({{"other", "/y/z.png"}}), std::nullopt);
    EXPECT_EQ(UserNotificationService::revealURL({}), std::nullopt);
}

TEST(NotificationDelivery, OnlyAClickOnTheNotificationRevealsItsFile)
{
    Fixture f;
    f.center->status = Status::authorized;
    // The file need not exist any more: its stored path is still revealed.
    f.deliver(QUrl::fromLocalFile("/nonexistent/deleted.png"));
    f.deliver();
    const QString withFile = f.center->added[0].identifier;
    const QString withoutFile = f.center->added[1].identifier;

    // Each of these two responses lacks one condition: the first has a file but is not the default
    // action, the second is the default action but has no file. Neither may reveal anything.
    ASSERT_TRUE(f.center->respond(withFile, QStringLiteral("dismiss")));
    ASSERT_TRUE(f.center->respond(withoutFile, defaultNotificationActionIdentifier));
    EXPECT_TRUE(f.revealer->revealed.isEmpty());

    // The same notification with the default action now meets both conditions, and its path is the
    // single one revealed.
    ASSERT_TRUE(f.center->respond(withFile, defaultNotificationActionIdentifier));
    EXPECT_EQ(f.revealer->revealed, QStringList{"/nonexistent/deleted.png"});
}

TEST(NotificationDelivery, ServiceStopsAnsweringWhenGone)
{
    auto center = std::make_shared<FakeUserNotificationCenter>();
    {
        // The service registers its response handler on construction and removes it on
        // destruction. The centre outlives it here, as a shared centre can, and a handler left
        // behind would answer for a service that is gone.
        UserNotificationService service(center, std::make_shared<FakeFileRevealer>());
        EXPECT_TRUE(center->hasResponseHandler());
    }
    EXPECT_FALSE(center->hasResponseHandler());
}

TEST(NotificationDelivery, StatusTextsAndLogNames)
{
    struct Case {
        Status status;
        AppLanguage language;
        QString text;
        QString name;
    };
    // Provisional and ephemeral share the text "Allowed" but keep separate log names. The text
    // follows the language and the name does not: Korean and Spanish both give notDetermined. A
    // value outside the enumeration gets a fallback for each.
    const Case cases[] = {
        {Status::notDetermined, AppLanguage::korean, "요청 안 됨", "notDetermined"},
        {Status::notDetermined, AppLanguage::spanish, "Sin solicitar", "notDetermined"},
        {Status::denied, AppLanguage::english, "Needs setup", "denied"},
        {Status::authorized, AppLanguage::spanish, "Permitido", "authorized"},
        {Status::provisional, AppLanguage::english, "Allowed", "provisional"},
        {Status::ephemeral, AppLanguage::english, "Allowed", "ephemeral"},
        {static_cast<Status>(5), AppLanguage::english, "Not verified", "unknown"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(notificationAuthorizationStatusText(c.status, c.language), c.text);
        EXPECT_EQ(notificationAuthorizationStatusName(c.status), c.name);
    }
}

TEST(NotificationDelivery, ADeliveryStillWaitingWhenItsControllerGoesFinishesOnWhatItOwns)
{
    auto center = std::make_shared<FakeUserNotificationCenter>();
    center->status = Status::authorized;
    // The delay holds the delivery at its status check, which leaves time to destroy the
    // controller while it waits.
    center->statusDelay = std::chrono::milliseconds(20);
    // Posts are counted outside the centre, because the centre should no longer exist when the
    // count is read.
    int posted = 0;
    center->onAdd = [&posted](const NotificationRequest&) { ++posted; };
    // Taken before the move below, which leaves center empty. A weak pointer watches the object
    // without keeping it alive.
    const std::weak_ptr<FakeUserNotificationCenter> watched = center;
    auto controller = std::make_unique<NotificationDeliveryController>(std::move(center),
                                                                       std::make_shared<FakeFileRevealer>());

    // A QCoro task starts running when it is called, so the delivery is already under way when the
    // controller goes.
    QCoro::Task<Status> delivery =
        controller->deliver(QStringLiteral("Saved"), QStringLiteral("shot.png"), std::nullopt);
    // With the controller gone and the local pointer moved away, the waiting coroutine has to be
    // what keeps the centre alive.
    controller.reset();
    ASSERT_FALSE(watched.expired()) << "the waiting delivery lost its notification centre";

    EXPECT_EQ(QCoro::waitFor(std::move(delivery)), Status::authorized);
    EXPECT_EQ(posted, 1);
    // Once the delivery is done, its share of the centre must be released too; a reference kept
    // anywhere else would show up here.
    EXPECT_TRUE(watched.expired()) << "the finished delivery still holds the centre";
}
