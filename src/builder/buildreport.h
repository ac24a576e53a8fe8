#pragma once

// The outcome of a build in Logic, of a patch generation and of a gathering of an
// open project's tracks into stacks.

#include <QString>
#include <QStringList>

struct BuildReport {
    qint64 crees = 0;              // tracks made
    QStringList echecs;            // names of the instruments whose track was not made
    qint64 piles = 0;              // Track Stacks made (the "STEMS" folder not counted)
    QStringList remarques;         // remarks shown after the summary, in the order they arose
    qint64 patchesEnregistres = 0; // Logic patches saved during the run

    friend bool operator==(const BuildReport&, const BuildReport&) = default;
};
