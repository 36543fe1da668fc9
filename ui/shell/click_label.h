#pragma once
// A picture or link caption that reacts to a click the way the classic toolkit's
// labels do: a left press raises Click, and the label never takes the focus, so
// clicking it leaves the field the user was typing in untouched.

#include <QLabel>

class TClickLabel : public QLabel {
    Q_OBJECT

public:
    explicit TClickLabel(QWidget* parent = nullptr);
    explicit TClickLabel(const QString& text, QWidget* parent = nullptr);

signals:
    void Click();

protected:
    void mousePressEvent(QMouseEvent* event) override;
};
