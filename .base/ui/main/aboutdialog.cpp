/*
 * Builds the About box once, in the constructor: the labels are made first, then placed in a
 * three-column grid, and the size is fixed last from what the grid holds. The version line is
 * worked out by versionLine, a static function that needs no dialog. Apart from the OK button,
 * which closes the box, nothing in it reacts to the user.
 */
#include "ui/main/aboutdialog.h"

#include "ui/common/prompter.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVersionNumber>

namespace seqdock
{

QString AboutDialog::versionLine(const QString &version)
{
    // Parts that are missing count as 0, and text after the leading numbers is dropped: "1.2"
    // gives 1.2.0, "1.2.3-rc1" gives 1.2.3, and a text with no leading number gives 0.0.0.
    const QVersionNumber v = QVersionNumber::fromString(version);
    return QStringLiteral("版本 %1.%2.%3")
        .arg(v.majorVersion())
        .arg(v.minorVersion())
        .arg(v.microVersion());
}

AboutDialog::AboutDialog(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("关于 ") + appTitle());

    // Makes a named label owned by the dialog. Plain text is set because a QLabel otherwise
    // guesses the format and could read a text with tags as rich text.
    auto label = [this](const char *name, const QString &text) {
        auto *l = new QLabel(text, this);
        l->setObjectName(QLatin1String(name));
        l->setTextFormat(Qt::PlainText);
        return l;
    };
    auto *picIcon = label("picIcon", {});
    // A program without a window icon gets the style's computer icon, so the corner is not left
    // blank.
    QIcon icon = QApplication::windowIcon();
    if (icon.isNull())
        icon = style()->standardIcon(QStyle::SP_ComputerIcon);
    picIcon->setPixmap(icon.pixmap(32, 32));
    picIcon->setAlignment(Qt::AlignTop | Qt::AlignLeft);

    QLabel *titleLabel = label("lblTitle", appTitle());
    // A copy of the label's font, scaled relative to the desktop's own size: 10 points become 15.
    QFont big = titleLabel->font();
    big.setPointSizeF(big.pointSizeF() * 1.5);
    big.setBold(true);
    titleLabel->setFont(big);
    // SEQDOCK_VERSION has to be a string literal, as QStringLiteral takes nothing else.
    QLabel *versionLabel = label("lblVersion", versionLine(QStringLiteral(SEQDOCK_VERSION)));
    QLabel *dateLine = label("Label3", QStringLiteral("2005 年 6 月"));
    QLabel *descriptionLabel =
        label("lblDescription", QStringLiteral("本程序是用来做Blast分析的分子生物学专业软件。"));
    descriptionLabel->setWordWrap(true);
    QLabel *authorLabel = label("lblAuthor", QStringLiteral("The Seqdock project"));
    QLabel *institution = label("Label2", QStringLiteral("Written by the Seqdock contributors"));
    QLabel *contact = label("Label1", QStringLiteral("Free software: see the README to take part"));
    // A grey line over a white one.
    auto *line = new QFrame(this);
    line->setObjectName(QStringLiteral("Line1"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    QLabel *disclaimerLabel =
        label("lblDisclaimer", QStringLiteral("Thanks to the NCBI BLAST+ developers for BLAST+.") +
                                   QStringLiteral("\n\n") +
                                   QStringLiteral("Thanks to the HMMER developers for HMMER."));
    disclaimerLabel->setWordWrap(true);

    auto *okButton = new QPushButton(QStringLiteral("确定"), this);
    okButton->setObjectName(QStringLiteral("cmdOK"));
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);

    auto *grid = new QGridLayout(this);
    // The icon spans rows 0 to 2 of column 0; the texts use columns 1 and 2, where version and
    // date share row 1.
    grid->addWidget(picIcon, 0, 0, 3, 1);
    grid->addWidget(titleLabel, 0, 1, 1, 2);
    grid->addWidget(versionLabel, 1, 1);
    grid->addWidget(dateLine, 1, 2);
    grid->addWidget(descriptionLabel, 2, 1, 1, 2);
    grid->addWidget(authorLabel, 3, 1, 1, 2);
    grid->addWidget(institution, 4, 1, 1, 2);
    grid->addWidget(contact, 5, 1, 1, 2);
    grid->addWidget(line, 6, 0, 1, 3);
    grid->addWidget(disclaimerLabel, 7, 0, 1, 3);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(okButton);
    grid->addLayout(buttons, 8, 0, 1, 3);
    // Spare width goes to column 1, which keeps the date at the right.
    grid->setColumnStretch(1, 1);
    // Sets a least width of 380 and leaves the height to the hint: 300 by 260 becomes 380 by 260.
    setFixedSize(sizeHint().expandedTo(QSize(380, 0)));
}

} // namespace seqdock
