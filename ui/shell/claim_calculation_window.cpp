#include "ui/shell/claim_calculation_window.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QStandardPaths>
#include <QStyle>
#include <QTextDocument>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

#include "cases/u16_view.h"
#include "tariff/arith_error.h"
#include "tariff/filing_text.h"
#include "tariff/money.h"

namespace {

const QString kTitle = QStringLiteral("Расчет для искового заявления");

// The paper text: a serif face a court document is set in, with a fallback every desktop has;
// each embeds in a PDF, so the Cyrillic text stays text a reader can search and copy.
QFont PaperFont() {
    QFont font;
    font.setFamilies({QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"),
                      QStringLiteral("DejaVu Serif"), QStringLiteral("DejaVu Sans")});
    font.setPointSize(12);
    return font;
}

// The page's own margins; QTextDocument adds 2 cm on every side, so the text stands 3 cm
// from the left edge, where the pages of a case are bound, and 2 cm from the others.
constexpr QMarginsF kPaperMargins(10, 0, 0, 0);

void PrintText(const QString& text, QPagedPaintDevice& device) {
    QTextDocument document;
    document.setDefaultFont(PaperFont());
    // Plain text: whatever the claim field held is printed as written, never read as markup.
    document.setPlainText(text);
    document.print(&device);
}

// The claim field as a message quotes it: a pasted text may run to megabytes.
QString Quoted(const QString& claimText) {
    constexpr qsizetype kShown = 40;
    return QStringLiteral("«%1»").arg(claimText.size() > kShown ? claimText.left(kShown) + u'…' : claimText);
}

std::optional<tariff::Money> ReadClaim(const QString& text) {
    // An empty field is a claim not typed yet: zero, as the engine's reader takes it.
    if (text.isEmpty()) return tariff::Money{0};
    return tariff::ReadMoney(U16View(text));
}

// A style sizes a button to its caption's measured width and a few pixels more. Where
// the text is drawn wider than measured (Windows' hinting at 125 % and 150 %, a
// stand-in font) the caption is cut: each side gets a line's height of room instead,
// and a third of it above and below.
void GiveRoomAroundCaption(QPushButton& button) {
    const QFontMetricsF metrics(button.font());
    const qreal room = metrics.height();
    const int width = static_cast<int>(std::ceil(metrics.horizontalAdvance(button.text()) + 2 * room));
    const int height = static_cast<int>(std::ceil(metrics.height() * 5 / 3));
    button.setMinimumSize(std::max(width, button.minimumSizeHint().width()),
                          std::max(height, button.minimumSizeHint().height()));
}

} // namespace

const QString TClaimCalculationWindow::kDefaultPdfName = QStringLiteral("Расчет госпошлины.pdf");

TClaimCalculationWindow::TClaimCalculationWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ClaimCalculationWindow"));
    // A window of its own takes the application's font, not its parent's: the main window's face,
    // never a serif stand-in, for its captions and buttons.
    if (parent != nullptr) setFont(parent->font());
    setWindowTitle(kTitle);
    setModal(false);
    setSizeGripEnabled(true);

    text_ = new QPlainTextEdit(this);
    text_->setObjectName(QStringLiteral("CalculationText"));
    text_->setReadOnly(true);
    // Read-only still lets the user select a part and copy it, by mouse or keyboard.
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    text_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    text_->setAccessibleName(kTitle);

    const auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        GiveRoomAroundCaption(*b);
        return b;
    };
    copyButton_ = button("CopyButton", QStringLiteral("Копировать"));
    printButton_ = button("PrintButton", QStringLiteral("Печать…"));
    savePdfButton_ = button("SavePdfButton", QStringLiteral("Сохранить PDF…"));
    QPushButton* closeButton = button("CloseButton", QStringLiteral("Закрыть"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(copyButton_);
    buttons->addWidget(printButton_);
    buttons->addWidget(savePdfButton_);
    buttons->addStretch(1);
    buttons->addWidget(closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_, 1);
    layout->addLayout(buttons);

    connect(copyButton_, &QPushButton::clicked, this, &TClaimCalculationWindow::CopyButtonClick);
    connect(printButton_, &QPushButton::clicked, this, &TClaimCalculationWindow::PrintButtonClick);
    connect(savePdfButton_, &QPushButton::clicked, this, &TClaimCalculationWindow::SavePdfButtonClick);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
}

void TClaimCalculationWindow::ShowCalculation(const tariff::TDutyParams& options, const QString& claimText) {
    const std::optional<tariff::Money> claim = ReadClaim(claimText);
    if (!claim) {
        SetText(QStringLiteral("Цену иска %1 не удалось прочесть как сумму, поэтому расчет не составлен.\n"
                               "Введите цену иска цифрами.")
                    .arg(Quoted(claimText)),
                false);
        return;
    }
    tariff::TDutyParams params = options;
    params.Claim = *claim;
    try {
        SetText(QString::fromStdU16String(tariff::CalcFilingText(params)), true);
    } catch (const tariff::ArithError&) {
        SetText(QStringLiteral("Госпошлину для цены иска %1 рассчитать нельзя: сумма вне пределов расчета.")
                    .arg(Quoted(claimText)),
                false);
    }
}

void TClaimCalculationWindow::SetText(const QString& text, bool calculation) {
    hasCalculation_ = calculation;
    // Rewriting an equal text would only lose the user's selection and scroll position.
    if (calculation_ != text) {
        calculation_ = text;
        text_->setPlainText(text);
    }
    for (QPushButton* output : {copyButton_, printButton_, savePdfButton_}) output->setEnabled(calculation);
    if (!fitted_ && !isVisible()) FitToText();
}

void TClaimCalculationWindow::FitToText() {
    fitted_ = true;
    const QFontMetrics metrics(text_->font());
    int longest = 0;
    const QStringList lines = CalculationText().split(u'\n');
    for (const QString& line : lines) longest = std::max(longest, metrics.horizontalAdvance(line));
    const int chrome = 2 * text_->frameWidth() + 2 * static_cast<int>(text_->document()->documentMargin());
    const int textWidth =
        longest + chrome + style()->pixelMetric(QStyle::PM_ScrollBarExtent) + metrics.averageCharWidth();
    const int textHeight = static_cast<int>(lines.size() + 2) * metrics.lineSpacing() + chrome;

    const QScreen* screen =
        parentWidget() != nullptr ? parentWidget()->screen() : QApplication::primaryScreen();
    const QSize room = screen != nullptr ? screen->availableGeometry().size() * 9 / 10 : QSize(800, 600);
    // Around the text: the layout's margins and the row of buttons.
    const QMargins margins = layout()->contentsMargins();
    const int aroundWidth = margins.left() + margins.right();
    const int aroundHeight = sizeHint().height() - text_->sizeHint().height();
    // Never narrower than the row of buttons needs.
    const int narrowest = std::min(std::max(520, minimumSizeHint().width()), room.width());
    const int width = std::clamp(textWidth + aroundWidth, narrowest, room.width());
    const int height = std::clamp(textHeight + aroundHeight, std::min(260, room.height()), room.height());
    resize(width, height);
}

void TClaimCalculationWindow::CopyToClipboard() const {
    QString text = CalculationText();
    // Word and the other programs a statement is written in expect Windows line ends.
    text.replace(u'\n', QStringLiteral("\r\n"));
    QApplication::clipboard()->setText(text);
}

bool TClaimCalculationWindow::Print(QPrinter& printer) const {
    PrintText(CalculationText(), printer);
    return printer.printerState() != QPrinter::Error;
}

bool TClaimCalculationWindow::SavePdf(const QString& path, QString* error) const {
    // The PDF is made in memory and then written in one go, so a file that cannot be
    // written is told apart from one written, and a failed write leaves an older file whole.
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&pdf);
        writer.setTitle(kTitle);
        writer.setCreator(QApplication::applicationDisplayName());
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(kPaperMargins, QPageLayout::Millimeter);
        PrintText(CalculationText(), writer);
    }
    pdf.close();
    if (pdf.data().isEmpty()) {
        if (error != nullptr) *error = QStringLiteral("PDF не сформирован");
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf.data()) != pdf.data().size() || !file.commit()) {
        if (error != nullptr) *error = file.errorString();
        return false;
    }
    return true;
}

void TClaimCalculationWindow::CopyButtonClick() {
    CopyToClipboard();
}

void TClaimCalculationWindow::PrintButtonClick() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(kTitle);
    QPrintDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("PrintDialog"));
    dialog.setWindowTitle(QStringLiteral("Печать расчета"));
    if (dialog.exec() != QDialog::Accepted) return;
    if (!Print(printer)) ReportFailure(QStringLiteral("Расчет не напечатан: принтер сообщил об ошибке."));
}

void TClaimCalculationWindow::SavePdfButtonClick() {
    // The folder and name of the last save, or the documents folder where there is one.
    QFileInfo suggested(lastPdfPath_);
    if (lastPdfPath_.isEmpty()) {
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        const QString folder =
            !documents.isEmpty() && QDir(documents).exists() ? documents : QDir::homePath();
        suggested = QFileInfo(QDir(folder), kDefaultPdfName);
    }
    QFileDialog dialog(this, QStringLiteral("Сохранить расчет в PDF"));
    dialog.setObjectName(QStringLiteral("SavePdfDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(QStringLiteral("Документ PDF (*.pdf)"));
    // A name typed without an extension still makes a file that opens as a PDF.
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    dialog.setDirectory(suggested.absolutePath());
    dialog.selectFile(suggested.fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    SavePdfReporting(dialog.selectedFiles().constFirst());
}

void TClaimCalculationWindow::SavePdfReporting(const QString& path) {
    QString error;
    if (SavePdf(path, &error)) {
        lastPdfPath_ = path;
        return;
    }
    ReportFailure(QStringLiteral("Не удалось сохранить расчет в файл\n%1\n\n%2")
                      .arg(QDir::toNativeSeparators(path), error));
}

void TClaimCalculationWindow::ReportFailure(const QString& text) {
    QMessageBox box(QMessageBox::Warning, kTitle, text, QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("ClaimCalculationFailureBox"));
    box.setTextFormat(Qt::PlainText);
    box.exec();
}
