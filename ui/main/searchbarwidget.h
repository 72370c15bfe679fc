// SearchBarWidget: the bar across the top of the main window that runs the main search: the
// "&Blast" button, the program, the database of the program's kind, the matrix, the E-value
// and the filter.
#pragma once

#include <QFrame>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace seqdock
{

class SearchBarWidget : public QFrame
{
    Q_OBJECT

public:
    /// The bar; the database box lists the catalogues of @p dataPath.
    explicit SearchBarWidget(const QString &dataPath, QWidget *parent = nullptr);

    /// The start-up choices: the first program, the second matrix, the protein databases.
    void chooseDefaults();
    /// The kind selector (0 protein, anything else nucleotide): the label follows and the
    /// database box is reloaded from that kind's catalogue, its first entry chosen.
    void chooseKind(int index);
    /// Reloads the database box after the databases changed, for the kind the program box's
    /// text names (the kind already on when the text names no program).
    void reloadDatabasesForProgram();
    /// Whether "&Blast" can be pressed.
    void setBlastEnabled(bool enabled);

    int kindIndex() const { return m_kindIndex; }
    QString program() const;
    QString database() const;
    QString matrix() const;
    QString eValue() const;
    bool filterOn() const;

Q_SIGNALS:
    /// "&Blast" was pressed.
    void blastClicked();

private Q_SLOTS:
    /// A program chosen from the list switches to its kind; the kind already on keeps the
    /// database box and its choice.
    void onProgramChosen(int index);

private:
    QString m_dataPath;
    int m_kindIndex = 0;
    QPushButton *m_blastButton = nullptr;
    QComboBox *m_programBox = nullptr;
    QLabel *m_databaseLabel = nullptr;
    QComboBox *m_databaseBox = nullptr;
    QComboBox *m_matrixBox = nullptr;
    QLineEdit *m_eValueEdit = nullptr;
    QPushButton *m_filterButton = nullptr;
    QRadioButton *m_kindButtons[2] = {nullptr, nullptr};
};

} // namespace seqdock
