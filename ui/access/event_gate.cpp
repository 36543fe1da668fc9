#include "ui/access/event_gate.h"

#include <QAccessible>
#include <QWidget>

namespace a11y {

namespace {

QAccessible::UpdateHandler g_platform = nullptr;
const QObject* g_quiet = nullptr;

bool AboutText(QAccessible::Event type) {
    switch (type) {
    case QAccessible::TextInserted:
    case QAccessible::TextRemoved:
    case QAccessible::TextUpdated:
    case QAccessible::TextCaretMoved:
    case QAccessible::TextSelectionChanged:
    case QAccessible::TextAttributeChanged:
    case QAccessible::ValueChanged:
    case QAccessible::NameChanged:
    case QAccessible::DescriptionChanged:
        return true;
    default:
        return false;
    }
}

bool Wanted(QAccessibleEvent* event) {
    QObject* object = event->object();
    if (object == nullptr || !AboutText(event->type())) return true;
    if (event->type() == QAccessible::DescriptionChanged && object == g_quiet) return false;
    const auto* widget = qobject_cast<const QWidget*>(object);
    return widget == nullptr || widget->isVisible();
}

void Gate(QAccessibleEvent* event) {
    if (!Wanted(event)) return;
    // Qt hands an event to the platform only while no handler of ours is installed.
    QAccessible::installUpdateHandler(g_platform);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(Gate);
}

} // namespace

void InstallEventGate() {
    static const bool installed = [] {
        g_platform = QAccessible::installUpdateHandler(Gate);
        return true;
    }();
    (void)installed;
}

Quiet::Quiet(const QObject* object) : previous_(g_quiet) {
    g_quiet = object;
}

Quiet::~Quiet() {
    g_quiet = previous_;
}

} // namespace a11y
