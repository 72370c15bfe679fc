// TypedNameDialog: the file dialog that takes a typed name exactly as it was typed.
#pragma once

#include <QFileDialog>

namespace seqdock
{

/// QFileDialog reads a typed name that holds a double quote as a list of quoted names
/// ('"a" "b"'), so 'a"b.fa' would come back as 'b.fa'. The shared dialog asks for one name,
/// so here the typed text is that one name, quotes included.
class TypedNameDialog : public QFileDialog
{
    Q_OBJECT
public:
    TypedNameDialog(QWidget *parent, const QString &title) : QFileDialog(parent, title) {}

    /// After exec: the path chosen.
    QString chosenPath() const;

protected:
    void accept() override;

private:
    QString m_typedPath; // a typed name that QFileDialog itself would split
};

} // namespace seqdock
