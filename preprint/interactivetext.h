#ifndef KESTROW_PREPRINT_INTERACTIVETEXT_H
#define KESTROW_PREPRINT_INTERACTIVETEXT_H

#include <QString>

class cifPreprintsC;

// Steps that the builders of the interactive preprint share.
namespace interactiveText {

// Anchors' start tags ("<a href=...>", "<a name=...>", any case) and "</a>"
// removed, their text kept (preprintHtml::removeLinks).
QString withoutLinks(const QString &text);
// Every link of a table a CIF item: the link's address becomes its name,
// and the page's script handles a click on it. For the word processor,
// each link becomes instead the field that names its item. The address is
// the last href of the link's tag, read as an attribute of the tag, never
// out of another value.
QString clickableItems(const QString &html);
QString itemFields(const QString &html);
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
