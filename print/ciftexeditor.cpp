#include "print/ciftexeditor.h"

#include "common/textescape.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QRegExp>
#include <QShowEvent>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebFrame>
#include <QWebPage>
#include <QWebSettings>
#include <QWebView>
#include <QWhatsThis>

CifTexEditor::CifTexEditor(CifEquation *edited, QWidget *parent) : QDialog(parent)
{
    // The page may finish loading while the equation renders below: the
    // source it then receives must already be the one edited.
    qRegisterMetaType<CifEquation>("CifEquation");
    equation.id = edited->id;
    equation.tex = edited->tex;
    setupUI();
    engine.workDir = edited->engine ? edited->engine->workDir : QString();
    connect(&engine, &CifTexEngine::texProcResult, this, &CifTexEditor::updatePreviewImage);
    equation = CifEquation(edited->id, edited->tex, &engine);
    prevTex->setPixmap(QPixmap::fromImage(equation.image));
    if (!equation.tex.isEmpty() && equation.image.isNull())
        showFailure(engine.lastFailure);
}

CifTexEditor::~CifTexEditor() = default;

void CifTexEditor::setupUI()
{
    texView = new QWebView(this);
    texView->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    texView->setMinimumSize(400, 300);
    QPalette pagePalette = texView->page()->palette();
    pagePalette.setBrush(QPalette::Base, QBrush(Qt::transparent));
    texView->page()->setPalette(pagePalette);
    texView->setAttribute(Qt::WA_OpaquePaintEvent, false);
    texView->setContextMenuPolicy(Qt::NoContextMenu);
    // The page is our own and local: it needs scripts, and nothing beyond
    // the program folder. These rights belong to this view alone.
    QWebSettings *settings = texView->settings();
    settings->setAttribute(QWebSettings::JavascriptEnabled, true);
    settings->setAttribute(QWebSettings::LocalContentCanAccessRemoteUrls, false);
    connect(texView->page(), &QWebPage::loadFinished, this, &CifTexEditor::toolbarLoaded);
    connect(texView->page()->mainFrame(), &QWebFrame::javaScriptWindowObjectCleared, this,
            &CifTexEditor::offerScriptObject);

    prevTex = new QLabel(this);
    QPalette white = prevTex->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        white.setBrush(group, QPalette::Base, QBrush(Qt::white));
        white.setBrush(group, QPalette::Window, QBrush(Qt::white));
    }
    prevTex->setPalette(white);
    prevTex->setAutoFillBackground(true);
    prevTex->setObjectName(QStringLiteral("prevTex"));
    QSizePolicy labelPolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    labelPolicy.setHeightForWidth(prevTex->sizePolicy().hasHeightForWidth());
    prevTex->setSizePolicy(labelPolicy);
    prevTex->setMinimumSize(400, 150);
    prevTex->setPixmap(QPixmap());
    prevTex->setScaledContents(false);
    prevTex->setAlignment(Qt::AlignCenter);
    prevTex->setFrameShape(QFrame::Panel);
    prevTex->setFrameShadow(QFrame::Plain);

    texError = new QLabel(this);
    texError->setObjectName(QStringLiteral("texError"));
    texError->setWordWrap(true);
    texError->setTextFormat(Qt::PlainText);
    texError->setTextInteractionFlags(Qt::TextSelectableByMouse);

    helpButton = new QPushButton(this);
    helpButton->setFlat(true);
    helpButton->setIcon(QIcon(QStringLiteral(":/images/infowiz.png")));
    helpButton->setIconSize(QSize(22, 22));
    QSizePolicy helpPolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    helpPolicy.setHeightForWidth(helpButton->sizePolicy().hasHeightForWidth());
    helpButton->setSizePolicy(helpPolicy);
    connect(helpButton, &QPushButton::clicked, this, &CifTexEditor::showHelp);
    closeButton = new QPushButton(tr("Close"), this);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::close);
    insertButton = new QPushButton(tr("Insert equation"), this);
    connect(insertButton, &QPushButton::clicked, this, &CifTexEditor::okClicked);

    auto *layout = new QVBoxLayout(this);
    auto *previewRow = new QHBoxLayout;
    previewRow->addWidget(prevTex);
    layout->addLayout(previewRow);
    layout->addWidget(texError);
    auto *pageRow = new QHBoxLayout;
    pageRow->addWidget(texView);
    layout->addLayout(pageRow);
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(insertButton);
    buttonRow->addWidget(closeButton);
    buttonRow->addWidget(helpButton);
    layout->addLayout(buttonRow);

    setWindowTitle(tr("Kestrow - TeX editor"));
    setWindowFlags(Qt::Tool);

    // The page's field is where the keyboard goes when the dialog opens.
    texView->setFocus();

    previewTimer = new QTimer(this);
    connect(previewTimer, &QTimer::timeout, this, &CifTexEditor::updatePreview);

    texView->load(
        QUrl::fromLocalFile(QCoreApplication::applicationDirPath() + QLatin1String("/jswidgets/tex_edit.html")));
    resize(420, 500);
}

void CifTexEditor::offerScriptObject()
{
    QWebFrame *frame = texView->page()->mainFrame();
    if (frame->url().isEmpty() || frame->url().isLocalFile())
        frame->addToJavaScriptWindowObject(QStringLiteral("Kestrow"), this);
}

void CifTexEditor::toolbarLoaded(bool succeeded)
{
    Q_UNUSED(succeeded);
    offerScriptObject();
    // The author types into the field at once, behind the source there.
    texView->page()->mainFrame()->evaluateJavaScript(
        QLatin1String("var field = document.getElementById('editTeX'); field.value=") + QLatin1Char('"') +
        textEscape::scriptString(equation.tex) +
        QLatin1String("\"; field.focus(); field.setSelectionRange(field.value.length, field.value.length);"));
}

void CifTexEditor::previewTex(const QString &source)
{
    ++renderingDepth;
    equation.settex(source);
    --renderingDepth;
    // A report made while this one waited has said its own outcome.
    if (equation.tex == source)
        showFailure(equation.image.isNull() ? engine.lastFailure : QString());
    previewTimer->start(0);
}

void CifTexEditor::showFailure(const QString &failure)
{
    // The script names itself and the job; the author wants TeX's words,
    // about the equation as written.
    QString shown = failure;
    if (shown.startsWith(QLatin1String("texpng.sh: ")))
        shown.remove(0, 11);
    const QRegExp typeset(QStringLiteral("^TeX could not typeset \\S+\\.tex: "));
    if (typeset.indexIn(shown) == 0)
        shown = shown.mid(typeset.matchedLength());
    // TeX quotes the line it stopped in: the engine's wrapper is no part of
    // what the author wrote.
    const QString marker = QStringLiteral("\n");
    const QString document = CifTexEngine::texDocument(marker);
    const int split = document.indexOf(marker);
    shown.replace(document.left(split), QString());
    shown.replace(document.mid(split + marker.size()), QString());
    texError->setText(shown.isEmpty() ? QString() : tr("TeX cannot render the equation: %1").arg(shown.trimmed()));
}

void CifTexEditor::updatePreview()
{
    previewTimer->stop();
    // The synchronous rendering handles events while it waits; a preview
    // started then would be of a source about to change again. The report
    // that renders starts the timer anew once it is done.
    if (renderingDepth > 0)
        return;
    engine.getimg(equation.tex, QString(), 0);
}

void CifTexEditor::updatePreviewImage(const QImage &image)
{
    prevTex->setPixmap(QPixmap::fromImage(image));
}

void CifTexEditor::okClicked()
{
    prevTex->setPixmap(QPixmap::fromImage(equation.image));
    // An equation TeX cannot render is not inserted as an empty picture; the
    // dialog says why it has none.
    if (equation.image.isNull()) {
        if (texError->text().isEmpty())
            showFailure(engine.lastFailure.isEmpty() ? tr("TeX made no image") : engine.lastFailure);
        return;
    }
    emit doneTexEditing(equation);
}

void CifTexEditor::showHelp()
{
    QWhatsThis::showText(QCursor::pos(),
                         tr("Equations can be written using plain TeX and inserted in the main body sections "
                            "of the paper."));
}

void CifTexEditor::eqDone() {}

void CifTexEditor::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A tool window is not always made active when it is shown: the keys
    // typed would go on to the main window, into the CIF.
    activateWindow();
    raise();
}

void CifTexEditor::closeEvent(QCloseEvent *event)
{
    event->accept();
}
