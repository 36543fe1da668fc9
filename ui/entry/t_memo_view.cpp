// The result list's line view: its lines live in a vector and only the visible ones
// are painted, so rewriting every line of a long list costs what the texts cost.

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextDocument>
#include <algorithm>

#include "ui/entry/t_memo.h"

void TMemo::UseLineView() {
    if (lineView_) return;
    InstallAccessibility();
    const QStringList lines = Lines();
    clearing_ = true;
    clear();
    clearing_ = false;
    lineView_ = true;
    viewLines_.assign(lines.begin(), lines.end());
    viewShown_ = static_cast<qsizetype>(viewLines_.size());
    setLineWrapMode(QPlainTextEdit::NoWrap);
    horizontalScrollBar()->setRange(0, 0);
    // An interface made while the list still kept a document would read it empty.
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(this))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    ViewChangedFromOutside();
}

void TMemo::ViewChangedFromOutside() {
    ++viewGeneration_;
    UpdateViewScrollBar();
    viewport()->update();
}

void TMemo::ViewReset(qsizetype count) {
    viewLines_.assign(static_cast<std::size_t>(count), QString());
    viewShown_ = std::min(viewShown_, count);
    viewport()->update();
}

void TMemo::ViewSplice(const Splice& splice) {
    const auto first = viewLines_.begin() + splice.first;
    viewLines_.erase(first, first + splice.removed);
    viewLines_.insert(viewLines_.begin() + splice.first, static_cast<std::size_t>(splice.inserted),
                      QString());
    viewShown_ = std::min(viewShown_, static_cast<qsizetype>(viewLines_.size()));
}

void TMemo::ViewSet(qsizetype index, const QString& text) {
    QString& line = viewLines_[static_cast<std::size_t>(index)];
    if (line == text) return;
    line = text;
    const qsizetype top = verticalScrollBar()->value();
    if (index >= top && index <= top + VisibleLineCount()) viewport()->update();
}

void TMemo::ViewShow(qsizetype shown) {
    if (shown == viewShown_) return;
    viewShown_ = shown;
    anchor_ = std::min(anchor_, Spot{shown, 0});
    caret_ = std::min(caret_, Spot{shown, 0});
    UpdateViewScrollBar();
    viewport()->update();
}

int TMemo::LineHeight() const {
    return std::max(1, fontMetrics().lineSpacing());
}

int TMemo::VisibleLineCount() const {
    const int margin = static_cast<int>(document()->documentMargin());
    return std::max(1, (viewport()->height() - 2 * margin) / LineHeight());
}

void TMemo::UpdateViewScrollBar() {
    if (!lineView_) return;
    QScrollBar* bar = verticalScrollBar();
    const int page = VisibleLineCount();
    const int maximum = static_cast<int>(std::max<qsizetype>(0, viewShown_ - page));
    if (bar->minimum() != 0 || bar->maximum() != maximum) bar->setRange(0, maximum);
    bar->setPageStep(page);
    bar->setSingleStep(1);
}

void TMemo::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    UpdateViewScrollBar();
}

void TMemo::changeEvent(QEvent* event) {
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange) UpdateViewScrollBar();
}

void TMemo::scrollContentsBy(int dx, int dy) {
    if (!lineView_) {
        QPlainTextEdit::scrollContentsBy(dx, dy);
        return;
    }
    viewport()->update();
}

void TMemo::paintEvent(QPaintEvent* event) {
    if (!lineView_) {
        QPlainTextEdit::paintEvent(event);
        return;
    }
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), palette().brush(QPalette::Base));
    const QFontMetrics metrics = fontMetrics();
    const int margin = static_cast<int>(document()->documentMargin());
    const int height = LineHeight();
    const qsizetype top = verticalScrollBar()->value();
    const Spot from = std::min(anchor_, caret_);
    const Spot to = std::max(anchor_, caret_);
    const QPalette::ColorGroup group = isEnabled() ? QPalette::Normal : QPalette::Disabled;
    for (int row = 0; row <= VisibleLineCount(); ++row) {
        const qsizetype index = top + row;
        if (index >= viewShown_) break;
        const QString& text = viewLines_[static_cast<std::size_t>(index)];
        const int y = margin + row * height;
        if (from != to && index >= from.line && index <= to.line) {
            const qsizetype begin = index == from.line ? from.column : 0;
            const qsizetype end = index == to.line ? to.column : text.size();
            const int left = margin + metrics.horizontalAdvance(text.left(begin));
            int right = margin + metrics.horizontalAdvance(text.left(end));
            // A selected line break shows as a little room after the text.
            if (index != to.line) right += metrics.horizontalAdvance(u' ');
            painter.fillRect(QRect(left, y, right - left, height),
                             palette().brush(group, QPalette::Highlight));
        }
        painter.setPen(palette().color(group, QPalette::Text));
        painter.drawText(margin, y + metrics.ascent(), text);
    }
}

TMemo::Spot TMemo::SpotAt(const QPoint& point) const {
    const int margin = static_cast<int>(document()->documentMargin());
    const qsizetype row = std::max(0, point.y() - margin) / LineHeight();
    Spot spot;
    spot.line = std::min(verticalScrollBar()->value() + row, viewShown_);
    if (spot.line >= viewShown_) {
        spot.line = std::max<qsizetype>(0, viewShown_ - 1);
        spot.column = viewShown_ > 0 ? viewLines_[static_cast<std::size_t>(spot.line)].size() : 0;
        return spot;
    }
    const QString& text = viewLines_[static_cast<std::size_t>(spot.line)];
    const QFontMetrics metrics = fontMetrics();
    const int x = point.x() - margin;
    qsizetype column = 0;
    while (column < text.size() &&
           metrics.horizontalAdvance(text.left(column)) + metrics.horizontalAdvance(text.at(column)) / 2 < x)
        ++column;
    spot.column = column;
    return spot;
}

QString TMemo::SelectedViewText() const {
    const Spot from = std::min(anchor_, caret_);
    const Spot to = std::max(anchor_, caret_);
    if (from == to || viewShown_ == 0) return {};
    QString text;
    for (qsizetype index = from.line; index <= to.line && index < viewShown_; ++index) {
        const QString& line = viewLines_[static_cast<std::size_t>(index)];
        const qsizetype begin = index == from.line ? from.column : 0;
        const qsizetype end = index == to.line ? to.column : line.size();
        text += line.mid(begin, end - begin);
        if (index != to.line) text += u'\n';
    }
    return text;
}

void TMemo::mousePressEvent(QMouseEvent* event) {
    if (!lineView_) {
        QPlainTextEdit::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    if (event->button() != Qt::LeftButton) return;
    caret_ = SpotAt(event->position().toPoint());
    if (!event->modifiers().testFlag(Qt::ShiftModifier)) anchor_ = caret_;
    selecting_ = true;
    viewport()->update();
}

void TMemo::mouseMoveEvent(QMouseEvent* event) {
    if (!lineView_) {
        QPlainTextEdit::mouseMoveEvent(event);
        return;
    }
    if (!selecting_) return;
    const QPoint point = event->position().toPoint();
    // Dragging past the edge scrolls, as in any text view.
    if (point.y() < 0) verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    if (point.y() > viewport()->height())
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    caret_ = SpotAt(point);
    viewport()->update();
}

void TMemo::mouseReleaseEvent(QMouseEvent* event) {
    if (!lineView_) {
        QPlainTextEdit::mouseReleaseEvent(event);
        return;
    }
    selecting_ = false;
    if (event->button() == Qt::LeftButton && !SelectedViewText().isEmpty() &&
        QApplication::clipboard()->supportsSelection())
        QApplication::clipboard()->setText(SelectedViewText(), QClipboard::Selection);
}

void TMemo::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!lineView_) {
        QPlainTextEdit::mouseDoubleClickEvent(event);
        return;
    }
    // A double click takes the whole amount on that line.
    const Spot spot = SpotAt(event->position().toPoint());
    if (spot.line >= viewShown_) return;
    anchor_ = Spot{spot.line, 0};
    caret_ = Spot{spot.line, viewLines_[static_cast<std::size_t>(spot.line)].size()};
    viewport()->update();
}

void TMemo::contextMenuEvent(QContextMenuEvent* event) {
    if (!lineView_) {
        QPlainTextEdit::contextMenuEvent(event);
        return;
    }
    QMenu menu(this);
    QAction* copy = menu.addAction(QStringLiteral("Копировать"), this,
                                   [this] { QApplication::clipboard()->setText(SelectedViewText()); });
    copy->setEnabled(!SelectedViewText().isEmpty());
    QAction* all = menu.addAction(QStringLiteral("Выделить все"), this, [this] {
        anchor_ = Spot{};
        caret_ = viewShown_ > 0
                     ? Spot{viewShown_ - 1, viewLines_[static_cast<std::size_t>(viewShown_ - 1)].size()}
                     : Spot{};
        viewport()->update();
    });
    all->setEnabled(viewShown_ > 0);
    menu.exec(event->globalPos());
}

void TMemo::NavigateView(QKeyEvent* event) {
    QScrollBar* bar = verticalScrollBar();
    const bool control = event->modifiers().testFlag(Qt::ControlModifier);
    switch (event->key()) {
    case Qt::Key_Up:
        bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
        break;
    case Qt::Key_Down:
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        break;
    case Qt::Key_PageUp:
        bar->triggerAction(QAbstractSlider::SliderPageStepSub);
        break;
    case Qt::Key_PageDown:
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        break;
    case Qt::Key_Home:
        if (control) bar->triggerAction(QAbstractSlider::SliderToMinimum);
        break;
    case Qt::Key_End:
        if (control) bar->triggerAction(QAbstractSlider::SliderToMaximum);
        break;
    default:
        event->ignore();
        return;
    }
    event->accept();
}
