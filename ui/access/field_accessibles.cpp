#include "ui/access/field_accessibles.h"

#include <QFontMetrics>
#include <QTextCursor>

#include "ui/access/text_accessible.h"
#include "ui/entry/t_edit.h"
#include "ui/entry/t_line_view.h"
#include "ui/entry/t_memo.h"

namespace a11y {

namespace {

class EditAccessible : public TextAccessible {
public:
    explicit EditAccessible(TEdit* edit) : TextAccessible(edit, QAccessible::EditableText) {}

    QAccessible::State state() const override {
        QAccessible::State s = TextAccessible::state();
        if (Edit()->isReadOnly())
            s.readOnly = true;
        else
            s.editable = true;
        s.selectableText = true;
        return s;
    }

protected:
    QString PlainText() const override { return Edit()->text(); }
    int Caret() const override { return Edit()->cursorPosition(); }
    std::pair<int, int> Selected() const override {
        if (!Edit()->hasSelectedText()) return {Caret(), Caret()};
        const int start = Edit()->selectionStart();
        return {start, start + static_cast<int>(Edit()->selectedText().size())};
    }
    void Select(int start, int end) override {
        if (start == end)
            Edit()->setCursorPosition(end);
        else
            Edit()->setSelection(start, end - start);
    }
    QRect LocalCharacterRect(int offset) const override {
        // The caret's box is known; any other character stands as far from it as the
        // text between them is wide, whatever the field's scroll and alignment.
        const QString all = PlainText();
        const QFontMetrics metrics = Edit()->fontMetrics();
        const QRect caret = Edit()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const int shift = metrics.horizontalAdvance(all.left(offset)) -
                          metrics.horizontalAdvance(all.left(Edit()->cursorPosition()));
        const int width = offset < all.size() ? metrics.horizontalAdvance(all.at(offset)) : 1;
        return {caret.center().x() + shift, caret.top(), width, caret.height()};
    }
    int LocalOffsetAt(const QPoint& point) const override {
        if (!Edit()->rect().contains(point)) return -1;
        return Edit()->cursorPositionAt(point);
    }

private:
    TEdit* Edit() const { return static_cast<TEdit*>(widget()); }
};

class MemoAccessible : public TextAccessible {
public:
    explicit MemoAccessible(TMemo* memo) : TextAccessible(memo, QAccessible::EditableText) {}

    QAccessible::State state() const override {
        QAccessible::State s = TextAccessible::state();
        s.editable = true;
        s.multiLine = true;
        s.selectableText = true;
        return s;
    }

protected:
    QString PlainText() const override { return Memo()->toPlainText(); }
    int Caret() const override { return Memo()->textCursor().position(); }
    std::pair<int, int> Selected() const override {
        const QTextCursor cursor = Memo()->textCursor();
        return {cursor.anchor(), cursor.position()};
    }
    void Select(int start, int end) override {
        QTextCursor cursor(Memo()->document());
        cursor.setPosition(start);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        Memo()->setTextCursor(cursor);
    }
    QRect LocalCharacterRect(int offset) const override {
        QTextCursor from(Memo()->document());
        from.setPosition(offset);
        const QRect left = Memo()->cursorRect(from);
        int width = 1;
        if (offset < characterCount()) {
            QTextCursor to = from;
            to.setPosition(offset + 1);
            if (Memo()->cursorRect(to).top() == left.top()) width = Memo()->cursorRect(to).left() - left.left();
        }
        const QPoint origin = Memo()->viewport()->mapTo(Memo(), left.topLeft());
        return {origin.x(), origin.y(), std::max(1, width), left.height()};
    }
    int LocalOffsetAt(const QPoint& point) const override {
        const QPoint inView = Memo()->viewport()->mapFrom(Memo(), point);
        if (!Memo()->viewport()->rect().contains(inView)) return -1;
        return Memo()->cursorForPosition(inView).position();
    }

private:
    TMemo* Memo() const { return static_cast<TMemo*>(widget()); }
};

class LineViewAccessible : public TextAccessible {
public:
    explicit LineViewAccessible(TLineView* view) : TextAccessible(view, QAccessible::EditableText) {}

    QAccessible::State state() const override {
        QAccessible::State s = TextAccessible::state();
        s.readOnly = true;
        s.multiLine = true;
        s.selectableText = true;
        return s;
    }

protected:
    QString PlainText() const override { return View()->toPlainText(); }
    int Caret() const override { return View()->CaretOffset(); }
    std::pair<int, int> Selected() const override { return {View()->AnchorOffset(), View()->CaretOffset()}; }
    void Select(int start, int end) override { View()->SelectOffsets(start, end); }
    QRect LocalCharacterRect(int offset) const override { return View()->OffsetRect(offset); }
    int LocalOffsetAt(const QPoint& point) const override { return View()->OffsetAt(point); }

private:
    TLineView* View() const { return static_cast<TLineView*>(widget()); }
};

QAccessibleInterface* TextControlFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("TEdit"))
        if (auto* edit = qobject_cast<TEdit*>(object)) return new EditAccessible(edit);
    if (className == QLatin1String("TMemo"))
        if (auto* memo = qobject_cast<TMemo*>(object)) return new MemoAccessible(memo);
    if (className == QLatin1String("TLineView"))
        if (auto* view = qobject_cast<TLineView*>(object)) return new LineViewAccessible(view);
    return nullptr;
}

} // namespace

void InstallTextAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(TextControlFactory);
        return true;
    }();
    (void)installed;
}

} // namespace a11y
