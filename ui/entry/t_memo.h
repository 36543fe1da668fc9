#pragma once
// The mass list's multi-line text: keeps only numbers from whatever is pasted into
// it, and follows the classic toolkit's change, exit and key-press rules.
//
// The lists may hold a hundred thousand lines and are recomputed on every keystroke,
// so both keep what a recomputation needs at hand: the input list journals which of
// its lines each edit replaced, and the result list (a line view) keeps its lines in
// a plain vector and paints only the few that are visible, instead of rebuilding a
// text document.

#include <QPlainTextEdit>
#include <vector>

class TMemo : public QPlainTextEdit {
    Q_OBJECT
    // Read and written through the list's own lines, whichever way it keeps them.
    Q_PROPERTY(QString plainText READ toPlainText WRITE setPlainText NOTIFY textChanged USER true)

public:
    explicit TMemo(QWidget* parent = nullptr);

    // Empties the list without raising Change.
    void Clear();

    // The list's text, lines separated by "\n".
    QString toPlainText() const;

    // The list's lines: its text lines, a final empty line not counted.
    QStringList Lines() const;
    qsizetype LineCount() const;

    // The memo's own paste: inserts the clipboard's text, normalised, at the caret.
    void Paste();

    // ---- The input list's journal of edits (text-document mode) ----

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

    // ---- The result list (line-view mode) ----

    // Keeps the lines in a vector and paints them itself; for a read-only list that
    // only code writes.
    void UseLineView();
    bool IsLineView() const { return lineView_; }
    // The view holds `count` lines (all empty) of which the first `shown` are the list.
    void ViewReset(qsizetype count);
    void ViewSplice(const Splice& splice);
    void ViewSet(qsizetype index, const QString& text);
    void ViewShow(qsizetype shown);
    // Lets assistive technology read a line view's lines.
    static void InstallAccessibility();
    // Changes whenever the view's lines are written by anything but the View* calls.
    quint64 ViewGeneration() const { return viewGeneration_; }

public slots:
    void setPlainText(const QString& text);

signals:
    void Change();
    void Exit();
    void KeyPress(char16_t& key);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;

    // Line view
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void Paste_Normalisation(const QMimeData* source);
    void OnContentsChange(int position, int charsRemoved, int charsAdded);

    // Line view helpers
    struct Spot {
        qsizetype line = 0;
        qsizetype column = 0;
        bool operator==(const Spot&) const = default;
        auto operator<=>(const Spot&) const = default;
    };
    int LineHeight() const;
    int VisibleLineCount() const;
    void UpdateViewScrollBar();
    Spot SpotAt(const QPoint& point) const;
    QString SelectedViewText() const;
    void NavigateView(QKeyEvent* event);
    void ViewChangedFromOutside();

    bool clearing_ = false;

    std::vector<Splice> splices_;
    bool journalComplete_ = true;
    qsizetype textLines_ = 1;

    bool lineView_ = false;
    std::vector<QString> viewLines_;
    qsizetype viewShown_ = 0;
    quint64 viewGeneration_ = 0;
    Spot anchor_;
    Spot caret_;
    bool selecting_ = false;
};
