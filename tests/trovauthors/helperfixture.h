#ifndef KESTROW_TESTS_TROVAUTHORS_HELPERFIXTURE_H
#define KESTROW_TESTS_TROVAUTHORS_HELPERFIXTURE_H

#include "trovauthors/application.h"
#include "trovauthors/pagewindow.h"
#include "trovauthors/trovauthorssettings.h"
#include "trovauthors/trovauthorswidget.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QWebFrame>
#include <QWebPage>
#include <QWebView>

#include <memory>

// The helper as the word processor starts it for a document in a folder of
// its own: windows made, the author editor filled from the exchange file
// (when one is given) and its page loaded with the bridge in place.
struct helperFixture {
    explicit helperFixture(const QByteArray &exchange = QByteArray())
    {
        // A first start: the master an earlier test made went with its
        // folder, and a start would say so.
        trovAuthorsSettings::store().remove(QLatin1String(trovAuthorsSettings::authorsXml));
        if (!exchange.isEmpty()) {
            QFile file(exchangePath());
            if (file.open(QIODevice::WriteOnly))
                file.write(exchange);
        }
        application.reset(new Application(nullptr, folder.filePath(QStringLiteral("paper.docx_data.xml"))));
    }

    QString exchangePath() const { return folder.filePath(QStringLiteral("_data.xml")); }

    // Runs a script in the author editor's page and returns its value.
    QVariant run(const QString &script) const
    {
        return application->authorsEditor()->view->page()->mainFrame()->evaluateJavaScript(script);
    }
    // True once the editor page is filled and reaches the bridge.
    bool editorReady() const
    {
        return run(QStringLiteral(
                       "typeof trovAuthors == 'object' && document.getElementsByClassName('author').length > 0"))
            .toBool();
    }

    // One of the helper's tool windows, by its title.
    static pageWindow *window(const QString &title)
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (widget->windowTitle() == title)
                return qobject_cast<pageWindow *>(widget);
        }
        return nullptr;
    }
    // Runs a script in a window's page and returns its value.
    static QVariant runIn(pageWindow *window, const QString &script)
    {
        return window->view->page()->mainFrame()->evaluateJavaScript(script);
    }

    QTemporaryDir folder;
    std::unique_ptr<Application> application;
};

#endif
