#pragma once
// The mass list's multi-line text: keeps only numbers from whatever is pasted into
// it, and follows the classic toolkit's change, exit and key-press rules.

#include <QPlainTextEdit>

class TMemo : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit TMemo(QWidget* parent = nullptr);

    // Empties the list without raising Change.
    void Clear();

    // The list's lines: its text split at line breaks, a final empty line not counted.
    QStringList Lines() const;
    int LineCount() const;

    // Rewrites the list to hold exactly these lines, touching only the lines that
    // differ, so the scroll position and the caret stay where the user left them.
    void SetLines(const QStringList& lines);

    // The memo's own paste: inserts the clipboard's text, normalised, at the caret.
    void Paste();

signals:
    void Change();
    void Exit();
    void KeyPress(char16_t& key);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;

private:
    void Paste_Normalisation(const QMimeData* source);
    bool clearing_ = false;
};
