/*
 * Builds the import window and turns the chosen file into text for one data item of one block. The
 * constructor lays out the widgets and fills the block list; browse() only puts a path into the
 * file field, which can also be typed. okClicked() checks block and file, decodes the file, evens
 * out its line ends and emits replaceFileItem, then resets both fields for the next structure.
 */
#include "dialogs/fileitemimport.h"

#include "services/prompter.h"
#include "dialogs/helpbutton.h"
#include "common/cifencoding.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWhatsThis>

// setupUI() has to run first, as it creates the list that is filled here. The blocks are read only
// in the constructor and the pointer is not kept, so blocks added later do not appear.
FileItemImport::FileItemImport(QList<Cifblock> *blocks, const QString &dataName, QWidget *parent)
    : QDialog(parent), itemName(dataName)
{
    setupUI();
    blockCombo->addItem(QString());
    for (const Cifblock &block : *blocks) {
        if (block.structure)
            blockCombo->addItem(block.name);
    }
}

void FileItemImport::setupUI()
{
    introLabel = new QLabel(tr("For each structure, please include the final refinement instruction file used by "
                               "your structure-refinement software (e.g. a SHELX .RES file)"),
                            this);
    introLabel->setWordWrap(true);
    blockLabel = new QLabel(tr("Data block: "), this);
    fileLabel = new QLabel(tr("Refinement file: "), this);
    fileLine = new QLineEdit(this);
    closeButton = new QPushButton(tr("Close"), this);
    helpButton = makeHelpButton(this);
    insertButton = new QPushButton(tr("Insert file"), this);
    browseButton = new QPushButton(tr("Browse..."), this);
    blockCombo = new QComboBox(this);
    blockCombo->setEditable(false);

    auto *layout = new QVBoxLayout(this);
    auto *intro = new QHBoxLayout;
    intro->addWidget(introLabel);
    layout->addLayout(intro);
    auto *blockRow = new QHBoxLayout;
    blockRow->addWidget(blockLabel);
    blockRow->addWidget(blockCombo);
    blockRow->addStretch();
    layout->addLayout(blockRow);
    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(fileLabel);
    fileRow->addWidget(fileLine);
    fileRow->addWidget(browseButton);
    layout->addLayout(fileRow);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(insertButton);
    buttons->addWidget(closeButton);
    buttons->addWidget(helpButton);
    layout->addLayout(buttons);

    setWindowTitle(tr("Kestrow - file import"));
    setWindowFlags(Qt::Dialog);
    setWindowFlags(Qt::Tool);
    connect(insertButton, &QPushButton::clicked, this, &FileItemImport::okClicked);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    connect(browseButton, &QPushButton::clicked, this, &FileItemImport::browse);
    connect(helpButton, &QPushButton::clicked, this, &FileItemImport::showHelp);
}

void FileItemImport::browse()
{
    const QString name = prompter::instance()->openFileName(nullptr, tr("Kestrow"), QString(), QString());
    // An empty name means no file was chosen; what the field already holds is kept.
    if (name.isEmpty())
        return;
    fileLine->clear();
    fileLine->setText(name);
}

void FileItemImport::okClicked()
{
    if (blockCombo->currentText().isEmpty()) {
        prompter::instance()->warning(nullptr, tr("Kestrow"), tr("<p>Please select a data block</p>"));
        return;
    }
    QFile file(fileLine->text());
    // The path is tested here because the field can be edited by hand; on failure both fields keep
    // their contents, so the user can correct them.
    if (fileLine->text().isEmpty() || !file.open(QIODevice::ReadOnly)) {
        prompter::instance()->warning(nullptr, tr("Kestrow"), tr("<p>Unable to open file</p>"));
        return;
    }
    // Refinement files come in UTF-8 or an 8-bit set; no byte is lost either
    // way, and every line ends in LF.
    QString text = CifEncoding::decode(file.readAll());
    // CR LF pairs go first: "a\r\nb\rc" becomes "a\nb\nc". The other order would turn each pair
    // into two line ends.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    emit replaceFileItem(itemName, blockCombo->currentText(), text);
    // Index 0 is the empty entry added by the constructor, so another press of the button is
    // refused until a block is chosen again.
    blockCombo->setCurrentIndex(0);
    fileLine->clear();
}

void FileItemImport::showHelp()
{
    QWhatsThis::showText(QCursor::pos(),
                         tr("Select a structure from the drop-down list. Use the browse button to locate the final "
                            "refinement instruction file used by your structure-refinement software (e.g. a SHELX "
                            ".RES file). The contents of the selected file will be included in the CIF as an "
                            "_vexa_refine_instructions_details item."));
}

void FileItemImport::closeEvent(QCloseEvent *event)
{
    event->accept();
}
