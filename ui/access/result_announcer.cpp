#include "ui/access/result_announcer.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>

#include "ui/access/event_gate.h"
#include "ui/access/platform_announcement.h"

namespace a11y {

ResultAnnouncer::ResultAnnouncer(QWidget* window) : QObject(window), window_(window) {
    pause_.setSingleShot(true);
    pause_.setInterval(kPauseMs);
    connect(&pause_, &QTimer::timeout, this, &ResultAnnouncer::Announce);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget*) {
        if (old != nullptr && old == speaker_) GiveBackDescription();
    });
}

void ResultAnnouncer::WatchFigure(QLineEdit* field, const QLabel* caption) {
    figures_.push_back({field, caption, field->text()});
    WatchTyping(field);
}

void ResultAnnouncer::WatchWords(std::function<QString()> words, QWidget* shown) {
    QString now = words();
    words_.push_back({std::move(words), shown, std::move(now)});
}

void ResultAnnouncer::WatchTyping(QLineEdit* field) {
    connect(field, &QLineEdit::textChanged, &pause_, qOverload<>(&QTimer::start));
}

void ResultAnnouncer::Announce() {
    QStringList parts;
    for (Figure& figure : figures_) {
        if (figure.field == nullptr) continue;
        const QString now = figure.field->text();
        // A result on a page not shown is read when the user goes there; what it
        // says now stands as told, so it is not announced later out of place.
        const bool tell = now != figure.told && figure.field->isVisible() && !now.isEmpty();
        figure.told = now;
        if (tell) parts << figure.caption->text() + QStringLiteral(": ") + now;
    }
    for (Words& state : words_) {
        const QString now = state.words();
        const bool tell = now != state.told && state.shown != nullptr && state.shown->isVisible();
        state.told = now;
        if (tell && !now.isEmpty()) parts << now;
    }
    if (!parts.isEmpty()) Speak(parts.join(QStringLiteral(". ")));
}

void ResultAnnouncer::Speak(const QString& text) {
    QWidget* focus = QApplication::focusWidget();
    QWidget* speaker = focus != nullptr && focus->window() == window_ ? focus : window_;
    if (speaker != speaker_) {
        GiveBackDescription();
        speaker_ = speaker;
        speakerOwnDescription_ = speaker->accessibleDescription();
    }
    {
        const Quiet quiet(speaker);
        speaker->setAccessibleDescription(text);
    }
    last_ = text;
    // Qt's own event for the change is sent only where the platform could not be
    // told directly: over AT-SPI it would carry no text and only make Orca stumble.
    if (!AnnounceOnPlatform(speaker, text)) {
        QAccessibleEvent changed(speaker, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&changed);
    }
    emit Announced(text);
}

void ResultAnnouncer::GiveBackDescription() {
    if (speaker_ == nullptr) return;
    // A control that wrote a description of its own meanwhile keeps that one.
    if (speaker_->accessibleDescription() == last_) {
        const Quiet quiet(speaker_);
        speaker_->setAccessibleDescription(speakerOwnDescription_);
    }
    speaker_ = nullptr;
}

} // namespace a11y
