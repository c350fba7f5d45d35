#ifndef KESTROW_CONVERT_WRITTENTEXT_H
#define KESTROW_CONVERT_WRITTENTEXT_H

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

// What every rule that sets CIF text for the paper leaves exactly as
// written: the addresses a text holds (refAddresses; the path of an address
// is case-sensitive, so neither a program name's capitals and italics nor
// an en dash for its "--" may reach it), and what a builder marks so, such
// as a block name where it names a block, which is an identifier. A
// converter or rule takes these runs out of its text before its first step,
// each behind a placeholder of noncharacters that no step reads or writes,
// and puts them back after its last, written as its output writes text.
// Addresses are looked for in the text between tags and comments only.
namespace writtenText
{

// text marked to stay as written: each converter of the paper that takes it
// writes it as text of its output, escaped, whatever it makes of the text
// around it. The marks are no text of a page: marked text must reach such a
// converter. Characters of the marks that text holds are left out of it.
QString marked(const QString &text);

enum class Kind { Address, Marked };

// The runs of a text, taken out of it while rules run.
class aside
{
public:
    // Takes the runs out of *text. The placeholders of an aside that holds
    // the text already stay where they are, as runs of their own, so that
    // one converter may call another.
    explicit aside(QString *text);

    bool isEmpty() const { return runs.isEmpty(); }
    // Whether text, as the constructor left it or a rule made it, ends with
    // the placeholder of one of the runs.
    bool endsWithRun(const QString &text) const;

    // The runs back in text as they were taken, a marked run with its marks:
    // for a rule whose output is text of the kind it read.
    QString back(const QString &text) const;
    // The runs back, each as written(run, kind) writes it, a marked run
    // without its marks: for a converter whose output is of another form.
    // An outer aside's placeholder goes back as it stood.
    QString back(const QString &text, const std::function<QString(const QString &, Kind)> &written) const;

private:
    enum class Held { Address, Marked, Placeholder };
    QStringList runs;
    QVector<Held> held;
};

// text with rule applied while its runs are aside, the runs put back as
// they were.
QString outside(const QString &text, const std::function<QString(const QString &)> &rule);

} // namespace writtenText

#endif
