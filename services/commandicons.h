#ifndef KESTROW_SERVICES_COMMANDICONS_H
#define KESTROW_SERVICES_COMMANDICONS_H

#include <QIcon>
#include <QString>

// The icons of the window's commands, by the name of their built-in image
// (":/images/<name>"):
// - the standard actions (open, save, cut, copy, paste, undo, redo, print,
//   find, zoom, bold, italic, spelling) take the desktop's icon theme, with
//   the built-in image where the theme lacks the icon; on a desktop whose
//   theme has none of them (a bare X server) the installed Adwaita theme
//   stands in;
// - the program's own commands (authors, dictionary, CIF check, citations,
//   wizards, preprint, figures, equations, views, and the print preview's
//   exports, column layouts and line numbers) are drawn here, sharp at
//   every size;
// - every other name is the built-in image itself.
namespace commandIcons
{
QIcon icon(const QString &imageName);
// The icon-theme name a standard action's image stands for; empty for any
// other image.
QString themeName(const QString &imageName);
// Whether the icon of this image is drawn here.
bool drawn(const QString &imageName);
} // namespace commandIcons

#endif
