#pragma once
// The window's single-line amount field: QLineEdit with the classic toolkit's
// click, exit, key-press and clear behaviour, so handlers can rely on them.

#include <QLineEdit>

class TEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit TEdit(QWidget* parent = nullptr);

    // Empties the field and raises Change every time, also when it was empty.
    void Clear();

    // The selection as it stood when the field last lost the focus, or the live
    // one while it has the focus: a menu command can still copy it.
    QString keptSelectedText() const;
    // Selects the whole text, as a keyboard focus-in does.
    void SelectAll();

signals:
    // The text changed, typed or written from code (equal writes raise nothing).
    void Change();
    // Left mouse button pressed inside the field.
    void Click();
    // The focus moved from this field to another control of the same window.
    void Exit();
    // A character is about to be inserted; setting key to 0 drops it.
    void KeyPress(char16_t& key);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int keptStart_ = -1;
    int keptLength_ = 0;
};
