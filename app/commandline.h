#ifndef KESTROW_APP_COMMANDLINE_H
#define KESTROW_APP_COMMANDLINE_H

#include <QString>
#include <QStringList>

// What kestrow's command line asks for, decided before any window or
// application object exists: the interactive window (with the CIF to open,
// if any), one of the three batch constructors of the main window with the
// arguments it receives, or nothing at all for an unknown option.
struct commandLine
{
    enum Kind {
        Interactive,
        BatchList,        // cifedit(cif, list): -htmm, -htmmf..., -htmmo...
        BatchOneFile,     // cifedit(cif): -htmbo..., -htmco..., -htmPX..., -htmPP...
        BatchThreeString, // cifedit(cif, second, mode): every other -htm option, -acceptedpdf
        Unknown           // the program ends with -1 and writes nothing
    };

    Kind kind = Interactive;
    QString cif;       // the file argument: the CIF to open or to convert
    QStringList list;  // BatchList
    QString second;    // BatchThreeString
    QString mode;      // BatchThreeString

    bool isBatch() const { return kind != Interactive && kind != Unknown; }

    // arguments: the command line without the program path.
    static commandLine parse(const QStringList &arguments);
};

#endif
