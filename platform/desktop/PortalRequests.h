#pragma once
// Calls of the desktop portal's methods that answer later: each returns a request object whose
// Response signal carries the answer. The request's path is named beforehand, so that we listen
// there before calling and miss no answer, however quick.

#include <QDBusConnection>
#include <QHash>
#include <QObject>
#include <QVariantMap>

#include <functional>

class TPortalRequests : public QObject {
    Q_OBJECT

  public:
    // Response codes: 0 granted, 1 cancelled by the user, 2 ended otherwise.
    using TAnswer = std::function<void(uint Code, const QVariantMap& Results)>;

    TPortalRequests(QDBusConnection Bus, QObject* Parent);

    // Calls Method of the portal's Interface with Arguments and then Options; Then gets the
    // Response. Several may be under way. A call the portal refuses outright (no such method,
    // no such session) answers with code 2.
    void Call(const QString& Interface, const QString& Method, QList<QVariant> Arguments,
              QVariantMap Options, TAnswer Then);

    // A name for a request or session object; each is used once in a run.
    static QString NewToken();

    const QDBusConnection& Bus() const { return FBus; }

    static const QString Service;
    static const QString Path;

  private slots:
    void Response(const QDBusMessage& Message);

  private:
    void Answer(const QString& Request, uint Code, const QVariantMap& Results);

    QDBusConnection FBus;
    QHash<QString, TAnswer> FWaiting;
};
