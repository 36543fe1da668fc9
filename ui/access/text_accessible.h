#pragma once
// What a screen reader reads of the window's own text controls: the amount fields,
// the mass list and its result list.
//
// One text interface over each control's plain text, caret and selection, so that
// every offset gets a right answer: the pieces of ui/access/text_units.h, and one
// attribute run over the whole text (the controls have a single look), where Qt's
// run of length 0 made readers drop the last character.

#include <QAccessibleWidget>
#include <utility>

namespace a11y {

class TextAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    TextAccessible(QWidget* widget, QAccessible::Role role);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text kind) const override;

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                             int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                            int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

protected:
    // The control's plain text, its caret and its selection (start, end; equal when
    // nothing is selected), all as offsets into that text.
    virtual QString PlainText() const = 0;
    virtual int Caret() const = 0;
    virtual std::pair<int, int> Selected() const = 0;
    // Selects [start, end) with the caret at `end` (both equal: moves the caret).
    virtual void Select(int start, int end) = 0;
    // The character's box in the widget's own coordinates; empty where unknown.
    virtual QRect LocalCharacterRect(int offset) const = 0;
    // The offset drawn at a point of the widget; -1 where none.
    virtual int LocalOffsetAt(const QPoint& point) const = 0;
};

} // namespace a11y
