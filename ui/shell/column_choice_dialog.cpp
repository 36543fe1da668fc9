#include "ui/shell/column_choice_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QTableWidget>
#include <QVBoxLayout>

#include "cases/case_pricer.h"
#include "cases/case_words.h"
#include "cases/table_preview.h"
#include "formats/cells.h"
#include "priced/priced_table.h"

namespace {

// The object names of the choices, by parameter, for whoever looks for them (tests, tools).
constexpr const char* kChoiceNames[cases::kColumnCount] = {
    "BatchColumnClaim",      "BatchColumnCourt",    "BatchColumnInstance",   "BatchColumnPayer",
    "BatchColumnCourtOrder", "BatchColumnConsumer", "BatchColumnFilingDate",
};

// A cell as the table shows it.
QString CellText(const formats::Cell& cell) {
    if (cell.type == formats::Cell::Type::Date) return cell.date.toString(QStringLiteral("dd.MM.yyyy"));
    QString text = cell.text;
    text.replace(QLatin1Char('\n'), QLatin1Char(' ')).remove(QLatin1Char('\r'));
    return text;
}

// Why the user is asked.
QString Reason(const cases::TablePreview& preview, const QString& fileName) {
    const QString ask =
        QStringLiteral("Выберите, в каком столбце стоит каждый параметр, и нажмите «Рассчитать»; "
                       "выбор действует только для этого расчета.");
    if (!preview.claimFound)
        return QStringLiteral("В таблице «%1» не найден столбец цены иска.\n%2").arg(fileName, ask);
    QStringList doubts;
    for (std::size_t c = 0; c < cases::kColumnCount; ++c) {
        if (preview.lookalikes[c].isEmpty()) continue;
        QStringList quoted;
        for (const QString& title : preview.lookalikes[c]) quoted << QStringLiteral("«%1»").arg(title);
        doubts << QStringLiteral("%1 — похоже на «%2»")
                      .arg(quoted.join(QStringLiteral(", ")),
                           cases::ColumnName(static_cast<cases::Column>(c)));
    }
    return QStringLiteral(
               "В таблице «%1» есть заголовки, похожие на параметры расчета, но не распознанные:\n%2\n%3")
        .arg(fileName, doubts.join(u'\n'), ask);
}

} // namespace

TColumnChoiceDialog::TColumnChoiceDialog(const cases::TablePreview& preview, const QString& fileName,
                                         QWidget* parent)
    : QDialog(parent), header_(preview.header), claimFound_(preview.claimFound) {
    setObjectName(QStringLiteral("BatchColumnsDialog"));
    setWindowTitle(QStringLiteral("Столбцы таблицы"));
    auto* layout = new QVBoxLayout(this);

    auto* reason = new QLabel(Reason(preview, fileName), this);
    reason->setObjectName(QStringLiteral("BatchColumnsReason"));
    reason->setWordWrap(true);
    layout->addWidget(reason);

    // The first rows under their titles, as the table has them.
    rows_ = new QTableWidget(static_cast<int>(preview.rows.size()), static_cast<int>(header_.size()), this);
    rows_->setObjectName(QStringLiteral("BatchColumnsPreview"));
    rows_->setAccessibleName(QStringLiteral("Первые строки таблицы"));
    rows_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    rows_->setWordWrap(false);
    QStringList titles;
    for (const formats::Cell& cell : header_) titles << CellText(cell);
    rows_->setHorizontalHeaderLabels(titles);
    for (std::size_t r = 0; r < preview.rows.size(); ++r) {
        const formats::Row& row = preview.rows[r];
        for (std::size_t c = 0; c < row.size() && c < header_.size(); ++c)
            rows_->setItem(static_cast<int>(r), static_cast<int>(c), new QTableWidgetItem(CellText(row[c])));
    }
    rows_->resizeColumnsToContents();
    layout->addWidget(rows_, 1);

    // The columns a parameter can be taken from: those with a title of text, each title once (a
    // column is named by its title), without the results of an earlier run.
    QList<int> offered;
    QStringList folded;
    const QStringList ours = priced::ResultTitles();
    for (std::size_t i = 0; i < header_.size(); ++i) {
        const formats::Cell& cell = header_[i];
        if (cell.type != formats::Cell::Type::Text || cell.text.trimmed().isEmpty()) continue;
        const QString key = cases::FoldedTitle(cell.text);
        if (key.isEmpty() || folded.contains(key) || ours.contains(cell.text.trimmed())) continue;
        folded << key;
        offered << static_cast<int>(i);
    }

    auto* form = new QFormLayout();
    for (std::size_t c = 0; c < cases::kColumnCount; ++c) {
        const auto column = static_cast<cases::Column>(c);
        auto* choice = new QComboBox(this);
        choice->setObjectName(QString::fromLatin1(kChoiceNames[c]));
        choice->setAccessibleName(QStringLiteral("Столбец параметра «%1»").arg(cases::ColumnName(column)));
        const int found = preview.found[c];
        if (found >= 0)
            choice->addItem(QStringLiteral("«%1» (по заголовку)")
                                .arg(header_[static_cast<std::size_t>(found)].text.trimmed()),
                            -1);
        else if (column == cases::Column::Claim)
            choice->addItem(QStringLiteral("— не выбран —"), -1);
        else
            choice->addItem(QStringLiteral("нет столбца — как на вкладке «Простой»"), -1);
        for (const int i : offered)
            choice->addItem(QStringLiteral("«%1»").arg(header_[static_cast<std::size_t>(i)].text.trimmed()),
                            i);
        connect(choice, &QComboBox::currentIndexChanged, this, &TColumnChoiceDialog::Check);
        form->addRow(cases::ColumnName(column) + QStringLiteral(":"), choice);
        choices_[c] = choice;
    }
    layout->addLayout(form);

    problem_ = new QLabel(this);
    problem_->setObjectName(QStringLiteral("BatchColumnsProblem"));
    layout->addWidget(problem_);

    buttons_ = new QDialogButtonBox(this);
    QPushButton* price = buttons_->addButton(QStringLiteral("Рассчитать"), QDialogButtonBox::AcceptRole);
    price->setObjectName(QStringLiteral("BatchColumnsPrice"));
    price->setDefault(true);
    QPushButton* cancel = buttons_->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("BatchColumnsCancel"));
    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons_);

    resize(qMax(sizeHint().width(), 640), qMax(sizeHint().height(), 520));
    Check();
}

void TColumnChoiceDialog::Check() {
    QString problem;
    QList<int> taken;
    for (std::size_t c = 0; c < cases::kColumnCount && problem.isEmpty(); ++c) {
        const int i = choices_[c]->currentData().toInt();
        if (i < 0) {
            if (c == static_cast<std::size_t>(cases::Column::Claim) && !claimFound_)
                problem = QStringLiteral("Выберите столбец цены иска.");
            continue;
        }
        if (taken.contains(i))
            problem =
                QStringLiteral("Столбец «%1» выбран для двух параметров: у каждого параметра свой столбец.")
                    .arg(header_[static_cast<std::size_t>(i)].text.trimmed());
        taken << i;
    }
    problem_->setText(problem);
    problem_->setVisible(!problem.isEmpty());
    for (QAbstractButton* button : buttons_->buttons())
        if (buttons_->buttonRole(button) == QDialogButtonBox::AcceptRole)
            button->setEnabled(problem.isEmpty());
}

cases::NamedColumns TColumnChoiceDialog::Chosen() const {
    cases::NamedColumns named;
    for (std::size_t c = 0; c < cases::kColumnCount; ++c) {
        const int i = choices_[c]->currentData().toInt();
        if (i >= 0)
            named.emplace_back(static_cast<cases::Column>(c), header_[static_cast<std::size_t>(i)].text);
    }
    return named;
}
