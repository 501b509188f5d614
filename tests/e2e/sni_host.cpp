// A StatusNotifierItem panel for the tests: owns org.kde.StatusNotifierWatcher
// on the session bus and says it hosts the items, as Xfce's, KDE's and
// GNOME's AppIndicator panels do. It then does what such a panel does with
// an item, on commands read from stdin, one per line:
//   activate           a left click on the icon (Activate; panels never send a double click)
//   menu               the item's exported menu: "menu <label>|<label>|..."
//   click <label>      a click on that menu entry ("clicked <label>")
// and reports "registered <service>" / "unregistered <service>" as items
// come and go, "error <text>" when a call fails. Ends at the end of stdin.

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QSocketNotifier>
#include <QStringList>
#include <QTextStream>

#include <cstdio>
#include <iostream>
#include <string>
#include <unistd.h>

namespace {

constexpr const char* kWatcherService = "org.kde.StatusNotifierWatcher";
constexpr const char* kItemInterface = "org.kde.StatusNotifierItem";
constexpr const char* kMenuInterface = "com.canonical.dbusmenu";

void Say(const QString& line) {
    std::cout << line.toStdString() << std::endl;
}

struct MenuEntry {
    int id = 0;
    QString label;
};

// One node of a dbusmenu layout, (ia{sv}av), with its children flattened.
void ReadLayout(const QDBusArgument& argument, QList<MenuEntry>& entries) {
    int id = 0;
    QVariantMap properties;
    QVariantList children;
    argument.beginStructure();
    argument >> id >> properties >> children;
    argument.endStructure();
    const QString label = properties.value(QStringLiteral("label")).toString();
    if (!label.isEmpty()) entries.append({id, label});
    // Qt hands the av's elements over unwrapped: each is the child's structure.
    for (const QVariant& child : children)
        if (child.canConvert<QDBusArgument>()) ReadLayout(child.value<QDBusArgument>(), entries);
}

class Watcher : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ Items)
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ HostRegistered)
    Q_PROPERTY(int ProtocolVersion READ Protocol)

public:
    explicit Watcher(QDBusConnection bus) : bus_(bus) {
        connect(bus_.interface(), &QDBusConnectionInterface::serviceUnregistered, this, [this](const QString& name) {
            if (service_ != name) return;
            Say(QStringLiteral("unregistered ") + service_);
            emit StatusNotifierItemUnregistered(service_ + path_);
            service_.clear();
        });
    }

    QStringList Items() const { return service_.isEmpty() ? QStringList{} : QStringList{service_ + path_}; }
    bool HostRegistered() const { return true; }
    int Protocol() const { return 0; }

    void Command(const QString& line) {
        if (service_.isEmpty()) return Say(QStringLiteral("error no item"));
        if (line == QLatin1String("activate")) {
            Call(path_, kItemInterface, QStringLiteral("Activate"), {0, 0});
            return Say(QStringLiteral("activated"));
        }
        const QList<MenuEntry> entries = Menu();
        if (line == QLatin1String("menu")) {
            QStringList labels;
            for (const MenuEntry& entry : entries) labels.append(entry.label);
            return Say(QStringLiteral("menu ") + labels.join(QLatin1Char('|')));
        }
        if (line.startsWith(QLatin1String("click "))) {
            const QString wanted = line.mid(6);
            for (const MenuEntry& entry : entries) {
                if (entry.label != wanted) continue;
                Call(MenuPath(), kMenuInterface, QStringLiteral("Event"),
                     {entry.id, QStringLiteral("clicked"), QVariant::fromValue(QDBusVariant(0)), 0u});
                return Say(QStringLiteral("clicked ") + wanted);
            }
            return Say(QStringLiteral("error no entry ") + wanted);
        }
        Say(QStringLiteral("error unknown command ") + line);
    }

public slots:
    void RegisterStatusNotifierItem(const QString& serviceOrPath, const QDBusMessage& message) {
        // The item names its bus name, or only its object path on the caller's name.
        if (serviceOrPath.startsWith(QLatin1Char('/'))) {
            service_ = message.service();
            path_ = serviceOrPath;
        } else {
            service_ = serviceOrPath;
            path_ = QStringLiteral("/StatusNotifierItem");
        }
        Say(QStringLiteral("registered ") + service_);
        emit StatusNotifierItemRegistered(service_ + path_);
    }
    void RegisterStatusNotifierHost(const QString&) {}

signals:
    void StatusNotifierItemRegistered(const QString& item);
    void StatusNotifierItemUnregistered(const QString& item);
    void StatusNotifierHostRegistered();

private:
    QDBusMessage Call(const QString& path, const char* interface, const QString& method,
                      const QVariantList& arguments) {
        QDBusMessage call = QDBusMessage::createMethodCall(service_, path, QLatin1String(interface), method);
        call.setArguments(arguments);
        const QDBusMessage reply = bus_.call(call, QDBus::Block, 10000);
        if (reply.type() == QDBusMessage::ErrorMessage) Say(QStringLiteral("error ") + reply.errorMessage());
        return reply;
    }

    QString MenuPath() {
        const QDBusMessage reply = Call(path_, "org.freedesktop.DBus.Properties", QStringLiteral("Get"),
                                        {QLatin1String(kItemInterface), QStringLiteral("Menu")});
        if (reply.arguments().isEmpty()) return {};
        return reply.arguments().first().value<QDBusVariant>().variant().value<QDBusObjectPath>().path();
    }

    QList<MenuEntry> Menu() {
        QList<MenuEntry> entries;
        const QString path = MenuPath();
        if (path.isEmpty()) return entries;
        // What a panel does before it shows the menu.
        Call(path, kMenuInterface, QStringLiteral("AboutToShow"), {0});
        const QDBusMessage reply =
            Call(path, kMenuInterface, QStringLiteral("GetLayout"), {0, -1, QStringList{QStringLiteral("label")}});
        if (reply.arguments().size() == 2) ReadLayout(reply.arguments().at(1).value<QDBusArgument>(), entries);
        return entries;
    }

    QDBusConnection bus_;
    QString service_;
    QString path_;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        Say(QStringLiteral("error no session bus"));
        return 1;
    }
    Watcher watcher(bus);
    if (!bus.registerObject(QStringLiteral("/StatusNotifierWatcher"), &watcher,
                            QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals |
                                QDBusConnection::ExportAllProperties) ||
        !bus.registerService(QLatin1String(kWatcherService))) {
        Say(QStringLiteral("error the watcher's name is taken"));
        return 1;
    }
    Say(QStringLiteral("ready"));

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        std::string line;
        if (!std::getline(std::cin, line)) return QCoreApplication::quit();
        watcher.Command(QString::fromStdString(line).trimmed());
    });
    return app.exec();
}

#include "sni_host.moc"
