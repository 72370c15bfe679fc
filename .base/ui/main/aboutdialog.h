// AboutDialog: the About box with the title, the version and the credits.
#pragma once

#include <QDialog>

namespace seqdock
{

class AboutDialog : public QDialog
{
    Q_OBJECT
public:
    explicit AboutDialog(QWidget *parent = nullptr);

    /// "版本 " + major.minor.revision of a version text such as "1.2.0".
    static QString versionLine(const QString &version);
};

} // namespace seqdock
