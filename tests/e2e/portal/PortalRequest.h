#pragma once
// How the tests' portals answer a call that the real one answers later: the path of the request
// object goes back at once, its Response signal follows.

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QVariantMap>

inline const QString PortalPath = QStringLiteral("/org/freedesktop/portal/desktop");

// The caller's unique name as the portal writes it into object paths.
inline QString SenderPart(const QDBusMessage& Message) {
    return Message.service().mid(1).replace(QLatin1Char('.'), QLatin1Char('_'));
}

// Options are the call's own, which name the request object.
inline void AnswerRequest(const QDBusMessage& Message, const QDBusConnection& Bus,
                          const QVariantMap& Options, uint Code, const QVariantMap& Results) {
    const QString Request = PortalPath + QLatin1String("/request/") + SenderPart(Message) +
                            QLatin1Char('/') +
                            Options.value(QStringLiteral("handle_token")).toString();
    Bus.send(Message.createReply(QVariant::fromValue(QDBusObjectPath(Request))));
    QDBusMessage Response = QDBusMessage::createSignal(
        Request, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
    Response << Code << Results;
    Bus.send(Response);
}
