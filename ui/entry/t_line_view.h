#pragma once
// The mass list's result column: read-only lines that only the mass pricing writes.
//
// The list may hold a hundred thousand lines and is rewritten on every keystroke, so
// it keeps its lines in a plain vector and paints only the few that are visible,
// instead of rebuilding a text document. It looks and handles like a read-only
// plain text edit: the same margin, selection by mouse, copy, scrolling by lines.
//
// Beside the input list it follows that list's layout and scroll: its line N is
// drawn where the input draws line N, and both show the same first line.

#include <QAbstractScrollArea>
#include <QPointer>
#include <QStringList>
#include <compare>
#include <vector>

class TMemo;

class TLineView : public QAbstractScrollArea {
    Q_OBJECT
    Q_PROPERTY(QString plainText READ toPlainText WRITE setPlainText NOTIFY textChanged USER true)

public:
    explicit TLineView(QWidget* parent = nullptr);

    // Empties the list without raising textChanged.
    void ClearSilently();

    // The list's text, lines separated by "\n".
    QString toPlainText() const;
    // The list's lines.
    QStringList Lines() const;
    qsizetype LineCount() const;
    // Selects every line.
    void SelectAll();

    // Lays the lines out where `input` lays out its own, and scrolls with it both ways:
    // scrolling either list brings the other to the same first line. Each keeps its
    // own caret and selection. Zooming this list zooms both.
    void FollowLines(TMemo* input);
    // Where line `line` is drawn, in the viewport's coordinates: its top, its height,
    // and the viewport's width.
    QRectF LineRect(qsizetype line) const;

    // The mass pricing's writes: many lines at a time, none of them signalled.
    // The view holds `count` lines (all empty) of which the first `shown` are the list.
    void ViewReset(qsizetype count);
    // Lines [first, first + removed) make way for `inserted` empty lines.
    void ViewSplice(qsizetype first, qsizetype removed, qsizetype inserted);
    void ViewSet(qsizetype index, const QString& text);
    void ViewShow(qsizetype shown);
    // Changes whenever the view's lines are written by anything but the View* calls.
    quint64 ViewGeneration() const { return viewGeneration_; }

    // The caret and the selection as offsets into toPlainText(), for assistive
    // technology: the caret follows the keys, so a screen reader reads the line
    // the user moved to.
    int CaretOffset() const;
    int AnchorOffset() const;
    // Selects from `anchor` to `caret` (equal: moves the caret) and shows the caret's line.
    void SelectOffsets(int anchor, int caret);
    // The character at `offset` as drawn, in the widget's coordinates; empty when
    // its line is not shown.
    QRect OffsetRect(int offset) const;
    // The offset drawn at a point of the widget; -1 outside the lines.
    int OffsetAt(const QPoint& point) const;

public slots:
    void setPlainText(const QString& text);

signals:
    void textChanged();
    void KeyPress(char16_t& key);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // A place between two characters of a line.
    struct Spot {
        qsizetype line = 0;
        qsizetype column = 0;
        bool operator==(const Spot&) const = default;
        auto operator<=>(const Spot&) const = default;
    };

    // Where a line is drawn, in the viewport's coordinates.
    struct Place {
        qreal top = 0;
        qreal height = 0;
        qreal baseline = 0;
        qreal left = 0;
    };

    int LineHeight() const;
    int VisibleLineCount() const;
    qsizetype FirstShownLine() const;
    Place PlaceOf(qsizetype line) const;
    void UpdateScrollBar();
    void TakeInputScroll();
    Spot SpotAt(const QPoint& point) const;
    Spot EndOfLines() const;
    QString SelectedText() const;
    void Navigate(QKeyEvent* event);
    void ChangedFromOutside();
    int OffsetOf(Spot spot) const;
    Spot SpotOf(int offset) const;
    // Tells assistive technology where the caret stands now.
    void CaretMoved();

    QPointer<TMemo> input_;
    bool takingScroll_ = false;
    std::vector<QString> lines_;
    qsizetype shown_ = 0;
    quint64 viewGeneration_ = 0;
    Spot anchor_;
    Spot caret_;
    bool selecting_ = false;
    int panStart_ = 0;
};
