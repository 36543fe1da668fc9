#pragma once
// The columns of a table chosen by its user before it is priced: where no title names the claim,
// or a title seems to mean a parameter and was not recognised, the table's first rows are shown
// under their titles, and for each parameter the user picks the column that holds it. The choice
// serves the one run it is made for.

#include <QDialog>
#include <QString>

#include <array>

#include "cases/case_pricer.h"
#include "cases/table_preview.h"
#include "formats/cells.h"

class QComboBox;
class QDialogButtonBox;
class QLabel;
class QTableWidget;

class TColumnChoiceDialog : public QDialog {
    Q_OBJECT

public:
    TColumnChoiceDialog(const cases::TablePreview& preview, const QString& fileName, QWidget* parent);

    // The columns the user picked, by their titles, for the parameters they picked one for.
    cases::NamedColumns Chosen() const;

private:
    // The price button waits for a claim column and for each column to serve one parameter only.
    void Check();

    formats::Row header_;
    bool claimFound_ = false;
    QTableWidget* rows_ = nullptr;
    std::array<QComboBox*, cases::kColumnCount> choices_{};
    QLabel* problem_ = nullptr;
    QDialogButtonBox* buttons_ = nullptr;
};
