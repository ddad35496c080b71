// A minimal StatusNotifier host for the tests, on the session bus of DBUS_SESSION_BUS_ADDRESS:
//
//   status-notifier-host watch FILE         serves org.kde.StatusNotifierWatcher with a host
//                                           registered; appends "SERVICE PATH" of each item
//                                           that registers to FILE; runs until killed
//   status-notifier-host property SERVICE NAME
//                                           prints a property of the item (a tooltip: its title)
//   status-notifier-host layout SERVICE MENU prints the menu's items, "ID<TAB>TYPE<TAB>LABEL"
//   status-notifier-host click SERVICE MENU ID
//                                           sends the menu the item's "clicked" event
//   status-notifier-host context SERVICE    asks the item for its context menu, as a host that
//                                           finds no exported menu does; fails when the call
//                                           does not return within 10 s
//   status-notifier-host activate SERVICE COUNT
//                                           activates the item COUNT times in a row, as clicks
//                                           on it in a panel
//   status-notifier-host secondary SERVICE COUNT
//                                           the same with secondary activations, as middle
//                                           clicks
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QFile>
#include <QObject>
#include <QTextStream>

#include <cstdio>

namespace {

const QString ItemPath = QStringLiteral("/StatusNotifierItem");
const QString ItemInterface = QStringLiteral("org.kde.StatusNotifierItem");
const QString MenuInterface = QStringLiteral("com.canonical.dbusmenu");

} // namespace

class Watcher : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ IsStatusNotifierHostRegistered)
    Q_PROPERTY(int ProtocolVersion READ ProtocolVersion)
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ RegisteredStatusNotifierItems)

  public:
    explicit Watcher(const QString& File) : FFile(File) {}
    bool IsStatusNotifierHostRegistered() const { return true; }
    int ProtocolVersion() const { return 0; }
    QStringList RegisteredStatusNotifierItems() const { return FItems; }

  public slots:
    // An item names its bus service, or only its object path on the caller's connection.
    void RegisterStatusNotifierItem(const QString& Service, const QDBusMessage& Message) {
        const bool IsPath = Service.startsWith(QLatin1Char('/'));
        const QString Entry = IsPath ? Message.service() + QLatin1Char(' ') + Service
                                     : Service + QLatin1Char(' ') + ItemPath;
        FItems.append(Entry);
        QFile Out(FFile);
        if (Out.open(QIODevice::Append | QIODevice::Text))
            Out.write((Entry + QLatin1Char('\n')).toUtf8());
    }
    void RegisterStatusNotifierHost(const QString&) {}

  private:
    QString FFile;
    QStringList FItems;
};

namespace {

int Fail(const QString& Text) {
    std::fprintf(stderr, "status-notifier-host: %s\n", qPrintable(Text));
    return 1;
}

QDBusMessage Call(const QDBusMessage& Message) {
    return QDBusConnection::sessionBus().call(Message, QDBus::Block, 10000);
}

int Watch(const QString& File) {
    QDBusConnection Bus = QDBusConnection::sessionBus();
    static Watcher Served(File);
    if (!Bus.registerObject(QStringLiteral("/StatusNotifierWatcher"), &Served,
                            QDBusConnection::ExportAllContents) ||
        !Bus.registerService(QStringLiteral("org.kde.StatusNotifierWatcher")))
        return Fail(Bus.lastError().message());
    return QCoreApplication::exec();
}

int Property(const QString& Service, const QString& Name) {
    QDBusMessage Get = QDBusMessage::createMethodCall(
        Service, ItemPath, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("Get"));
    Get << ItemInterface << Name;
    const QDBusMessage Reply = Call(Get);
    if (Reply.type() != QDBusMessage::ReplyMessage)
        return Fail(Reply.errorMessage());
    const QVariant Value = Reply.arguments().at(0).value<QDBusVariant>().variant();
    QString Text;
    if (Value.userType() == qMetaTypeId<QDBusObjectPath>()) {
        Text = Value.value<QDBusObjectPath>().path();
    } else if (Value.userType() == qMetaTypeId<QDBusArgument>()) {
        // The tooltip (icon name, pixmaps, title, text): its title.
        const QDBusArgument Struct = Value.value<QDBusArgument>();
        Struct.beginStructure();
        QString IconName;
        Struct >> IconName;
        Struct.beginArray();
        while (!Struct.atEnd()) {
            Struct.beginStructure();
            int Width = 0, Height = 0;
            QByteArray Bytes;
            Struct >> Width >> Height >> Bytes;
            Struct.endStructure();
        }
        Struct.endArray();
        Struct >> Text;
    } else {
        Text = Value.toString();
    }
    std::printf("%s\n", Text.toUtf8().constData());
    return 0;
}

int Layout(const QString& Service, const QString& Menu) {
    QDBusMessage GetLayout =
        QDBusMessage::createMethodCall(Service, Menu, MenuInterface, QStringLiteral("GetLayout"));
    GetLayout << 0 << -1 << QStringList();
    const QDBusMessage Reply = Call(GetLayout);
    if (Reply.type() != QDBusMessage::ReplyMessage)
        return Fail(Reply.errorMessage());
    const QDBusArgument Root = Reply.arguments().at(1).value<QDBusArgument>();
    int Id = 0;
    QVariantMap Properties;
    Root.beginStructure();
    Root >> Id >> Properties;
    Root.beginArray();
    while (!Root.atEnd()) {
        QDBusVariant Child;
        Root >> Child;
        const QDBusArgument Item = Child.variant().value<QDBusArgument>();
        Item.beginStructure();
        Item >> Id >> Properties;
        const QString Type =
            Properties.value(QStringLiteral("type"), QStringLiteral("standard")).toString();
        std::printf("%d\t%s\t%s\n", Id, Type.toUtf8().constData(),
                    Properties.value(QStringLiteral("label")).toString().toUtf8().constData());
    }
    return 0;
}

int Click(const QString& Service, const QString& Menu, int Id) {
    QDBusMessage Event =
        QDBusMessage::createMethodCall(Service, Menu, MenuInterface, QStringLiteral("Event"));
    Event << Id << QStringLiteral("clicked") << QVariant::fromValue(QDBusVariant(0)) << 0u;
    const QDBusMessage Reply = Call(Event);
    return Reply.type() == QDBusMessage::ReplyMessage ? 0 : Fail(Reply.errorMessage());
}

int CallItem(const QString& Service, const QString& Method, int Count) {
    for (int I = 0; I < Count; ++I) {
        QDBusMessage Request =
            QDBusMessage::createMethodCall(Service, ItemPath, ItemInterface, Method);
        Request << 0 << 0;
        const QDBusMessage Reply = Call(Request);
        if (Reply.type() != QDBusMessage::ReplyMessage)
            return Fail(Reply.errorMessage());
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication App(argc, argv);
    const QStringList Args = App.arguments().mid(1);
    const QString Command = Args.value(0);
    if (Command == QLatin1String("watch") && Args.size() == 2)
        return Watch(Args[1]);
    if (Command == QLatin1String("property") && Args.size() == 3)
        return Property(Args[1], Args[2]);
    if (Command == QLatin1String("layout") && Args.size() == 3)
        return Layout(Args[1], Args[2]);
    if (Command == QLatin1String("click") && Args.size() == 4)
        return Click(Args[1], Args[2], Args[3].toInt());
    if (Command == QLatin1String("activate") && Args.size() == 3)
        return CallItem(Args[1], QStringLiteral("Activate"), Args[2].toInt());
    if (Command == QLatin1String("secondary") && Args.size() == 3)
        return CallItem(Args[1], QStringLiteral("SecondaryActivate"), Args[2].toInt());
    if (Command == QLatin1String("context") && Args.size() == 2)
        return CallItem(Args[1], QStringLiteral("ContextMenu"), 1);
    return Fail(QStringLiteral("unknown command; see the comment at the top of its source"));
}

#include "StatusNotifierHost.moc"
