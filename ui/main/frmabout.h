// frmAbout: the About box with the title, the version and the credits.
#pragma once

#include <QDialog>

class frmAbout : public QDialog
{
    Q_OBJECT
public:
    explicit frmAbout(QWidget *parent = nullptr);

    /// "版本 " + major.minor.revision of a version text such as "1.2.0".
    static QString versionLine(const QString &version);
};
