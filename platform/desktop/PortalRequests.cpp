/*
 * Pairs each portal call with its later answer through FWaiting, keyed by the path of the request
 * object. Call stores the callback and subscribes to Response at that path before it sends the
 * message. The answer then comes from Response or from the call's own error reply; both end in
 * Answer, which drops the entry and the subscription and runs the callback.
 */
#include "platform/desktop/PortalRequests.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

const QString TPortalRequests::Service = QStringLiteral("org.freedesktop.portal.Desktop");
const QString TPortalRequests::Path = QStringLiteral("/org/freedesktop/portal/desktop");

namespace {

const QString RequestInterface = QStringLiteral("org.freedesktop.portal.Request");

} // namespace

TPortalRequests::TPortalRequests(QDBusConnection Bus, QObject* Parent)
    : QObject(Parent), FBus(std::move(Bus)) {}

QString TPortalRequests::NewToken() {
    static int Made = 0;
    return QStringLiteral("tesvar%1").arg(++Made);
}

void TPortalRequests::Call(const QString& Interface, const QString& Method,
                           QList<QVariant> Arguments, QVariantMap Options, TAnswer Then) {
    const QString Token = NewToken();
    Options.insert(QStringLiteral("handle_token"), Token);
    // The portal builds the same path from the caller's unique bus name and handle_token: name
    // :1.42 with token tesvar7 gives /org/freedesktop/portal/desktop/request/1_42/tesvar7.
    const QString Request = Path + QLatin1String("/request/") +
                            FBus.baseService().mid(1).replace(QLatin1Char('.'), QLatin1Char('_')) +
                            QLatin1Char('/') + Token;
    FWaiting.insert(Request, std::move(Then));
    FBus.connect(Service, Request, RequestInterface, QStringLiteral("Response"), this,
                 SLOT(Response(QDBusMessage)));
    QDBusMessage Message = QDBusMessage::createMethodCall(Service, Path, Interface, Method);
    Message.setArguments(Arguments << Options);
    auto* Watcher = new QDBusPendingCallWatcher(FBus.asyncCall(Message), this);
    connect(Watcher, &QDBusPendingCallWatcher::finished, this, [this, Request](auto* Done) {
        Done->deleteLater();
        // A plain reply only says that the request was taken on; the entry stays until Response.
        if (Done->isError())
            Answer(Request, 2, {});
    });
}

void TPortalRequests::Response(const QDBusMessage& Message) {
    const QList<QVariant> Arguments = Message.arguments();
    Answer(Message.path(), Arguments.value(0).toUInt(),
           qdbus_cast<QVariantMap>(Arguments.value(1)));
}

void TPortalRequests::Answer(const QString& Request, uint Code, const QVariantMap& Results) {
    const auto Waiting = FWaiting.find(Request);
    if (Waiting == FWaiting.end())
        return;
    // Taken out before it runs: Then may make a Call of its own, whose insert could invalidate
    // Waiting.
    const TAnswer Then = std::move(*Waiting);
    FWaiting.erase(Waiting);
    FBus.disconnect(Service, Request, RequestInterface, QStringLiteral("Response"), this,
                    SLOT(Response(QDBusMessage)));
    Then(Code, Results);
}
