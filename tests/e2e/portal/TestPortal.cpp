// A minimal desktop portal for the tests, offering global shortcuts on the session bus of
// DBUS_SESSION_BUS_ADDRESS:
//
//   test-portal serve FILE        owns org.freedesktop.portal.Desktop; appends a line
//                                 "ID<TAB>PREFERRED TRIGGER<TAB>DESCRIPTION" to FILE for each
//                                 shortcut a program binds, and grants every request; runs until
//                                 killed
//   test-portal activate ID       has the portal report a press of the shortcut ID (Activated,
//                                 then Deactivated) to the session that bound it
#include "PortalRequest.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QDateTime>
#include <QFile>

#include <cstdio>

namespace {

const QString ShortcutsInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
// The activate command calls this interface on the serving process, because the session's path is
// known only there.
const QString TestInterface = QStringLiteral("org.example.TestPortal");

int Fail(const QString& Text) {
    std::fprintf(stderr, "test-portal: %s\n", qPrintable(Text));
    return 1;
}

// Handles the calls that reach the portal's path. Only one session is remembered: a later
// CreateSession replaces it, and Activate signals whichever came last, so a session must be
// created before a press is reported.
class Portal : public QDBusVirtualObject {
  public:
    explicit Portal(const QString& File) : FFile(File) {}

    // No interfaces are described, so clients must know the methods they call.
    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& Message, const QDBusConnection& Bus) override {
        const QString Member = Message.member();
        // The arguments are read with value(), which gives an invalid QVariant for a missing one
        // instead of reading past the list.
        const QList<QVariant> Args = Message.arguments();
        if (Message.interface() == QLatin1String("org.freedesktop.DBus.Properties") &&
            Member == QLatin1String("Get") && Args.value(0).toString() == ShortcutsInterface &&
            Args.value(1).toString() == QLatin1String("version")) {
            // Get returns a variant, hence the QDBusVariant, and 1u makes the number inside
            // unsigned.
            Bus.send(Message.createReply(QVariant::fromValue(QDBusVariant(1u))));
        } else if (Message.interface() == ShortcutsInterface &&
                   Member == QLatin1String("CreateSession")) {
            const QVariantMap Options = qdbus_cast<QVariantMap>(Args.value(0));
            // Caller ":1.42" with token "abc" gets the path
            // /org/freedesktop/portal/desktop/session/1_42/abc.
            FSession = QDBusObjectPath(
                PortalPath + QLatin1String("/session/") + SenderPart(Message) + QLatin1Char('/') +
                Options.value(QStringLiteral("session_handle_token")).toString());
            // The handle goes out as a string here, while the signals below carry it as an object
            // path.
            Answer(Message, Bus, Options, {{QStringLiteral("session_handle"), FSession.path()}});
        } else if (Message.interface() == ShortcutsInterface &&
                   Member == QLatin1String("BindShortcuts")) {
            // Recording comes before the answer, so a program that has its response can rely on
            // the attempt to write the lines being over.
            Record(Args.value(1).value<QDBusArgument>());
            Answer(Message, Bus, qdbus_cast<QVariantMap>(Args.value(3)), {});
        } else if (Message.interface() == TestInterface && Member == QLatin1String("Activate")) {
            // The reply is sent ahead of the signals, so the end of the activate command does not
            // prove that the program has seen the press.
            Bus.send(Message.createReply());
            for (const char* Signal : {"Activated", "Deactivated"}) {
                QDBusMessage Press = QDBusMessage::createSignal(PortalPath, ShortcutsInterface,
                                                                QLatin1String(Signal));
                // The order and types of these arguments form the signal's signature; the cast
                // keeps the timestamp an unsigned 64-bit number. The id is passed on without
                // checking that it was bound.
                Press << QVariant::fromValue(FSession) << Args.value(0).toString()
                      << QVariant::fromValue(
                             static_cast<qulonglong>(QDateTime::currentMSecsSinceEpoch()))
                      << QVariantMap();
                Bus.send(Press);
            }
        } else {
            Bus.send(Message.createErrorReply(
                QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"), Member));
        }
        // True tells Qt that the message is dealt with. Each branch above has sent a reply, so the
        // caller is not left waiting.
        return true;
    }

  private:
    // Every request is granted.
    static void Answer(const QDBusMessage& Message, const QDBusConnection& Bus,
                       const QVariantMap& Options, const QVariantMap& Results) {
        // Code 0 in the Response signal means success.
        AnswerRequest(Message, Bus, Options, 0, Results);
    }

    void Record(const QDBusArgument& Shortcuts) const {
        QFile Out(FFile);
        // If the file cannot be opened nothing is recorded, yet the binding is still granted.
        if (!Out.open(QIODevice::Append | QIODevice::Text))
            return;
        // A QDBusArgument is read strictly in sequence, so the begin and end calls must mirror the
        // array of (id, properties) structures.
        Shortcuts.beginArray();
        while (!Shortcuts.atEnd()) {
            QString Id;
            QVariantMap Properties;
            Shortcuts.beginStructure();
            Shortcuts >> Id >> Properties;
            Shortcuts.endStructure();
            // A property the program left out becomes empty text, so its tab is still written and
            // the columns keep their places.
            Out.write((Id + QLatin1Char('\t') +
                       Properties.value(QStringLiteral("preferred_trigger")).toString() +
                       QLatin1Char('\t') +
                       Properties.value(QStringLiteral("description")).toString() +
                       QLatin1Char('\n'))
                          .toUtf8());
        }
        Shortcuts.endArray();
    }

    QString FFile;
    // The session created last, carried by both signals of a press.
    QDBusObjectPath FSession;
};

int Serve(const QString& File) {
    QDBusConnection Bus = QDBusConnection::sessionBus();
    // The bus keeps a pointer to this object, so it is static and outlives the function.
    static Portal Served(File);
    // The object is registered before the name, so a client that waits for the name to appear
    // finds the object already there.
    if (!Bus.registerVirtualObject(PortalPath, &Served) ||
        !Bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop")))
        return Fail(Bus.lastError().message());
    return QCoreApplication::exec();
}

int Activate(const QString& Id) {
    QDBusMessage Call =
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.portal.Desktop"), PortalPath,
                                       TestInterface, QStringLiteral("Activate"));
    Call << Id;
    // Blocks for at most 10000 ms; an error reply or a timeout ends in Fail and exit code 1.
    const QDBusMessage Reply = QDBusConnection::sessionBus().call(Call, QDBus::Block, 10000);
    return Reply.type() == QDBusMessage::ReplyMessage ? 0 : Fail(Reply.errorMessage());
}

} // namespace

int main(int argc, char* argv[]) {
    // The application object must exist before the session bus is used and before Serve enters the
    // event loop.
    QCoreApplication App(argc, argv);
    const QStringList Args = App.arguments().mid(1);
    if (Args.size() == 2 && Args[0] == QLatin1String("serve"))
        return Serve(Args[1]);
    if (Args.size() == 2 && Args[0] == QLatin1String("activate"))
        return Activate(Args[1]);
    return Fail(QStringLiteral("unknown command; see the comment at the top of its source"));
}
