#include "dialogs/insertfig.h"

#include "services/prompter.h"
#include "dialogs/helpbutton.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCursor>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWhatsThis>

insertFig::insertFig(const int &figureCount, const QString &startFolder, const int &figSearch, QWidget *parent)
    : QDialog(parent), folder(startFolder), number(new QSpinBox(this)), fileLine(new QLineEdit(this)),
      status(new QLabel(this)), pixmap(new QLabel(this)),
      search(new QCheckBox(tr("Search for images when CIF is opened"), this))
{
    number->setRange(0, figureCount <= 0 ? 1 : figureCount + 1);
    number->setSpecialValueText(tr(" Scheme "));
    number->setPrefix(tr(" Fig. "));
    number->setValue(0);
    pixmap->setObjectName(QStringLiteral("pixmap"));
    pixmap->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    pixmap->setFixedSize(200, 200);
    pixmap->setAlignment(Qt::AlignCenter);
    search->setChecked(figSearch == 1);

    auto *browseButton = new QPushButton(tr("Browse..."), this);
    auto *insertButton = new QPushButton(tr("Insert image"), this);
    auto *closeButton = new QPushButton(tr("Close"), this);
    // The way to the molecular viewer, which makes a figure of the structure.
    auto *jmolButton = new QPushButton(tr("Jmol figure..."), this);
    QPushButton *help = makeHelpButton(this);
    auto *layout = new QVBoxLayout(this);
    auto *numberRow = new QHBoxLayout;
    auto *forLabel = new QLabel(tr("Add image for: "), this);
    forLabel->setWordWrap(true);
    numberRow->addWidget(forLabel);
    numberRow->addWidget(number);
    numberRow->addStretch();
    layout->addLayout(numberRow);
    auto *fileRow = new QHBoxLayout;
    fileRow->addStretch();
    fileRow->addWidget(new QLabel(tr("Image file: "), this));
    fileRow->addWidget(fileLine);
    fileRow->addWidget(browseButton);
    layout->addLayout(fileRow);
    layout->addWidget(status);
    layout->addWidget(pixmap);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(jmolButton);
    buttons->addWidget(insertButton);
    buttons->addWidget(closeButton);
    buttons->addWidget(help);
    layout->addLayout(buttons);
    layout->addWidget(search);

    connect(browseButton, &QPushButton::clicked, this, &insertFig::browse);
    connect(insertButton, &QPushButton::clicked, this, &insertFig::okClicked);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    connect(jmolButton, &QPushButton::clicked, this, &insertFig::jmolrequested);
    connect(help, &QPushButton::clicked, this, &insertFig::showHelp);
    setWindowTitle(tr("Kestrow - insert image"));
    setWindowFlags(Qt::Dialog);
    setWindowFlags(Qt::Tool);
}

QString insertFig::imageFilter(const QList<QByteArray> &formats)
{
    const auto alias = [](const QString &format) {
        return format == QLatin1String("tiff") ? QStringLiteral("tif")
               : format == QLatin1String("jpeg") ? QStringLiteral("jpg")
                                                 : QString();
    };
    QString all = QStringLiteral("Images (");
    QString each;
    for (const QByteArray &raw : formats) {
        const QString format = QString::fromLatin1(raw).toLower();
        const QString other = alias(format);
        all += QStringLiteral("*.%1 ").arg(format);
        each += QStringLiteral(";;Image %1 (*.%1").arg(format);
        if (!other.isEmpty()) {
            all += QStringLiteral("*.%1 ").arg(other);
            each += QStringLiteral(" *.%1").arg(other);
        }
        each += QLatin1Char(')');
    }
    return all + QLatin1Char(')') + each;
}

void insertFig::showImage(const QString &fileName)
{
    QPixmap image;
    if (!image.load(fileName)) {
        pixmap->setText(tr("Error loading image"));
        return;
    }
    if (image.width() > 199 || image.height() > 199)
        image = image.scaled(200, 200, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    pixmap->setPixmap(image);
}

void insertFig::browse()
{
    status->clear();
    const QString fileName = prompter::instance()->openFileName(nullptr, tr("Kestrow"), folder,
                                                                imageFilter(QImageReader::supportedImageFormats()));
    if (fileName.isEmpty())
        return;
    fileLine->setText(fileName);
    fileLine->setReadOnly(false);
    folder = QFileInfo(fileName).absolutePath();
    showImage(fileName);
}

void insertFig::okClicked()
{
    if (fileLine->text().trimmed().isEmpty())
        return;
    emit insertFigData(fileLine->text(), number->value());
    if (number->value() == number->maximum())
        number->setMaximum(number->maximum() + 1);
    fileLine->clear();
    pixmap->clear();
    status->clear();
}

void insertFig::showHelp()
{
    QWhatsThis::showText(QCursor::pos(),
                         tr("Images for schemes can be displayed in Zuna E and C preprints; images for figures can "
                            "be displayed in Zuna C preprints.<br><br>Images can be included when a CIF is opened "
                            "if the image files are located in the same folder as the CIF and have names based on "
                            "the name of the CIF but ending in e.g. scheme.tif, fig1.tif, fig1a.tif, fig2.tif ..."));
}

void insertFig::jmolrequested()
{
    emit runjmol();
    close();
}

void insertFig::closeEvent(QCloseEvent *event)
{
    emit setfigsearch(search->isChecked() ? 1 : 0);
    event->accept();
}
