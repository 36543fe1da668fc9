// AT-SPI: the description change of the focused control, sent on Qt's own
// connection to the accessibility bus with the new text as its data, which is what
// Orca speaks.

#include <QAccessible>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QVariantMap>
#include <QWidget>

#include "ui/access/platform_announcement.h"

namespace a11y {

namespace {

// Qt's bridge names its connection to the accessibility bus so, and puts each
// object under this path by its accessibility id.
const QString kQtConnection = QStringLiteral("a11y");
const QString kObjectPathPrefix = QStringLiteral("/org/a11y/atspi/accessible/");

} // namespace

bool AnnounceOnPlatform(QWidget* speaker, const QString& text) {
    const QDBusConnection bus(kQtConnection);
    if (!bus.isConnected() || !QAccessible::isActive()) return false;
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(speaker);
    if (face == nullptr) return false;
    const QString path = kObjectPathPrefix + QString::number(QAccessible::uniqueId(face));
    QDBusMessage signal =
        QDBusMessage::createSignal(path, QStringLiteral("org.a11y.atspi.Event.Object"), QStringLiteral("PropertyChange"));
    signal << QStringLiteral("accessible-description") << 0 << 0 << QVariant::fromValue(QDBusVariant(text))
           << QVariantMap();
    return bus.send(signal);
}

} // namespace a11y
