#ifndef KESTROW_PRINT_CIFTEXEDITOR_H
#define KESTROW_PRINT_CIFTEXEDITOR_H

#include "print/cifequation.h"
#include "print/ciftexengine.h"

#include <QDialog>
#include <QImage>
#include <QString>

class QCloseEvent;
class QShowEvent;
class QLabel;
class QPushButton;
class QTimer;
class QWebView;

// The dialog in which the author writes or changes one TeX equation. The
// page "jswidgets/tex_edit.html" holds the source field and reports every
// change through the script object "Kestrow"; each change renders the
// equation once synchronously, to keep the edited record current, and once
// asynchronously for the preview. "Insert equation" hands the record on; the
// dialog stays open, and closing only hides it, so that the records it
// handed on keep a living engine.
class CifTexEditor : public QDialog
{
    Q_OBJECT

public:
    // Edits a copy of *edited, which must name an engine; *edited is only read.
    CifTexEditor(CifEquation *edited, QWidget *parent);
    ~CifTexEditor() override;

    CifEquation equation;
    CifTexEngine engine;
    QPushButton *closeButton;
    QPushButton *insertButton;
    QPushButton *helpButton;
    QLabel *prevTex;
    // Why the source makes no image: TeX's own error line; empty while it renders.
    QLabel *texError;
    QTimer *previewTimer;
    QWebView *texView;

signals:
    void doneTexEditing(CifEquation equation);

public slots:
    // The page has loaded: it gets the source into its field.
    void toolbarLoaded(bool succeeded);
    // The page reports the whole current source.
    void previewTex(const QString &source);

protected:
    // The dialog opens as the active window, the keyboard in its field.
    void showEvent(QShowEvent *event) override;

private slots:
    void closeEvent(QCloseEvent *event) override;
    void okClicked();
    void showHelp();
    void eqDone();
    void updatePreview();
    void updatePreviewImage(const QImage &image);
    void offerScriptObject();

private:
    void setupUI();
    // Says in the dialog why the source makes no image; empty clears it.
    void showFailure(const QString &failure);

    // Source reports of the page whose synchronous rendering still waits.
    int renderingDepth = 0;
};

#endif
