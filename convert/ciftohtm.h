#ifndef KESTROW_CONVERT_CIFTOHTM_H
#define KESTROW_CONVERT_CIFTOHTM_H

#include "common/cifstringf.h"

class QWidget;

// The layer that turns CIF values and text fields with their markup into
// preview HTML, and formats values in journal style.
class cifToHtm : public cifStringF
{
public:
    explicit cifToHtm(QWidget *parent);
    ~cifToHtm() override;

    // While set, the preview is not kept in step with the CIF and item
    // replacement writes nothing.
    bool updatesSuspended = false;
    // Set while a reference check is shown; writes then go through unchecked.
    bool refCheckActive = false;
};

#endif
