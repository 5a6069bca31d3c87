/*
 * Checks, with plain Qt objects as senders, that a notice bundles signals for a listener and that
 * the connection lasts only as long as the receiver.
 */
#include "app/foundation/ChangeNotice.h"

#include <QAction>

#include <gtest/gtest.h>

#include <memory>

namespace tavrinox {
namespace {

TEST(ChangeNotice, EverySignalOfTheNoticeReachesTheReactionUntilTheReceiverGoes)
{
    QAction sender;
    const ChangeNotice notice = noticeOf(&sender, &QAction::hovered, &QAction::triggered);
    auto receiver = std::make_unique<QObject>();
    int reactions = 0;
    listen(notice, receiver.get(), [&] { ++reactions; });

    sender.hover();
    sender.trigger();
    EXPECT_EQ(reactions, 2);

    // Destroying the receiver has to cut the connection, because the reaction captures locals by
    // reference and would otherwise still run.
    receiver.reset();
    sender.hover();
    EXPECT_EQ(reactions, 2);
}

TEST(ChangeNotice, ANoticeCarriesTheSignalsArgumentsAndAnEmptyOneJoinsNothing)
{
    QObject sender;
    QObject receiver;
    QStringList names;
    // The argument type is spelled out so that the reaction receives the new name.
    listen(noticeOf<const QString&>(&sender, &QObject::objectNameChanged), &receiver,
           [&](const QString& name) { names.append(name); });
    sender.setObjectName(QStringLiteral("about"));
    EXPECT_EQ(names, QStringList{QStringLiteral("about")});

    listen(ChangeNotice{}, &receiver, [] { ADD_FAILURE() << "an empty notice has nothing to join"; });
}

} // namespace
} // namespace tavrinox
