// A desktop's backend of the portal's RemoteDesktop interface for the tests, standing in for
// the compositor behind xdg-desktop-portal on the session bus of DBUS_SESSION_BUS_ADDRESS:
//
//   test-remote-desktop serve NAME LOG [refuse]
//       owns NAME (the DBusName of its .portal file) and serves the backend's interface. Each
//       Start that would show the user the consent dialog appends a line "consent" to LOG (with
//       " TOKEN" when it was given the token of an earlier consent, which needs no dialog). It
//       grants the keyboard with a restore token, or, told "refuse", answers as a user who
//       cancelled. The keys it is told go to the X display's focused window through XTest, as
//       a compositor would deliver them to a native window. Runs until killed.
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

const QString PortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString BackendInterface = QStringLiteral("org.freedesktop.impl.portal.RemoteDesktop");
constexpr uint KeyboardDevice = 1;

int Fail(const QString& Text) {
    std::fprintf(stderr, "test-remote-desktop: %s\n", qPrintable(Text));
    return 1;
}

class Backend : public QDBusVirtualObject {
  public:
    Backend(const QString& Log, bool Refuse, xcb_connection_t* Display)
        : FLog(Log), FRefuse(Refuse), FDisplay(Display), FSymbols(xcb_key_symbols_alloc(Display)) {}

    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& Message, const QDBusConnection& Bus) override {
        const QString Member = Message.member();
        const QList<QVariant> Args = Message.arguments();
        const QVariantMap Properties = {{QStringLiteral("AvailableDeviceTypes"), KeyboardDevice},
                                        {QStringLiteral("version"), 1u}};
        if (Message.interface() == QLatin1String("org.freedesktop.DBus.Properties")) {
            if (Member == QLatin1String("GetAll"))
                Bus.send(Message.createReply(QVariant::fromValue(Properties)));
            else
                Bus.send(Message.createReply(
                    QVariant::fromValue(QDBusVariant(Properties.value(Args.value(1).toString())))));
        } else if (Member == QLatin1String("CreateSession") ||
                   Member == QLatin1String("SelectDevices")) {
            if (Member == QLatin1String("SelectDevices"))
                FToken = qdbus_cast<QVariantMap>(Args.value(3))
                             .value(QStringLiteral("restore_token"))
                             .toString();
            Answer(Message, Bus, 0, {});
        } else if (Member == QLatin1String("Start")) {
            Record(FToken.isEmpty() ? QStringLiteral("consent")
                                    : QStringLiteral("consent ") + FToken);
            if (FRefuse)
                Answer(Message, Bus, 1, {});
            else
                Answer(
                    Message, Bus, 0,
                    {{QStringLiteral("devices"), KeyboardDevice},
                     {QStringLiteral("restore_token"), QStringLiteral("token%1").arg(++FTokens)}});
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
    static void Answer(const QDBusMessage& Message, const QDBusConnection& Bus, uint Code,
                       const QVariantMap& Results) {
        Bus.send(Message.createReply(QList<QVariant>{Code, QVariant::fromValue(Results)}));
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

    QString FLog;
    bool FRefuse;
    xcb_connection_t* FDisplay;
    xcb_key_symbols_t* FSymbols;
    QString FToken;
    int FTokens = 0;
};

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication App(argc, argv);
    const QStringList Args = App.arguments().mid(1);
    if (Args.size() < 3 || Args[0] != QLatin1String("serve"))
        return Fail(QStringLiteral("unknown command; see the comment at the top of its source"));
    xcb_connection_t* Display = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(Display))
        return Fail(QStringLiteral("no X display"));
    QDBusConnection Bus = QDBusConnection::sessionBus();
    static Backend Served(Args[2], Args.value(3) == QLatin1String("refuse"), Display);
    if (!Bus.registerVirtualObject(PortalPath, &Served, QDBusConnection::SubPath) ||
        !Bus.registerService(Args[1]))
        return Fail(Bus.lastError().message());
    return QCoreApplication::exec();
}
