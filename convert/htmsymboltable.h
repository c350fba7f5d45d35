#ifndef KESTROW_CONVERT_HTMSYMBOLTABLE_H
#define KESTROW_CONVERT_HTMSYMBOLTABLE_H

#include "convert/ciftohtmtables.h"

#include <QHash>
#include <QString>
#include <QVector>

#include <bitset>

// One replacement table of the markup pipeline, ready to apply to HTML text.
// Symbols are written as pictures, as characters in the symbol-font span or
// plainly, each picture and span in the form of its place: plain, inside a
// superscript or inside a subscript (the last "<sub>" or "<sup>" before it
// not yet closed; the subscript wins when both are open).
class htmSymbolTable
{
public:
    // The folder that symbol pictures carry until the conversion puts the
    // application folder in its place.
    static QString appFolderPlaceholder();

    // The middle stages of the markup pipeline, in the order they run.
    enum class Stage { Symbols, Accents, Greek, Operators, Technical };
    // Built once, on first use.
    static const htmSymbolTable &stage(Stage stage);

    explicit htmSymbolTable(ciftohtmTables::Table table);
    // Adds a row behind the others; its search text is ASCII and has two
    // characters at least.
    void append(const QString &search, ciftohtmTables::Form form, const QString &value);
    int size() const { return rules.size(); }

    // Row after row, each over the whole text. Image rows change nothing
    // while pictures are not in use.
    QString applyInOrder(const QString &text, bool imagesInUse) const;
    // One left-to-right pass in which the earliest row that matches at a
    // place takes it. Gives what applyInOrder gives for tables whose search
    // texts neither overlap nor arise from a replacement.
    QString applyInOnePass(const QString &text, bool imagesInUse) const;

    // Every occurrence of code as the picture imageFile under folder, or as
    // the symbol-font span around replacement; inserted text is never
    // searched again.
    static QString replaceByImage(const QString &text, const QString &code, const QString &imageFile,
                                  const QString &folder);
    static QString replaceBySpan(const QString &text, const QString &code, const QString &replacement);

    struct Rule {
        QString search;
        ciftohtmTables::Form form;
        QString value; // the replacement, or the picture's file name
    };

private:
    QVector<Rule> rules;
    // Rules by their first two characters, each list in table order.
    QHash<quint32, QVector<int>> rulesByStart;
    bool startsRule[128] = {};
    QString startCharacters; // the same, each once
    std::bitset<128 * 128> startPairs;
};

#endif
