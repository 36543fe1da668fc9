#pragma once
// A picture or link caption that reacts to a click the way the classic toolkit's
// labels do: a left press raises Click, and the label never takes the focus, so
// clicking it leaves the field the user was typing in untouched.
//
// A link may also be reached with the Tab key (keyboardActivatable) and opened
// with Space or Enter, so the links are no dead end for someone without a mouse.
// A picture given as an icon is drawn at the screen's pixel density, so a vector
// picture stays sharp on a scaled screen. A link on a dark palette is drawn in the
// palette's link colour.

#include <QColor>
#include <QIcon>
#include <QLabel>

class TClickLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(bool keyboardActivatable READ keyboardActivatable WRITE setKeyboardActivatable)
    Q_PROPERTY(QIcon icon READ icon WRITE setIcon)

public:
    explicit TClickLabel(QWidget* parent = nullptr);
    explicit TClickLabel(const QString& text, QWidget* parent = nullptr);

    bool keyboardActivatable() const { return keyboardActivatable_; }
    void setKeyboardActivatable(bool on);
    QIcon icon() const { return icon_; }
    void setIcon(const QIcon& icon);

signals:
    void Click();

protected:
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // A link's colour is the form's blue on a light palette, which reads well there; on a dark one
    // that blue all but vanishes, and the palette's own link colour, made for it, is taken.
    void FollowPalette();

    bool keyboardActivatable_ = false;
    QIcon icon_;
    QColor lightColour_;         // the link's colour as the form gives it
    bool onDarkPalette_ = false; // the caption is in the palette's link colour
    QColor linkColour_;          // the colour last given to the caption here
    bool recolouring_ = false;
};
