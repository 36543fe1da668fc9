#pragma once
// The mass list's input: multi-line text that keeps only numbers from whatever is
// pasted into it, and follows the classic toolkit's change, exit and key-press rules.
//
// The list may hold a hundred thousand lines and is recomputed on every keystroke,
// so it journals which of its lines each edit replaced: a recomputation reads and
// prices only those.

#include <QPlainTextEdit>
#include <optional>
#include <vector>

class TMemo : public QPlainTextEdit {
    Q_OBJECT
    // Read line by line, as the mass pricing reads it.
    Q_PROPERTY(QString plainText READ toPlainText WRITE setPlainText NOTIFY textChanged USER true)

public:
    explicit TMemo(QWidget* parent = nullptr);

    // Empties the list without raising Change, where Qt's clear() raises it.
    void ClearSilently();

    // The list's text, lines separated by "\n".
    QString toPlainText() const;

    // The list's lines: its text lines, a final empty line not counted.
    QStringList Lines() const;
    qsizetype LineCount() const;

    // ---- The journal of edits ----

    // Lines [first, first + removed) of the text before an edit were replaced by lines
    // [first, first + inserted) after it. Lines here are all text lines, the final
    // empty one included.
    struct Splice {
        qsizetype first = 0;
        qsizetype removed = 0;
        qsizetype inserted = 0;
    };
    // The edits since the last call, oldest first. Nothing when the journal was
    // dropped (too many edits went unread): the reader starts afresh then.
    std::vector<Splice> TakeSplices(bool* complete);
    // All text lines, the final empty one included, and the texts of some of them.
    qsizetype TextLineCount() const;
    QStringList TextLines(qsizetype first, qsizetype count) const;

    // ---- Where the lines are drawn ----

    // The first screen line of text line `line` as the list draws it, in its viewport's
    // coordinates. The result list lays its lines out by these, so that both lists draw
    // line N at one height whatever the scale and the font.
    struct LinePlace {
        qreal top = 0;
        qreal height = 0;
        qreal baseline = 0;
        qreal left = 0;
    };
    // Nothing for a line the list does not have.
    std::optional<LinePlace> PlaceOfLine(qsizetype line) const;
    // The text line at the top of the viewport.
    qsizetype FirstVisibleLine() const;

signals:
    void Change();
    void Exit();
    void KeyPress(char16_t& key);

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;

private:
    void Paste_Normalisation(const QMimeData* source);
    void OnContentsChange(int position, int charsRemoved, int charsAdded);

    bool clearing_ = false;

    std::vector<Splice> splices_;
    bool journalComplete_ = true;
    qsizetype textLines_ = 1;
};
