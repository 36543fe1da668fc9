#pragma once
// A radio button whose caption wraps inside the button's box, as the classic
// toolkit's multi-line radios do: the long court and instance captions must show
// in full on two lines at their fixed size. text() keeps the caption as given
// (no line breaks are inserted), and the whole box answers a click.

#include <QRadioButton>

class TRadioButton : public QRadioButton {
    Q_OBJECT

public:
    explicit TRadioButton(QWidget* parent = nullptr);
    explicit TRadioButton(const QString& text, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    int textFlags() const;
    // Width the style leaves for the caption beside the indicator, for a box this wide.
    int textWidthFor(int width) const;
    // The whole button's size for a caption laid out textWidth wide.
    QSize sizeForTextWidth(int textWidth) const;
};
