// The RemoteDesktop portal's keyboard for the tests, on the session bus of
// DBUS_SESSION_BUS_ADDRESS, standing in for the compositor: the keys it is told go to the X
// display's focused window through XTest, as a compositor delivers them to a native window.
//
//   test-remote-desktop serve NAME LOG [refuse]
//       a desktop's backend behind xdg-desktop-portal: owns NAME (the DBusName of its .portal
//       file) and serves the backend's interface
//   test-remote-desktop frontend LOG
//       the portal itself as newer versions offer it, remembering a consent: owns
//       org.freedesktop.portal.Desktop and serves version 2 of the interface
//
// Each Start that would show the user the consent dialog appends a line "consent" to LOG; one
// given the restore token of the latest consent shows none. It grants the keyboard, with a new
// restore token when asked to keep the consent, or, told "refuse", answers as a user who
// cancelled. Runs until killed.
#include "PortalRequest.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QFile>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr uint KeyboardDevice = 1;
constexpr uint KeptUntilRevoked = 2;

int Fail(const QString& Text) {
    std::fprintf(stderr, "test-remote-desktop: %s\n", qPrintable(Text));
    return 1;
}

class RemoteDesktop : public QDBusVirtualObject {
  public:
    // The portal's interface answers by signals on request objects, its backend's by replies;
    // their arguments differ only in where the options are.
    RemoteDesktop(bool Frontend, const QString& Log, bool Refuse, xcb_connection_t* Display)
        : FFrontend(Frontend), FLog(Log), FRefuse(Refuse), FDisplay(Display),
          FSymbols(xcb_key_symbols_alloc(Display)) {}

    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& Message, const QDBusConnection& Bus) override {
        const QString Member = Message.member();
        const QList<QVariant> Args = Message.arguments();
        const QVariantMap Properties = {{QStringLiteral("AvailableDeviceTypes"), KeyboardDevice},
                                        {QStringLiteral("version"), FFrontend ? 2u : 1u}};
        const QString Interface = FFrontend
                                      ? QStringLiteral("org.freedesktop.portal.RemoteDesktop")
                                      : QStringLiteral("org.freedesktop.impl.portal.RemoteDesktop");
        // The portal offers nothing else: programs that ask for more go without it.
        if (Message.interface() == QLatin1String("org.freedesktop.DBus.Properties") &&
            Args.value(0).toString() == Interface) {
            if (Member == QLatin1String("GetAll"))
                Bus.send(Message.createReply(QVariant::fromValue(Properties)));
            else
                Bus.send(Message.createReply(
                    QVariant::fromValue(QDBusVariant(Properties.value(Args.value(1).toString())))));
        } else if (Message.interface() != Interface &&
                   !Message.interface().endsWith(QLatin1String("Session")) &&
                   !Message.interface().endsWith(QLatin1String("Request"))) {
            Bus.send(Message.createErrorReply(
                QStringLiteral("org.freedesktop.DBus.Error.UnknownInterface"), Member));
        } else if (Member == QLatin1String("CreateSession")) {
            // The backend is given the session's path; the portal names it.
            const QVariantMap Options = qdbus_cast<QVariantMap>(Args.value(FFrontend ? 0 : 3));
            QVariantMap Results;
            if (FFrontend)
                Results.insert(
                    QStringLiteral("session_handle"),
                    QVariant::fromValue(QDBusObjectPath(
                        PortalPath + QLatin1String("/session/") + SenderPart(Message) +
                        QLatin1Char('/') +
                        Options.value(QStringLiteral("session_handle_token")).toString())));
            Answer(Message, Bus, Options, 0, Results);
        } else if (Member == QLatin1String("SelectDevices")) {
            const QVariantMap Options = qdbus_cast<QVariantMap>(Args.value(FFrontend ? 1 : 3));
            FToken = Options.value(QStringLiteral("restore_token")).toString();
            FKeep = Options.value(QStringLiteral("persist_mode")).toUInt() == KeptUntilRevoked;
            Answer(Message, Bus, Options, 0, {});
        } else if (Member == QLatin1String("Start")) {
            Start(Message, Bus, qdbus_cast<QVariantMap>(Args.value(FFrontend ? 2 : 4)));
        } else if (Member == QLatin1String("NotifyKeyboardKeysym")) {
            Bus.send(Message.createReply());
            Key(static_cast<std::uint32_t>(Args.value(2).toInt()), Args.value(3).toUInt() != 0);
        } else if (Member == QLatin1String("Close")) {
            Bus.send(Message.createReply());
        } else {
            Bus.send(Message.createErrorReply(
                QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"), Member));
        }
        return true;
    }

  private:
    void Start(const QDBusMessage& Message, const QDBusConnection& Bus,
               const QVariantMap& Options) {
        // A token serves once.
        const bool Restored = !FToken.isEmpty() && FToken == std::exchange(FIssued, {});
        if (!Restored)
            Record(QStringLiteral("consent"));
        if (FRefuse && !Restored) {
            Answer(Message, Bus, Options, 1, {});
            return;
        }
        QVariantMap Results = {{QStringLiteral("devices"), KeyboardDevice}};
        if (FKeep) {
            FIssued = QStringLiteral("token%1").arg(++FTokens);
            Results.insert(QStringLiteral("restore_token"), FIssued);
        }
        Answer(Message, Bus, Options, 0, Results);
    }

    void Answer(const QDBusMessage& Message, const QDBusConnection& Bus, const QVariantMap& Options,
                uint Code, const QVariantMap& Results) const {
        if (!FFrontend) {
            Bus.send(Message.createReply(QList<QVariant>{Code, QVariant::fromValue(Results)}));
            return;
        }
        AnswerRequest(Message, Bus, Options, Code, Results);
    }

    void Record(const QString& Line) const {
        QFile Out(FLog);
        if (Out.open(QIODevice::Append | QIODevice::Text))
            Out.write((Line + QLatin1Char('\n')).toUtf8());
    }

    void Key(std::uint32_t KeySym, bool Pressed) const {
        xcb_keycode_t* Codes = xcb_key_symbols_get_keycode(FSymbols, KeySym);
        if (!Codes)
            return;
        if (Codes[0] != XCB_NO_SYMBOL)
            xcb_test_fake_input(FDisplay, Pressed ? XCB_KEY_PRESS : XCB_KEY_RELEASE, Codes[0],
                                XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        std::free(Codes);
        xcb_flush(FDisplay);
    }

    bool FFrontend;
    QString FLog;
    bool FRefuse;
    xcb_connection_t* FDisplay;
    xcb_key_symbols_t* FSymbols;
    // What the latest SelectDevices asked for, and the token of the latest consent.
    QString FToken;
    bool FKeep = false;
    QString FIssued;
    int FTokens = 0;
};

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication App(argc, argv);
    const QStringList Args = App.arguments().mid(1);
    const bool Frontend = Args.size() == 2 && Args[0] == QLatin1String("frontend");
    if (!Frontend && (Args.size() < 3 || Args[0] != QLatin1String("serve")))
        return Fail(QStringLiteral("unknown command; see the comment at the top of its source"));
    xcb_connection_t* Display = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(Display))
        return Fail(QStringLiteral("no X display"));
    QDBusConnection Bus = QDBusConnection::sessionBus();
    static RemoteDesktop Served(Frontend, Frontend ? Args[1] : Args[2],
                                Args.value(3) == QLatin1String("refuse"), Display);
    if (!Bus.registerVirtualObject(PortalPath, &Served, QDBusConnection::SubPath) ||
        !Bus.registerService(Frontend ? QStringLiteral("org.freedesktop.portal.Desktop") : Args[1]))
        return Fail(Bus.lastError().message());
    return QCoreApplication::exec();
}
