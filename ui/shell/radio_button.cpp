#include "ui/shell/radio_button.h"

#include <QPainter>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>

#include <algorithm>
#include <limits>

TRadioButton::TRadioButton(QWidget* parent) : TRadioButton(QString(), parent) {}

TRadioButton::TRadioButton(const QString& text, QWidget* parent) : QRadioButton(text, parent) {
    QSizePolicy policy = sizePolicy();
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int TRadioButton::textFlags() const {
    return static_cast<int>(QStyle::visualAlignment(layoutDirection(), Qt::AlignLeft | Qt::AlignVCenter)) |
           Qt::TextWordWrap | Qt::TextShowMnemonic;
}

int TRadioButton::textWidthFor(int width) const {
    QStyleOptionButton opt;
    initStyleOption(&opt);
    opt.rect = QRect(0, 0, width, std::max(height(), 1));
    return std::max(style()->subElementRect(QStyle::SE_RadioButtonContents, &opt, this).width(), 1);
}

QSize TRadioButton::sizeForTextWidth(int textWidth) const {
    QStyleOptionButton opt;
    initStyleOption(&opt);
    const QRect bounds(0, 0, std::max(textWidth, 1), std::numeric_limits<int>::max() / 2);
    const QSize textSize = fontMetrics().boundingRect(bounds, textFlags(), text()).size();
    return style()->sizeFromContents(QStyle::CT_RadioButton, &opt, textSize, this);
}

QSize TRadioButton::sizeHint() const {
    // One line when there is room: a short caption looks like any other radio.
    const int oneLine = fontMetrics().size(Qt::TextShowMnemonic, text()).width();
    return sizeForTextWidth(oneLine);
}

QSize TRadioButton::minimumSizeHint() const {
    // Narrow enough that only the longest word decides the width.
    int longestWord = 0;
    for (const QString& word : text().split(QLatin1Char(' '), Qt::SkipEmptyParts))
        longestWord = std::max(longestWord, fontMetrics().horizontalAdvance(word));
    return sizeForTextWidth(longestWord);
}

int TRadioButton::heightForWidth(int width) const {
    return sizeForTextWidth(textWidthFor(width)).height();
}

void TRadioButton::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);

    // The style centres the indicator vertically in the box, which keeps it between
    // the two lines of a wrapped caption and level with a single-line one.
    QStyleOptionButton indicator = opt;
    indicator.rect = style()->subElementRect(QStyle::SE_RadioButtonIndicator, &opt, this);
    style()->drawPrimitive(QStyle::PE_IndicatorRadioButton, &indicator, &painter, this);

    const QRect textRect = style()->subElementRect(QStyle::SE_RadioButtonContents, &opt, this);
    // The widget's palette follows its enabled state, so a disabled payer radio greys out.
    painter.setPen(palette().color(foregroundRole()));
    QRect drawn;
    painter.drawText(textRect, textFlags(), text(), &drawn);

    if (opt.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(opt);
        focus.rect = drawn.adjusted(-1, 0, 1, 0).intersected(rect());
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

bool TRadioButton::hitButton(const QPoint& pos) const {
    return rect().contains(pos);
}
