#include "ui/entry/t_line_view.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGestureEvent>
#include <QAccessible>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPanGesture>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>

#include "ui/access/field_accessibles.h"
#include "ui/entry/key_input.h"
#include "ui/entry/line_breaks.h"
#include "ui/entry/list_frame.h"
#include "ui/entry/t_memo.h"

namespace {

// The room between the frame and the text, as a plain text edit's document leaves it.
constexpr int kTextMargin = 4;

} // namespace

TLineView::TLineView(QWidget* parent) : QAbstractScrollArea(parent) {
    a11y::InstallTextAccessibility();
    entry::SetUpListFrame(*this);
    viewport()->setCursor(Qt::IBeamCursor);
    setAttribute(Qt::WA_KeyCompression);
    UpdateScrollBar();
}

void TLineView::ClearSilently() {
    lines_.clear();
    shown_ = 0;
    anchor_ = caret_ = Spot{};
    ChangedFromOutside();
}

QString TLineView::toPlainText() const {
    return Lines().join(u'\n');
}

void TLineView::setPlainText(const QString& text) {
    QStringList lines = entry::WithPlainLineBreaks(text).split(u'\n');
    if (lines.last().isEmpty()) lines.removeLast();
    lines_.assign(lines.begin(), lines.end());
    shown_ = static_cast<qsizetype>(lines_.size());
    anchor_ = caret_ = Spot{};
    ChangedFromOutside();
    emit textChanged();
}

QStringList TLineView::Lines() const {
    return QStringList(lines_.begin(), lines_.begin() + shown_);
}

qsizetype TLineView::LineCount() const {
    return shown_;
}

void TLineView::SelectAll() {
    anchor_ = Spot{};
    caret_ = EndOfLines();
    viewport()->update();
}

void TLineView::FollowLines(TMemo* input) {
    if (input_ != nullptr) disconnect(input_, nullptr, this, nullptr);
    if (input_ != nullptr) disconnect(input_->verticalScrollBar(), nullptr, this, nullptr);
    input_ = input;
    if (input == nullptr) {
        UpdateScrollBar();
        return;
    }
    const QScrollBar* theirs = input->verticalScrollBar();
    connect(theirs, &QScrollBar::valueChanged, this, &TLineView::TakeInputScroll);
    connect(theirs, &QScrollBar::rangeChanged, this, &TLineView::TakeInputScroll);
    // The input sets its page step just after its range, with no signal of its own.
    connect(theirs, &QScrollBar::rangeChanged, this, &TLineView::TakeInputScroll, Qt::QueuedConnection);
    // Its layout or its first line changed, sometimes with no scroll bar signal at all.
    connect(input, &QPlainTextEdit::updateRequest, this, &TLineView::TakeInputScroll);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (!takingScroll_ && input_ != nullptr) input_->verticalScrollBar()->setValue(value);
    });
    TakeInputScroll();
}

// The scroll bar counts what the input's counts, its lines, and stands where it stands.
void TLineView::TakeInputScroll() {
    if (input_ == nullptr) return;
    const QScrollBar* theirs = input_->verticalScrollBar();
    QScrollBar* bar = verticalScrollBar();
    takingScroll_ = true;
    if (bar->minimum() != theirs->minimum() || bar->maximum() != theirs->maximum())
        bar->setRange(theirs->minimum(), theirs->maximum());
    bar->setPageStep(theirs->pageStep());
    bar->setSingleStep(theirs->singleStep());
    bar->setValue(theirs->value());
    takingScroll_ = false;
    viewport()->update();
}

void TLineView::ChangedFromOutside() {
    ++viewGeneration_;
    UpdateScrollBar();
    viewport()->update();
}

void TLineView::ViewReset(qsizetype count) {
    lines_.assign(static_cast<std::size_t>(count), QString());
    shown_ = std::min(shown_, count);
    viewport()->update();
}

void TLineView::ViewSplice(qsizetype first, qsizetype removed, qsizetype inserted) {
    const auto at = lines_.begin() + first;
    lines_.erase(at, at + removed);
    lines_.insert(lines_.begin() + first, static_cast<std::size_t>(inserted), QString());
    shown_ = std::min(shown_, static_cast<qsizetype>(lines_.size()));
}

void TLineView::ViewSet(qsizetype index, const QString& text) {
    QString& line = lines_[static_cast<std::size_t>(index)];
    if (line == text) return;
    line = text;
    const qsizetype top = FirstShownLine();
    if (index >= top && index <= top + verticalScrollBar()->pageStep() + 2) viewport()->update();
}

void TLineView::ViewShow(qsizetype shown) {
    if (shown == shown_) return;
    shown_ = shown;
    anchor_ = std::min(anchor_, Spot{shown, 0});
    caret_ = std::min(caret_, Spot{shown, 0});
    UpdateScrollBar();
    viewport()->update();
}

int TLineView::LineHeight() const {
    return std::max(1, fontMetrics().lineSpacing());
}

int TLineView::VisibleLineCount() const {
    return std::max(1, (viewport()->height() - 2 * kTextMargin) / LineHeight());
}

qsizetype TLineView::FirstShownLine() const {
    return input_ != nullptr ? input_->FirstVisibleLine() : verticalScrollBar()->value();
}

TLineView::Place TLineView::PlaceOf(qsizetype line) const {
    if (input_ != nullptr) {
        // The input's own layout, moved by where its viewport stands from this one
        // (the form may place the two a pixel apart).
        const qsizetype known =
            std::clamp<qsizetype>(line, 0, std::max<qsizetype>(0, input_->TextLineCount() - 1));
        if (const std::optional<TMemo::LinePlace> place = input_->PlaceOfLine(known)) {
            const int shift = viewport()->mapFromGlobal(input_->viewport()->mapToGlobal(QPoint(0, 0))).y();
            // A line the input does not have (the view was written on its own) follows
            // the input's last line at its height.
            const qreal beyond = static_cast<qreal>(line - known) * place->height;
            return {place->top + shift + beyond, place->height, place->baseline + shift + beyond,
                    place->left};
        }
    }
    const int height = LineHeight();
    const qreal top = kTextMargin + static_cast<qreal>(line - verticalScrollBar()->value()) * height;
    return {top, static_cast<qreal>(height), top + fontMetrics().ascent(), static_cast<qreal>(kTextMargin)};
}

QRectF TLineView::LineRect(qsizetype line) const {
    const Place place = PlaceOf(line);
    return {0, place.top, static_cast<qreal>(viewport()->width()), place.height};
}

// The scroll bar counts lines, so a keystroke or a wheel step moves by whole lines.
void TLineView::UpdateScrollBar() {
    if (input_ != nullptr) {
        TakeInputScroll();
        return;
    }
    QScrollBar* bar = verticalScrollBar();
    const int page = VisibleLineCount();
    const int maximum = static_cast<int>(std::max<qsizetype>(0, shown_ - page));
    if (bar->minimum() != 0 || bar->maximum() != maximum) bar->setRange(0, maximum);
    bar->setPageStep(page);
    bar->setSingleStep(1);
}

void TLineView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBar();
}

void TLineView::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        UpdateScrollBar();
        viewport()->update();
    }
}

void TLineView::scrollContentsBy(int /*dx*/, int /*dy*/) {
    viewport()->update();
}

bool TLineView::event(QEvent* event) {
    if (event->type() == QEvent::Paint) {
        entry::PaintListFrame(*this);
        return true;
    }
    // A pan moves the list by lines, not by the pixels the scroll area would take
    // from it: the scroll bar counts lines.
    if (event->type() == QEvent::Gesture) {
        auto* gestures = static_cast<QGestureEvent*>(event);
        if (auto* pan = static_cast<QPanGesture*>(gestures->gesture(Qt::PanGesture))) {
            QScrollBar* bar = verticalScrollBar();
            if (pan->state() == Qt::GestureStarted) panStart_ = bar->value();
            const QPointF offset = pan->offset();
            if (!offset.isNull())
                bar->setValue(static_cast<int>(panStart_ - offset.y() / fontMetrics().height()));
        }
        return true;
    }
    return QAbstractScrollArea::event(event);
}

void TLineView::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), palette().brush(QPalette::Base));
    const QFontMetricsF metrics(font());
    const Spot from = std::min(anchor_, caret_);
    const Spot to = std::max(anchor_, caret_);
    const QPalette::ColorGroup group = isEnabled() ? QPalette::Normal : QPalette::Disabled;
    for (qsizetype index = FirstShownLine(); index < shown_; ++index) {
        const Place place = PlaceOf(index);
        if (place.top >= viewport()->height()) break;
        const QString& text = lines_[static_cast<std::size_t>(index)];
        if (from != to && index >= from.line && index <= to.line) {
            const qsizetype begin = index == from.line ? from.column : 0;
            const qsizetype end = index == to.line ? to.column : text.size();
            const qreal left = place.left + metrics.horizontalAdvance(text.left(begin));
            qreal right = place.left + metrics.horizontalAdvance(text.left(end));
            // A selected line break shows as a little room after the text.
            if (index != to.line) right += metrics.horizontalAdvance(u' ');
            painter.fillRect(QRectF(left, place.top, right - left, place.height),
                             palette().brush(group, QPalette::Highlight));
        }
        painter.setPen(palette().color(group, QPalette::Text));
        painter.drawText(QPointF(place.left, place.baseline), text);
    }
}

TLineView::Spot TLineView::EndOfLines() const {
    if (shown_ == 0) return {};
    return {shown_ - 1, lines_[static_cast<std::size_t>(shown_ - 1)].size()};
}

TLineView::Spot TLineView::SpotAt(const QPoint& point) const {
    // The line drawn at that height: the last one that starts above it.
    qsizetype line = FirstShownLine();
    if (line >= shown_) return EndOfLines();
    while (line + 1 < shown_ && PlaceOf(line + 1).top <= point.y()) ++line;
    const Place place = PlaceOf(line);
    if (line == shown_ - 1 && point.y() >= place.top + place.height) return EndOfLines();
    const QString& text = lines_[static_cast<std::size_t>(line)];
    const QFontMetrics metrics = fontMetrics();
    const int x = point.x() - qRound(place.left);
    qsizetype column = 0;
    while (column < text.size() &&
           metrics.horizontalAdvance(text.left(column)) + metrics.horizontalAdvance(text.at(column)) / 2 < x)
        ++column;
    return {line, column};
}

QString TLineView::SelectedText() const {
    const Spot from = std::min(anchor_, caret_);
    const Spot to = std::max(anchor_, caret_);
    if (from == to || shown_ == 0) return {};
    QString text;
    for (qsizetype index = from.line; index <= to.line && index < shown_; ++index) {
        const QString& line = lines_[static_cast<std::size_t>(index)];
        const qsizetype begin = index == from.line ? from.column : 0;
        const qsizetype end = index == to.line ? to.column : line.size();
        text += line.mid(begin, end - begin);
        if (index != to.line) text += u'\n';
    }
    return text;
}

void TLineView::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    if (event->button() != Qt::LeftButton) return;
    caret_ = SpotAt(event->position().toPoint());
    if (!event->modifiers().testFlag(Qt::ShiftModifier)) anchor_ = caret_;
    selecting_ = true;
    viewport()->update();
    CaretMoved();
}

void TLineView::mouseMoveEvent(QMouseEvent* event) {
    if (!selecting_) return;
    const QPoint point = event->position().toPoint();
    // Dragging past the edge scrolls, as in any text view.
    if (point.y() < 0) verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    if (point.y() > viewport()->height())
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    caret_ = SpotAt(point);
    viewport()->update();
    CaretMoved();
}

void TLineView::mouseReleaseEvent(QMouseEvent* event) {
    selecting_ = false;
    if (event->button() == Qt::LeftButton && !SelectedText().isEmpty() &&
        QApplication::clipboard()->supportsSelection())
        QApplication::clipboard()->setText(SelectedText(), QClipboard::Selection);
}

void TLineView::mouseDoubleClickEvent(QMouseEvent* event) {
    // A double click takes the whole amount on that line.
    const Spot spot = SpotAt(event->position().toPoint());
    if (spot.line >= shown_) return;
    anchor_ = Spot{spot.line, 0};
    caret_ = Spot{spot.line, lines_[static_cast<std::size_t>(spot.line)].size()};
    viewport()->update();
    CaretMoved();
}

void TLineView::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    QAction* copy = menu.addAction(QStringLiteral("Копировать"), this,
                                   [this] { QApplication::clipboard()->setText(SelectedText()); });
    copy->setEnabled(!SelectedText().isEmpty());
    QAction* all = menu.addAction(QStringLiteral("Выделить все"), this, &TLineView::SelectAll);
    all->setEnabled(shown_ > 0);
    // From the keyboard the menu opens where the text begins, as over a text edit's caret.
    const Place first = PlaceOf(FirstShownLine());
    const QPoint at =
        event->reason() == QContextMenuEvent::Keyboard
            ? viewport()->mapToGlobal(QPointF(first.left, first.top + first.height / 2).toPoint())
            : event->globalPos();
    menu.exec(at);
}

void TLineView::wheelEvent(QWheelEvent* event) {
    // Ctrl with the wheel zooms, as a read-only text edit does.
    if (event->modifiers().testFlag(Qt::ControlModifier)) {
        const qreal steps = event->angleDelta().y() / 120.0;
        QFont zoomed = font();
        const qreal size = zoomed.pointSizeF() + steps;
        if (steps == 0 || size <= 0) return;
        zoomed.setPointSizeF(size);
        // Lines of another size could not stand beside the input's, line for line.
        if (input_ != nullptr) input_->setFont(zoomed);
        setFont(zoomed);
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}

void TLineView::keyPressEvent(QKeyEvent* event) {
    entry::DeliverKeyPress(
        event, [this](char16_t& key) { emit KeyPress(key); }, [this](QKeyEvent* e) { Navigate(e); });
}

void TLineView::Navigate(QKeyEvent* event) {
    QScrollBar* bar = verticalScrollBar();
    const bool control = event->modifiers().testFlag(Qt::ControlModifier);
    const qsizetype page = std::max(1, bar->pageStep());
    // The keys scroll the list by lines and pages as they always have; the caret, which
    // a screen reader follows, moves by as many lines and stays inside what is shown.
    qsizetype lines = 0;
    switch (event->key()) {
    case Qt::Key_Up:
        bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
        lines = -1;
        break;
    case Qt::Key_Down:
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        lines = 1;
        break;
    case Qt::Key_PageUp:
        bar->triggerAction(QAbstractSlider::SliderPageStepSub);
        lines = -page;
        break;
    case Qt::Key_PageDown:
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        lines = page;
        break;
    case Qt::Key_Home:
        if (control) {
            bar->triggerAction(QAbstractSlider::SliderToMinimum);
            caret_ = Spot{};
        } else {
            caret_.column = 0;
        }
        break;
    case Qt::Key_End:
        if (control) {
            bar->triggerAction(QAbstractSlider::SliderToMaximum);
            caret_ = EndOfLines();
        } else if (caret_.line < shown_) {
            caret_.column = lines_[static_cast<std::size_t>(caret_.line)].size();
        }
        break;
    case Qt::Key_Left:
    case Qt::Key_Right:
        caret_ = SpotOf(OffsetOf(caret_) + (event->key() == Qt::Key_Left ? -1 : 1));
        break;
    default:
        event->ignore();
        return;
    }
    if (lines != 0 && shown_ > 0) {
        const qsizetype top = FirstShownLine();
        const qsizetype bottom = std::min(shown_ - 1, top + std::max(1, bar->pageStep()) - 1);
        const qsizetype line = std::clamp(caret_.line + lines, std::min(top, shown_ - 1), bottom);
        caret_ = Spot{line, std::min(caret_.column, lines_[static_cast<std::size_t>(line)].size())};
    }
    if (!event->modifiers().testFlag(Qt::ShiftModifier)) anchor_ = caret_;
    viewport()->update();
    CaretMoved();
    event->accept();
}

int TLineView::OffsetOf(Spot spot) const {
    if (shown_ == 0) return 0;
    // A spot past the last line (the list shrank under it) stands at the end.
    if (spot.line >= shown_) spot = EndOfLines();
    qsizetype offset = 0;
    for (qsizetype line = 0; line < spot.line; ++line)
        offset += lines_[static_cast<std::size_t>(line)].size() + 1;
    return static_cast<int>(offset + spot.column);
}

TLineView::Spot TLineView::SpotOf(int offset) const {
    if (offset <= 0 || shown_ == 0) return {};
    qsizetype left = offset;
    for (qsizetype line = 0; line < shown_; ++line) {
        const qsizetype length = lines_[static_cast<std::size_t>(line)].size();
        if (left <= length) return {line, left};
        left -= length + 1;
    }
    return EndOfLines();
}

int TLineView::CaretOffset() const {
    return OffsetOf(caret_);
}

int TLineView::AnchorOffset() const {
    return OffsetOf(anchor_);
}

void TLineView::SelectOffsets(int anchor, int caret) {
    anchor_ = SpotOf(anchor);
    caret_ = SpotOf(caret);
    const qsizetype top = FirstShownLine();
    QScrollBar* bar = verticalScrollBar();
    if (caret_.line < top || caret_.line >= top + bar->pageStep())
        bar->setValue(static_cast<int>(std::max<qsizetype>(0, caret_.line - bar->pageStep() / 2)));
    viewport()->update();
    CaretMoved();
}

QRect TLineView::OffsetRect(int offset) const {
    const Spot spot = SpotOf(offset);
    if (spot.line >= shown_) return {};
    const Place place = PlaceOf(spot.line);
    if (place.top + place.height <= 0 || place.top >= viewport()->height()) return {};
    const QString& text = lines_[static_cast<std::size_t>(spot.line)];
    const QFontMetrics metrics = fontMetrics();
    const int left = qRound(place.left) + metrics.horizontalAdvance(text.left(spot.column));
    const int width = spot.column < text.size() ? metrics.horizontalAdvance(text.at(spot.column)) : 1;
    const QPoint origin = viewport()->mapTo(this, QPoint(left, qRound(place.top)));
    return {origin.x(), origin.y(), width, qRound(place.height)};
}

int TLineView::OffsetAt(const QPoint& point) const {
    const QPoint inView = viewport()->mapFrom(this, point);
    if (!viewport()->rect().contains(inView) || shown_ == 0) return -1;
    return OffsetOf(SpotAt(inView));
}

void TLineView::CaretMoved() {
    if (!hasFocus() || !QAccessible::isActive()) return;
    QAccessibleTextCursorEvent moved(this, CaretOffset());
    QAccessible::updateAccessibility(&moved);
}
