/*
 * Leaves construction to the base layer and entity conversion to articleEntities, adding no logic.
 */
#include "markup/cifsgml.h"

#include "common/articleentities.h"

cifSgml::cifSgml(QWidget *parent) : cifPreprintsC(parent) {}

cifSgml::~cifSgml() = default;

QString cifSgml::sgmlToUnicode(const QString &text)
{
    return articleEntities::sgmlToUnicode(text);
}
