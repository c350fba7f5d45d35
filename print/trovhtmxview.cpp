// The view controls of the print preview: navigation, fitting, zoom, view
// modes, page setup and column layout.
#include "print/trovhtmx.h"

#include "services/lineedit.h"
#include "services/prompter.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QIntValidator>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>

void trovHtmX::setVisible(bool visible)
{
    // The preview computes its pages only when it is first seen, so batch
    // exports never paginate for a window nobody shows.
    if (visible && !initialized) {
        preview->updatePreview();
        initialized = true;
    }
    QDialog::setVisible(visible);
}

void trovHtmX::_q_previewChanged()
{
    updateNavActions();
    updatePageNumLabel();
    updateZoomFactor();
}

void trovHtmX::updateNavActions()
{
    const int current = preview->currentPage();
    const int count = preview->pageCount();
    nextPageAction->setEnabled(current < count);
    prevPageAction->setEnabled(current > 1);
    firstPageAction->setEnabled(current > 1);
    lastPageAction->setEnabled(current < count);
    pageNumEdit->setText(QString::number(current));
}

void trovHtmX::updatePageNumLabel()
{
    const int count = preview->pageCount();
    const int digits = QString::number(count).length();
    pageNumLabel->setText(QStringLiteral("/ %1").arg(count));
    const int width = pageNumEdit->minimumSizeHint().width()
                      + fontMetrics().horizontalAdvance(QString(digits, QLatin1Char('8')));
    pageNumEdit->setMinimumWidth(width);
    pageNumEdit->setMaximumWidth(width);
    if (auto *validator = qobject_cast<QIntValidator *>(const_cast<QValidator *>(pageNumEdit->validator())))
        validator->setRange(1, count);
    else
        pageNumEdit->setValidator(new QIntValidator(1, count, pageNumEdit));
}

void trovHtmX::updateZoomFactor()
{
    zoomFactor->lineEdit()->setText(QString::asprintf("%.1f%%", preview->zoomFactor() * 100));
}

void trovHtmX::_q_navigate(QAction *action)
{
    int page = preview->currentPage();
    if (action == prevPageAction)
        preview->setCurrentPage(page - 1);
    else if (action == nextPageAction)
        preview->setCurrentPage(page + 1);
    else if (action == firstPageAction)
        preview->setCurrentPage(1);
    else if (action == lastPageAction)
        preview->setCurrentPage(preview->pageCount());
    updateNavActions();
}

void trovHtmX::_q_pageNumEdited()
{
    bool ok = false;
    const int page = pageNumEdit->text().toInt(&ok);
    if (ok)
        preview->setCurrentPage(page);
}

void trovHtmX::_q_fit(QAction *action)
{
    setFitting(true);
    if (action == fitPageAction)
        preview->fitInView();
    else
        preview->fitToWidth();
}

bool trovHtmX::isFitting()
{
    return fitGroup->isExclusive() && (fitWidthAction->isChecked() || fitPageAction->isChecked());
}

void trovHtmX::setFitting(bool on)
{
    if (isFitting() == on)
        return;
    fitGroup->setExclusive(on);
    if (on) {
        QAction *action = fitWidthAction->isChecked() ? fitWidthAction : fitPageAction;
        action->setChecked(true);
        if (fitGroup->checkedAction() != action) {
            // Re-adding the action makes the exclusive group take it as its
            // checked one.
            fitGroup->removeAction(action);
            fitGroup->addAction(action);
        }
    } else {
        fitWidthAction->setChecked(false);
        fitPageAction->setChecked(false);
    }
}

void trovHtmX::_q_zoomIn()
{
    setFitting(false);
    preview->zoomIn(1.1);
    updateZoomFactor();
}

void trovHtmX::_q_zoomOut()
{
    setFitting(false);
    preview->zoomOut(1.1);
    updateZoomFactor();
}

void trovHtmX::_q_zoomFactorChanged()
{
    QString text = zoomFactor->lineEdit()->text();
    bool ok = false;
    double factor = text.remove(QLatin1Char('%')).toDouble(&ok);
    if (!ok)
        return;
    factor = qBound(1.0, factor, 1000.0);
    preview->setZoomFactor(factor / 100.0);
    zoomFactor->setEditText(QCoreApplication::translate("QPrintPreviewDialog", "%1%").arg(factor));
    setFitting(false);
}

void trovHtmX::_q_setMode(QAction *action)
{
    if (action == overviewModeAction) {
        preview->setViewMode(QPrintPreviewWidget::AllPagesView);
        setFitting(false);
        fitGroup->setEnabled(false);
        navGroup->setEnabled(false);
        pageNumEdit->setEnabled(false);
        pageNumLabel->setEnabled(false);
        return;
    }
    preview->setViewMode(action == facingModeAction ? QPrintPreviewWidget::FacingPagesView
                                                    : QPrintPreviewWidget::SinglePageView);
    fitGroup->setEnabled(true);
    navGroup->setEnabled(true);
    pageNumEdit->setEnabled(true);
    pageNumLabel->setEnabled(true);
    setFitting(true);
}

void trovHtmX::_q_pageSetup()
{
    QPageSetupDialog pageSetup(printer, this);
    if (prompter::instance()->exec(&pageSetup) != QDialog::Accepted)
        return;
    if (preview->orientation() == QPrinter::Landscape) {
        landscapeAction->setChecked(true);
        preview->setLandscapeOrientation();
    } else {
        portraitAction->setChecked(true);
        preview->setPortraitOrientation();
    }
}

void trovHtmX::changeLayout(QAction *action)
{
    layoutColumns = action == twoColumnAction ? 2 : 1;
    preview->updatePreview();
}
