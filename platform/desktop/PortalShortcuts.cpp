// One request is under way at a time; the keys asked for meanwhile go in the next.
#include "platform/desktop/PortalShortcuts.h"

#include "platform/desktop/PortalRequests.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QKeySequence>
#include <QTimer>

#include <array>

namespace {

const QString ShortcutsInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");

// One element of the list BindShortcuts takes, on the bus a structure of a string and a
// string-to-variant map. The two operators below must keep the fields in this order, since the
// order makes the signature.
struct Shortcut {
    QString Id;
    QVariantMap Properties;
};

QDBusArgument& operator<<(QDBusArgument& Out, const Shortcut& Value) {
    Out.beginStructure();
    Out << Value.Id << Value.Properties;
    Out.endStructure();
    return Out;
}

const QDBusArgument& operator>>(const QDBusArgument& In, Shortcut& Value) {
    In.beginStructure();
    In >> Value.Id >> Value.Properties;
    In.endStructure();
    return In;
}

// The key as the desktop names it: its modifiers, then the key's keysym name.
QString Trigger(const std::string& Key) {
    const QKeySequence Sequence =
        QKeySequence::fromString(QString::fromStdString(Key), QKeySequence::PortableText);
    // Only a single chord can be bound: "Ctrl+K, Ctrl+C" counts two and an empty Key none, and
    // both give the empty text that Grab turns into grNotGrabbed.
    if (Sequence.count() != 1 || Sequence[0].key() == Qt::Key_unknown)
        return {};
    const QKeyCombination Combination = Sequence[0];
    QString Text;
    // The order here, not that in Key, sets the order of the prefixes: "Shift+Ctrl+Del" becomes
    // "CTRL+SHIFT+Delete".
    for (const auto& [Modifier, Name] : std::array<std::pair<Qt::KeyboardModifier, const char*>, 4>{
             {{Qt::ControlModifier, "CTRL+"},
              {Qt::AltModifier, "ALT+"},
              {Qt::ShiftModifier, "SHIFT+"},
              {Qt::MetaModifier, "LOGO+"}}}) {
        if (Combination.keyboardModifiers() & Modifier)
            Text += QLatin1String(Name);
    }
    // Keys whose keysym name is not simply Qt's own text for them: Qt writes PgUp where the keysym
    // is Page_Up.
    static const std::array<std::pair<Qt::Key, const char*>, 14> Keysyms = {{
        {Qt::Key_Escape, "Escape"},
        {Qt::Key_Tab, "Tab"},
        {Qt::Key_Backspace, "BackSpace"},
        {Qt::Key_Return, "Return"},
        {Qt::Key_Insert, "Insert"},
        {Qt::Key_Delete, "Delete"},
        {Qt::Key_PageUp, "Page_Up"},
        {Qt::Key_PageDown, "Page_Down"},
        {Qt::Key_Space, "space"},
        {Qt::Key_ScrollLock, "Scroll_Lock"},
        {Qt::Key_SysReq, "Sys_Req"},
        {Qt::Key_Print, "Print"},
        {Qt::Key_Menu, "Menu"},
        {Qt::Key_Pause, "Pause"},
    }};
    for (const auto& [Named, Keysym] : Keysyms) {
        if (Named == Combination.key())
            return Text + QLatin1String(Keysym);
    }
    // Letters by their lower-case keysym; F1, Home, Left and the like are named alike.
    return Text + QKeySequence(Combination.key()).toString(QKeySequence::PortableText).toLower();
}

} // namespace

// QVariant::fromValue needs this to carry the list of shortcuts in Bind.
Q_DECLARE_METATYPE(Shortcut)

struct PortalShortcuts::Impl : QObject {
    Q_OBJECT

  public:
    // FBus copies Bus before FRequests moves from it; this rests on FBus being declared first. The
    // types are registered here because QtDBus can't marshal them unregistered, so it must happen
    // before the first BindShortcuts.
    Impl(PortalShortcuts& Owner, QDBusConnection Bus)
        : FOwner(Owner), FBus(Bus), FRequests(std::move(Bus), this) {
        qDBusRegisterMetaType<Shortcut>();
        qDBusRegisterMetaType<QList<Shortcut>>();
        FBus.connect(TPortalRequests::Service, TPortalRequests::Path, ShortcutsInterface,
                     QStringLiteral("Activated"), this, SLOT(Activated(QDBusMessage)));
    }

    // The desktop forgets the keys of a closed session.
    ~Impl() override {
        if (!FSession.isEmpty())
            FBus.send(QDBusMessage::createMethodCall(
                TPortalRequests::Service, FSession,
                QStringLiteral("org.freedesktop.portal.Session"), QStringLiteral("Close")));
    }

    // The zero timer gathers the keys added in one turn of the event loop: of three Adds in a row
    // only the first starts it, and one Bind sends all three. It also lets Grab return grPending
    // before any answer comes. While a request is under way no timer is needed, as Call binds the
    // waiting keys after the Response.
    void Add(int Id, const QString& Trigger, const QString& Description) {
        if (FWanted.isEmpty() && !FWaiting)
            QTimer::singleShot(0, this, [this] { Bind(); });
        // Id 12 goes out as "command12"; Activated cuts the same prefix off to get 12 back.
        FWanted.append({QStringLiteral("command%1").arg(Id),
                        {{QStringLiteral("description"), Description},
                         {QStringLiteral("preferred_trigger"), Trigger}}});
        FWantedIds.append(Id);
    }

  private slots:
    // Activated(o session_handle, s shortcut_id, t timestamp, a{sv} options)
    void Activated(const QDBusMessage& Message) {
        const QList<QVariant> Arguments = Message.arguments();
        const QString Id = Arguments.value(1).toString();
        // The subscription is to the portal's object, not to one session, so the session's path is
        // compared here.
        if (Arguments.value(0).value<QDBusObjectPath>().path() != FSession ||
            !Id.startsWith(QLatin1String("command")))
            return;
        bool Number = false;
        // 7 is the length of "command"; when the rest is not a number, Number turns false and no
        // press is reported.
        const int Command = Id.mid(7).toInt(&Number);
        if (Number && FOwner.OnPress)
            FOwner.OnPress(Command);
    }

  private:
    // One session for all our shortcuts, made on first use; then the keys wanted so far.
    void Bind() {
        // The first keys take two passes: this one only makes the session and leaves FWanted
        // filled, so that Call, finding keys still waiting after the Response, runs Bind again
        // with FSession set.
        if (FSession.isEmpty()) {
            Call(QStringLiteral("CreateSession"), {},
                 {{QStringLiteral("session_handle_token"), TPortalRequests::NewToken()}},
                 [this](uint Code, const QVariantMap& Results) {
                     const QVariant Handle = Results.value(QStringLiteral("session_handle"));
                     FSession = Handle.canConvert<QDBusObjectPath>()
                                    ? Handle.value<QDBusObjectPath>().path()
                                    : Handle.toString();
                     if (Code != 0 || FSession.isEmpty()) {
                         // FSession is emptied so that a later Add tries for a session again.
                         // FWanted must be emptied too, or Call would find keys waiting and ask
                         // for the session over and over.
                         FSession.clear();
                         FWanted.clear();
                         Answer(std::exchange(FWantedIds, {}), grNotGrabbed);
                     }
                 });
            return;
        }
        // Both lists are emptied as the request is made, so keys added from now on form the next
        // one, while Ids keeps just those this Response answers. The one code stands for the whole
        // request: every key in it gets the same result.
        Call(QStringLiteral("BindShortcuts"),
             {QVariant::fromValue(QDBusObjectPath(FSession)),
              QVariant::fromValue(std::exchange(FWanted, {})), QString()},
             {}, [this, Ids = std::exchange(FWantedIds, {})](uint Code, const QVariantMap&) {
                 Answer(Ids, Code == 0 ? grGrabbed : grNotGrabbed);
             });
    }

    void Answer(const QList<int>& Ids, TGrabResult Result) {
        for (int Id : Ids) {
            if (FOwner.OnAnswer)
                FOwner.OnAnswer(Id, Result);
        }
    }

    // Calls a portal method whose last argument is the options, Then with its Response; the keys
    // wanted meanwhile go next.
    void Call(const QString& Method, QList<QVariant> Arguments, QVariantMap Options,
              std::function<void(uint, const QVariantMap&)> Then) {
        FWaiting = true;
        FRequests.Call(ShortcutsInterface, Method, std::move(Arguments), std::move(Options),
                       [this, Then = std::move(Then)](uint Code, const QVariantMap& Results) {
                           // Cleared before Then runs, and read again after it: had Then begun
                           // another call, that one's Response would see to the waiting keys.
                           FWaiting = false;
                           Then(Code, Results);
                           if (!FWaiting && !FWanted.isEmpty())
                               Bind();
                       });
    }

    PortalShortcuts& FOwner;
    QDBusConnection FBus;
    QList<Shortcut> FWanted;
    // Runs parallel to FWanted, entry for entry; the two are filled and emptied together.
    QList<int> FWantedIds;
    // Empty until CreateSession has succeeded, which is how Bind and the destructor tell whether
    // there is a session.
    QString FSession;
    TPortalRequests FRequests;
    bool FWaiting = false;
};

std::unique_ptr<PortalShortcuts> PortalShortcuts::Open() {
    QDBusConnection Bus = QDBusConnection::sessionBus();
    if (!Bus.isConnected())
        return nullptr;
    QDBusMessage Version = QDBusMessage::createMethodCall(
        TPortalRequests::Service, TPortalRequests::Path,
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    Version << ShortcutsInterface << QStringLiteral("version");
    // Reading the version shows whether the portal offers the interface at all. This blocks the
    // caller for up to 5000 ms; an error or no reply by then gives nullptr.
    if (Bus.call(Version, QDBus::Block, 5000).type() != QDBusMessage::ReplyMessage)
        return nullptr;
    std::unique_ptr<PortalShortcuts> Shortcuts(new PortalShortcuts);
    Shortcuts->FImpl = std::make_unique<Impl>(*Shortcuts, Bus);
    return Shortcuts;
}

PortalShortcuts::PortalShortcuts() = default;

PortalShortcuts::~PortalShortcuts() = default;

// Nothing is sent from here: grPending promises a later OnAnswer for Id, while a key that has no
// trigger text is turned down at once.
TGrabResult PortalShortcuts::Grab(int Id, const AnsiString& Key, const AnsiString& Description) {
    const QString Wanted = Trigger(Key);
    if (Wanted.isEmpty())
        return grNotGrabbed;
    FImpl->Add(Id, Wanted, QString::fromUtf8(Description));
    return grPending;
}

#include "PortalShortcuts.moc"
