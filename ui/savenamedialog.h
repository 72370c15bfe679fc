// SaveNameDialog: the save-file dialog that takes a typed name exactly as it was typed.
#pragma once

#include <QFileDialog>

namespace seqdock {

/// QFileDialog reads a typed name that holds a double quote as a list of quoted names
/// ('"a" "b"'), so 'a"b.fa' would come back as 'b.fa'. A save asks for one name, so here the
/// typed text is that one name, quotes included.
class SaveNameDialog : public QFileDialog
{
    Q_OBJECT
public:
    SaveNameDialog(QWidget *parent, const QString &title, const QString &fileName,
                   const QString &filter);

    /// Shows the dialog; the chosen path, empty when cancelled. *selectedFilter (when given)
    /// chooses the filter to start on and receives the one chosen.
    static QString ask(QWidget *parent, const QString &title, const QString &fileName,
                       const QString &filter, QString *selectedFilter, Options options);

    /// After exec: the path chosen.
    QString chosenPath() const;

protected:
    void accept() override;

private:
    QString m_typedPath; // a typed name that QFileDialog itself would split
};

} // namespace seqdock
