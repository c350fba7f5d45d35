#ifndef KESTROW_CONVERT_PAGEEDIT_H
#define KESTROW_CONVERT_PAGEEDIT_H

#include "convert/htmltokens.h"

#include <QString>
#include <QStringView>
#include <QVector>

#include <initializer_list>

// Editing a page that already holds CIF text. The page is read once with
// the HTML5 tokenizer's rules (htmlTokens::readPage) and cut into pieces:
// text, start tags, end tags, and what no step may reach into (declarations,
// the raw text of scripts, styles and text areas, the opening and close of a
// comment). A step is one linear pass that writes, in place of the pieces it
// edits, text and tags of the program's own: it can change a tag as a tag
// (an attribute removed, a name in lower case) and text as text, but never
// reach into an attribute's value or across the end of a tag, so that no CIF
// text that the filter let into the page can become markup through it.
//
// The page stays one text beside the places of its pieces: a step looks for
// what it changes in the whole text, as a search over a page does, and is
// handed only the pieces where it stands; what it leaves alone is copied in
// runs.
namespace pageEdit {

struct piece {
    enum Kind { Text, StartTag, EndTag, Fixed };
    Kind kind = Text;
    int from = 0; // its place in the page's text
    int to = 0;
    bool isTag() const { return kind == StartTag || kind == EndTag; }
};

class page;

// What a step writes in place of the pieces it is handed. Text joins the
// text written before it, so that no two text pieces stand side by side.
class writer
{
public:
    void text(QStringView text);
    // A tag of the program's own markup, written whole ("<span class=\"x\">").
    void tag(QStringView source);
    // A piece of the page as it stands.
    void keep(const piece &kept);
    // The pieces of the page before the place are written for: the edit
    // of a run of pieces that begins with the one it is handed.
    void consume(int upTo) { consumedTo = upTo; }

private:
    friend class page;
    void start(); // the page up to the piece being edited, once
    void keepUpTo(int from, int to);
    void flush(); // the pieces kept since the last write

    const page *source = nullptr;
    int at = 0;
    int consumedTo = 0;
    bool started = false;
    int keptFrom = -1; // the pieces kept and not copied yet
    int keptTo = -1;
    QString html;
    QVector<piece> pieces;
};

class page
{
public:
    explicit page(const QString &html);
    const QString &html() const { return text; }
    const QVector<piece> &pieces() const { return list; }
    QStringView source(const piece &each) const { return QStringView(text).mid(each.from, each.to - each.from); }
    // The piece at a place and its text; beyond the ends an empty text.
    piece at(int place) const;
    QStringView sourceAt(int place) const { return source(at(place)); }

    // Whether the page holds the text anywhere: a step that looks for what
    // the page lacks has nothing to do.
    bool holds(QStringView needle) const;
    // The places of the pieces in which any of the texts begins, in order.
    QVector<int> holding(std::initializer_list<QStringView> needles) const;

    // One pass over the pieces at the places given in order (all, without
    // them; a place named twice counts once): each is handed to edit with
    // its place (pieces() and at() show the page as it was before the
    // pass), and edit writes what stands in its place, or returns false to
    // keep it as it is. A piece that edit wrote nothing for is gone.
    template <typename Edit>
    void edit(const QVector<int> &places, Edit &&edit)
    {
        writer out;
        out.source = this;
        for (int k = 0; k < places.size(); ++k) {
            const int place = places.at(k);
            // A place named twice is edited once.
            const bool again = k > 0 && place <= places.at(k - 1);
            if (!again && place >= out.consumedTo) {
                out.at = place;
                if (edit(list.at(place), place, out))
                    out.start();
                else if (out.started)
                    out.keepUpTo(place, place + 1);
            }
            // The pieces up to the next place stay as they are.
            if (out.started)
                out.keepUpTo(place + 1, k + 1 < places.size() ? places.at(k + 1) : list.size());
        }
        finish(out);
    }
    template <typename Edit>
    void edit(Edit &&edit)
    {
        QVector<int> all(list.size());
        for (int place = 0; place < all.size(); ++place)
            all[place] = place;
        this->edit(all, edit);
    }
    // Every run of whole pieces that reads as `from` becomes `to`: the run
    // begins with a tag, and its last piece may be text that goes on
    // behind it ("<span class=\"symbol731\">&#731;</span>S" also stands in
    // "...</span>Sb"). `to` is markup of the program's own.
    void replaceRun(const QString &from, const QString &to);

private:
    void finish(writer &out);

    QString text;
    QVector<piece> list;
};

// The HTML with every start and end tag of the element (a name in lower
// case) left out and what they enclosed kept: a title's anchors, which
// cannot stand inside the link of a contents list, since a browser ends
// the link at the next anchor's start.
QString withoutElement(const QString &html, QStringView name);

// The last piece of the comment whose opening is the piece at the place, or
// -1 where no comment opens there. A comment of text is cut into its
// opening, the pieces of its text and its close; an empty one is one piece.
int commentEnd(const page &html, int at);

// A tag piece as the tokenizer reads it, its ranges within its text.
htmlTokens::Token tagOf(QStringView tag);
// A tag written anew with ranges of its text in place: each cut is a range
// of it and what stands there instead, the cuts in their order.
struct cut {
    int from;
    int to;
    QString text;
};
QString tagWith(QStringView tag, const QVector<cut> &cuts);

// The tags that a builder wrote into text which then went through the
// markup conversion, and which it shows as the characters written
// ("&lt;div class=&quot;x&quot;&gt;"), made tags again. Only start tags
// of the elements named whose attributes are among those named for them,
// each written name="value" with a value that holds no quote or angle
// bracket, and their end tags, come back: no text of the CIF can become
// more than such a tag through it. An attribute named "name=value" must
// have that value; "name=value*" a value that begins so.
struct builtTag {
    const char *element;
    std::initializer_list<const char *> attributes;
};
//
// With a key (builtTagKey), only tags that the builder marked with it
// (builtTagsMarked) come back, the key left out: a tag that CIF text wrote,
// in the builder's words or not, stays text.
QString builtTagsRestored(const QString &converted, std::initializer_list<builtTag> forms,
                          const QString &key = QString());
// A key that no CIF text holds: letters drawn at random once a run.
QString builtTagKey();
// Markup of the builder's own, never CIF text, with each division's start
// and end tag marked with the key for builtTagsRestored
// ("<div built=\"KEY\" class=...", "</div built=\"KEY\">"); without a key as
// it is.
QString builtTagsMarked(const QString &own, const QString &key);

// CIF text with its ampersands written "&amp;" in its text, comments and
// declarations, where the CIF's "&" is a character, while the values of its
// tags keep theirs as written: the filter reads those as a browser does, so
// that a picture's alternative text "&#945;" means the character, as a
// link's title does.
QString ampersandsOfText(const QString &text);

} // namespace pageEdit

#endif
