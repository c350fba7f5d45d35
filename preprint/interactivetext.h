#ifndef KESTROW_PREPRINT_INTERACTIVETEXT_H
#define KESTROW_PREPRINT_INTERACTIVETEXT_H

#include <QString>

class cifPreprintsC;

// Steps that the builders of the interactive preprint share.
namespace interactiveText {

// Link start tags ("<a href=...>", any case) and "</a>" removed, their text kept.
QString withoutLinks(const QString &text);
// Every "<i>", "</i>", "<b>" and "</b>" removed: what is left of tags that
// did not pair.
QString withoutItalicBold(QString text);
// The names div of an author block ("" when it has none) without the
// affiliation and footnote marks.
QString namesWithoutMarkers(const QString &authorBlock);
// A level-2 progress message, then one pass of the event loop so that the
// log window shows it during a long build.
void progress(cifPreprintsC *layer, const QString &message);
// A value prepared by its caller (journal form or escaped ampersands, bonds)
// as page HTML: links removed, converted with the format option, soft
// hyphens in chemical names, links removed again, unpaired italic and bold
// tags dropped.
QString pageHtml(cifPreprintsC *layer, const QString &prepared, const QString &format);

} // namespace interactiveText

#endif
