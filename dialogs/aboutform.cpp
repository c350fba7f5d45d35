/*
 * Builds the about box in its constructor: a picture, a read-only HTML text and a button that
 * closes it. The colours come from a fixed table through fixedPalette(), once for the dialog and
 * once for the button, so the box does not follow the desktop's theme for the roles listed there.
 */
#include "dialogs/aboutform.h"

#include <QColor>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QSpacerItem>
#include <QTextEdit>
#include <QVBoxLayout>

namespace
{

const char programVersion[] = "1.9.21_c";

// One palette role with its colour in the dialog and on the button. The two columns differ only
// for Button, Midlight, Dark, Mid and AlternateBase.
struct RoleColour {
    QPalette::ColorRole role;
    QColor dialog;
    QColor button;
};

// The box's own quiet grey-on-white look, the same in every colour group.
const RoleColour roleColours[] = {
    {QPalette::WindowText, {128, 128, 128}, {128, 128, 128}},
    {QPalette::Button, {212, 208, 200}, {255, 255, 255}},
    {QPalette::Light, {255, 255, 255}, {255, 255, 255}},
    {QPalette::Midlight, {244, 240, 230}, {255, 255, 255}},
    {QPalette::Dark, {106, 104, 100}, {127, 127, 127}},
    {QPalette::Mid, {141, 139, 133}, {170, 170, 170}},
    {QPalette::Text, {128, 128, 128}, {128, 128, 128}},
    {QPalette::BrightText, {255, 255, 255}, {255, 255, 255}},
    {QPalette::ButtonText, {128, 128, 128}, {128, 128, 128}},
    {QPalette::Base, {255, 255, 255}, {255, 255, 255}},
    {QPalette::Window, {255, 255, 255}, {255, 255, 255}},
    {QPalette::Shadow, {0, 0, 0}, {0, 0, 0}},
    {QPalette::Highlight, {10, 36, 106}, {10, 36, 106}},
    {QPalette::HighlightedText, {255, 255, 255}, {255, 255, 255}},
    {QPalette::Link, {0, 0, 255}, {0, 0, 255}},
    {QPalette::LinkVisited, {255, 0, 255}, {255, 0, 255}},
    {QPalette::AlternateBase, {233, 231, 227}, {255, 255, 255}},
};

// Builds a palette from one column of the table; roles the table lacks keep the values of a
// default palette.
QPalette fixedPalette(bool forButton)
{
    QPalette palette;
    for (const RoleColour &entry : roleColours) {
        // setColor() with a group changes that group alone. Without all three, the box would
        // change colour on losing focus or being disabled.
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            palette.setColor(group, entry.role, forButton ? entry.button : entry.dialog);
    }
    return palette;
}

} // namespace

aboutForm::aboutForm(QWidget *parent) : QDialog(parent)
{
    setPalette(fixedPalette(false));
    auto *outer = new QVBoxLayout(this);
    outer->setSpacing(6);
    outer->setContentsMargins(8, 8, 8, 8);
    auto *inner = new QVBoxLayout;
    inner->setSpacing(6);
    inner->setContentsMargins(8, 8, 8, 8);
    outer->addLayout(inner);

    auto *image = new QLabel(this);
    image->setPixmap(QPixmap(QStringLiteral(":/images/splash.png")));
    image->setScaledContents(true);
    image->setAlignment(Qt::AlignTop);
    inner->addWidget(image);
    // The spacer keeps the column at least 335 pixels wide, while its height of 16 may shrink or
    // grow.
    inner->addItem(new QSpacerItem(335, 16, QSizePolicy::Minimum, QSizePolicy::Expanding));

    text = new QTextEdit(this);
    text->setReadOnly(true);
    text->setFrameShape(QFrame::VLine);
    text->setFrameShadow(QFrame::Plain);
    // The paragraph goes in unescaped, so a text may carry its own markup, such as the italics
    // below. An empty one serves as a gap.
    const auto small = [](const QString &paragraph) {
        return QLatin1String("<p style=\"font-size:8pt;\">") + paragraph + QLatin1String("</p>");
    };
    // Each arg() binds to its own literal before the parts are joined, so the program version
    // cannot land in the %1 meant for the Qt version.
    text->setHtml(
        QStringLiteral("<p><b>Kestrow (version %1)</b></p><p><b>An application to edit and preview a CIF for "
                       "publication</b></p>")
            .arg(QLatin1String(programVersion)) +
        small(QString()) + small(tr("This software uses the following software libraries:")) +
        // The Qt the program runs on, not the one it was first written for.
        small(tr("Qt Open Source Edition version %1 [Copyright (C) The Qt Company Ltd. and other contributors], "
                 "available under the terms of the GNU Lesser General Public License (LGPL), version 3.")
                  .arg(QLatin1String(qVersion()))) +
        small(tr("Equations are typeset with a minimal TeX Live installation, whose parts are governed by a "
                 "number of free-software licences. Spelling uses Hunspell and its English dictionaries.")) +
        small(QString()) +
        small(tr("<i>Kestrow</i> was designed and written by the Kestrow developers. It comes with no "
                 "warranty of any kind.")));
    inner->addWidget(text);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    buttons->setContentsMargins(8, 8, 8, 8);
    // Equal expanding spacers on both sides keep the button centred.
    buttons->addItem(new QSpacerItem(121, 23, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto *close = new QPushButton(tr("Close"), this);
    close->setFlat(true);
    // Set on the button itself, which would otherwise inherit the dialog's palette.
    close->setPalette(fixedPalette(true));
    buttons->addWidget(close);
    buttons->addItem(new QSpacerItem(121, 23, QSizePolicy::Expanding, QSizePolicy::Minimum));
    inner->addLayout(buttons);
    // accept() hides the box without deleting it; the parent still owns it.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    setWindowTitle(tr("About Kestrow"));
    setWindowFlags(Qt::Dialog);
    // Changing window flags hides a widget, so the caller has to show the box after construction.
    setWindowFlags(Qt::Tool);
    resize(368, 515);
}
