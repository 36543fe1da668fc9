#include "ui/access/event_gate.h"

#include <QAccessible>
#include <QTabBar>
#include <QWidget>

namespace a11y {

namespace {

QAccessible::UpdateHandler g_platform = nullptr;
void Gate(QAccessibleEvent* event);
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

void Pass(QAccessibleEvent* event) {
    // Qt hands an event to the platform only while no handler of ours is installed.
    QAccessible::installUpdateHandler(g_platform);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(Gate);
}

void Gate(QAccessibleEvent* event) {
    if (!Wanted(event)) return;
    // The tab bar takes the focus as a whole; a reader told so says "page tab list"
    // and not which page is shown. The focus is the shown page's tab.
    if (event->type() == QAccessible::Focus && event->child() < 0)
        if (auto* bar = qobject_cast<QTabBar*>(event->object()); bar != nullptr && bar->currentIndex() >= 0) {
            QAccessibleEvent onTab(bar, QAccessible::Focus);
            onTab.setChild(bar->currentIndex());
            Pass(&onTab);
            return;
        }
    Pass(event);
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
