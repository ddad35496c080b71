// The session goes through the portal's three steps, each answered later: CreateSession,
// SelectDevices (the keyboard only) and Start, where the desktop asks the user. Keys then go as
// keysyms, the desktop turning them into its own keyboard's keys, one at a time: the portal may
// handle calls that are under way together in any order.
#include "platform/desktop/PortalKeyboard.h"

#include "platform/desktop/PortalRequests.h"
#include "platform/desktop/UserSettings.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QTimer>

#include <deque>
#include <filesystem>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString RemoteDesktop = QStringLiteral("org.freedesktop.portal.RemoteDesktop");
const QString SessionInterface = QStringLiteral("org.freedesktop.portal.Session");
constexpr uint KeyboardDevice = 1;
// The consent holds until the user takes it back in the desktop's settings.
constexpr uint KeptUntilRevoked = 2;
// The portal remembers a consent from this version of the interface on.
constexpr uint RememberingVersion = 2;

// Where the token of the consent is kept between runs.
const char* const Organisation = "Morvelt";
const char* const TokenFile = "Tesvar-portal";
const char* const TokenKey = "KeyboardRestoreToken";

// The token opens the keyboard without asking the user: its file is for the user's eyes only.
// Made so before the token is in it; a rewrite keeps the mode of the file it replaces.
void KeepToken(const AnsiString& Token) {
    const std::filesystem::path File = UserSettingsFile(Organisation, TokenFile);
    std::error_code Ignored;
    std::filesystem::create_directories(File.parent_path(), Ignored);
    const int Fd = ::open(File.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (Fd < 0)
        return;
    const bool Private = ::fchmod(Fd, 0600) == 0;
    ::close(Fd);
    if (Private)
        WriteUserSetting(Organisation, TokenFile, TokenKey, Token);
}

QString PathOf(const QVariant& Value) {
    return Value.canConvert<QDBusObjectPath>() ? Value.value<QDBusObjectPath>().path()
                                               : Value.toString();
}

} // namespace

struct PortalKeyboard::Impl : QObject {
    Q_OBJECT

  public:
    explicit Impl(QDBusConnection Bus) : FBus(Bus), FRequests(std::move(Bus), this) {}

    ~Impl() override { Close(); }

    void Open(std::function<void(bool)> Ready) {
        if (FState == sOpen || FState == sRefused) {
            QTimer::singleShot(0, this,
                               [this, Ready = std::move(Ready)] { Ready(FState == sOpen); });
            return;
        }
        FReady.push_back(std::move(Ready));
        if (FState == sOpening)
            return;
        FState = sOpening;
        AskVersion();
    }

    bool Refused() const { return FState == sRefused; }

    bool Tap(std::uint32_t KeySym, std::initializer_list<std::uint32_t> Modifiers, int Times,
             std::function<void()> Passed) {
        if (FState != sOpen)
            return false;
        for (std::uint32_t Modifier : Modifiers)
            Send(Modifier, true);
        for (int I = 0; I < Times; ++I) {
            Send(KeySym, true);
            Send(KeySym, false);
        }
        for (std::uint32_t Modifier : Modifiers)
            Send(Modifier, false);
        if (FKeys.empty())
            QTimer::singleShot(0, this, [Passed = std::move(Passed)] {
                if (Passed)
                    Passed();
            });
        else
            FKeys.back().Passed = std::move(Passed);
        return true;
    }

  private slots:
    // The desktop ended the session (the user stopped it there): the next need asks again.
    void Closed() {
        // A refusal ends the session too, and is kept.
        if (FState != sOpen)
            return;
        Forget();
        FState = sUnknown;
    }

  private:
    enum TState { sUnknown, sOpening, sOpen, sRefused };

    // A portal without the interface answers with an error.
    void AskVersion() {
        QDBusMessage Get = QDBusMessage::createMethodCall(
            TPortalRequests::Service, TPortalRequests::Path,
            QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
        Get << RemoteDesktop << QStringLiteral("version");
        auto* Watcher = new QDBusPendingCallWatcher(FBus.asyncCall(Get), this);
        connect(Watcher, &QDBusPendingCallWatcher::finished, this, [this](auto* Done) {
            Done->deleteLater();
            const QDBusMessage Reply = Done->reply();
            if (Reply.type() != QDBusMessage::ReplyMessage) {
                Finish(false);
                return;
            }
            FVersion = Reply.arguments().value(0).value<QDBusVariant>().variant().toUInt();
            CreateSession();
        });
    }

    void CreateSession() {
        FRequests.Call(RemoteDesktop, QStringLiteral("CreateSession"), {},
                       {{QStringLiteral("session_handle_token"), TPortalRequests::NewToken()}},
                       [this](uint Code, const QVariantMap& Results) {
                           FSession = PathOf(Results.value(QStringLiteral("session_handle")));
                           if (Code != 0 || FSession.isEmpty()) {
                               Finish(false);
                               return;
                           }
                           FBus.connect(TPortalRequests::Service, FSession, SessionInterface,
                                        QStringLiteral("Closed"), this, SLOT(Closed()));
                           SelectDevices();
                       });
    }

    void SelectDevices() {
        QVariantMap Options = {{QStringLiteral("types"), KeyboardDevice}};
        if (FVersion >= RememberingVersion) {
            Options.insert(QStringLiteral("persist_mode"), KeptUntilRevoked);
            const AnsiString Token = ReadUserSetting(Organisation, TokenFile, TokenKey, "");
            if (!Token.empty())
                Options.insert(QStringLiteral("restore_token"), QString::fromStdString(Token));
        }
        FRequests.Call(RemoteDesktop, QStringLiteral("SelectDevices"),
                       {QVariant::fromValue(QDBusObjectPath(FSession))}, Options,
                       [this](uint Code, const QVariantMap&) {
                           if (Code != 0)
                               Finish(false);
                           else
                               Start();
                       });
    }

    void Start() {
        FRequests.Call(
            RemoteDesktop, QStringLiteral("Start"),
            {QVariant::fromValue(QDBusObjectPath(FSession)), QString()}, {},
            [this](uint Code, const QVariantMap& Results) {
                if (Code != 0 ||
                    !(Results.value(QStringLiteral("devices")).toUInt() & KeyboardDevice)) {
                    Finish(false);
                    return;
                }
                // A token serves once: the next start needs the one given now.
                const QString Token = Results.value(QStringLiteral("restore_token")).toString();
                if (!Token.isEmpty())
                    KeepToken(Token.toStdString());
                Finish(true);
            });
    }

    void Finish(bool Allowed) {
        if (!Allowed)
            Close();
        FState = Allowed ? sOpen : sRefused;
        for (const std::function<void(bool)>& Ready : std::exchange(FReady, {}))
            Ready(Allowed);
    }

    void Send(std::uint32_t KeySym, bool Pressed) {
        FKeys.push_back({KeySym, Pressed, nullptr});
        if (FKeys.size() == 1)
            SendFirst();
    }

    // The next key goes once the portal has passed this one on.
    void SendFirst() {
        // The keys of a session that has ended go nowhere; whoever waits on them learns it.
        if (FSession.isEmpty()) {
            for (Key& Dropped : std::exchange(FKeys, {}))
                if (Dropped.Passed)
                    Dropped.Passed();
            return;
        }
        if (FKeys.empty())
            return;
        QDBusMessage Notify =
            QDBusMessage::createMethodCall(TPortalRequests::Service, TPortalRequests::Path,
                                           RemoteDesktop, QStringLiteral("NotifyKeyboardKeysym"));
        Notify << QVariant::fromValue(QDBusObjectPath(FSession)) << QVariantMap()
               << static_cast<int>(FKeys.front().KeySym)
               << static_cast<uint>(FKeys.front().Pressed ? 1 : 0);
        auto* Watcher = new QDBusPendingCallWatcher(FBus.asyncCall(Notify), this);
        connect(Watcher, &QDBusPendingCallWatcher::finished, this, [this](auto* Done) {
            Done->deleteLater();
            if (FKeys.empty())
                return;
            const std::function<void()> Passed = std::move(FKeys.front().Passed);
            FKeys.pop_front();
            // Before Passed, which may give keys of its own.
            SendFirst();
            if (Passed)
                Passed();
        });
    }

    void Close() {
        if (FSession.isEmpty())
            return;
        FBus.send(QDBusMessage::createMethodCall(TPortalRequests::Service, FSession,
                                                 SessionInterface, QStringLiteral("Close")));
        Forget();
    }

    void Forget() {
        FBus.disconnect(TPortalRequests::Service, FSession, SessionInterface,
                        QStringLiteral("Closed"), this, SLOT(Closed()));
        FSession.clear();
    }

    QDBusConnection FBus;
    TPortalRequests FRequests;
    TState FState = sUnknown;
    uint FVersion = 0;
    QString FSession;
    std::vector<std::function<void(bool)>> FReady;
    // The keys to send, the one under way first.
    struct Key {
        std::uint32_t KeySym;
        bool Pressed;
        std::function<void()> Passed;
    };
    std::deque<Key> FKeys;
};

std::unique_ptr<PortalKeyboard> PortalKeyboard::Make() {
    std::unique_ptr<PortalKeyboard> Keyboard(new PortalKeyboard);
    Keyboard->FImpl = std::make_unique<Impl>(QDBusConnection::sessionBus());
    return Keyboard;
}

PortalKeyboard::PortalKeyboard() = default;

PortalKeyboard::~PortalKeyboard() = default;

void PortalKeyboard::Open(std::function<void(bool Allowed)> Ready) {
    FImpl->Open(std::move(Ready));
}

bool PortalKeyboard::Refused() const {
    return FImpl->Refused();
}

bool PortalKeyboard::Tap(std::uint32_t KeySym, std::initializer_list<std::uint32_t> Modifiers,
                         int Times, std::function<void()> Passed) {
    return FImpl->Tap(KeySym, Modifiers, Times, std::move(Passed));
}

#include "PortalKeyboard.moc"
