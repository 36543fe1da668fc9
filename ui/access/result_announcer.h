#pragma once
// Tells a screen reader the results the user's typing led to, once the typing pauses.
//
// The results stand in fields the user is not in, and a reader speaks only what
// happens where the focus is. So the announcement becomes the description of the
// control that has the focus, and goes out as the platform's readers listen for it
// (ui/access/platform_announcement.h): Orca speaks a changed description of the
// focused control, NVDA a notification. The control's own description comes back
// when the focus leaves it, unheard. Each result is announced once, with its
// figure, and only while its page is shown.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <functional>
#include <vector>

class QLabel;
class QLineEdit;
class QWidget;

namespace a11y {

class ResultAnnouncer : public QObject {
    Q_OBJECT

public:
    // How long typing must pause before the results are announced.
    static constexpr int kPauseMs = 700;

    explicit ResultAnnouncer(QWidget* window);

    // A result field, announced as its caption's current text and its own.
    void WatchFigure(QLineEdit* field, const QLabel* caption);
    // A state told in words (empty when there is nothing to say), announced when
    // its words change; `shown` is a control of its page.
    void WatchWords(std::function<QString()> words, QWidget* shown);
    // Any of these changing restarts the wait for a pause.
    void WatchTyping(QLineEdit* field);

    QString LastAnnouncement() const { return last_; }

signals:
    void Announced(const QString& text);

private:
    struct Figure {
        QPointer<QLineEdit> field;
        const QLabel* caption = nullptr;
        QString told;
    };
    struct Words {
        std::function<QString()> words;
        QPointer<QWidget> shown;
        QString told;
    };

    void Announce();
    void Speak(const QString& text);
    void GiveBackDescription();

    QWidget* window_;
    QTimer pause_;
    std::vector<Figure> figures_;
    std::vector<Words> words_;
    QString last_;
    QPointer<QWidget> speaker_;
    QString speakerOwnDescription_;
};

} // namespace a11y
