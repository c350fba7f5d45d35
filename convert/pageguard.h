#ifndef KESTROW_CONVERT_PAGEGUARD_H
#define KESTROW_CONVERT_PAGEGUARD_H

#include <QString>
#include <QStringList>

// The last wall before a page that holds CIF text leaves the program: the
// batch pages, the exported HTML, the print document and the preprint
// pane's HTML. The finished page is read with the HTML5 tokenizer's rules
// (htmlTokens::readPage) and may hold only what the program's own
// templates and builders write: their elements, each with its attributes;
// event handlers that call the page scripts' own functions with literal
// arguments; scripts of the names of the program's own and style sheets
// without addresses; addresses within the paper's folder, to mail, to the
// pane's own commands and the program's own script forms, on the web only
// in links, in the style sheets of the program's places there and in the
// pictures of the equation services; styles
// of the properties the program sets, without addresses, hidden text only
// on the elements the program hides and Qt's own properties only in the
// window's documents. Anything else is made
// text (its "<" as "&lt;") and named, so that a step that one day re-forms
// markup out of CIF text is caught here. The time is in proportion to the
// page's length.
namespace pageGuard {

enum class Exit {
    // A page that a browser shows (the batch pages, Export HTML): with the
    // page's scripts, forms and handlers.
    Page,
    // The preprint pane's document: no script, form or handler, but the
    // links of the pane's own commands ("delSecAction 1").
    Pane,
    // The print document: no script, form, handler or command.
    Print,
};

// The page as it may leave the program. folders are those from which a
// picture named by a whole path or file address may come (the paper's, the
// program's, the user folder), each ending in "/"; a web address among them
// is a style sheet the program links, or with a "/" at its end the place
// of its sheets on the web. What was made text is appended to *intruders,
// one line each: its tag, cut short. equationServices are the addresses of
// the web services that draw the pages' TeX equations (scheme, host and
// path, without a query): a picture of class "equationobject" may come
// from them.
QString checked(const QString &page, Exit exit, const QStringList &folders, QStringList *intruders,
                const QStringList &equationServices = QStringList());

// The line the log gives one of them.
QString intruderNote(const QString &intruder);

} // namespace pageGuard

#endif
