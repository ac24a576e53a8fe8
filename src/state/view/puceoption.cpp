/*
 * Keeps a chip and one option of the window state in step both ways: a click writes the option,
 * and a change of that option from elsewhere sets the chip.
 */
#include "state/view/puceoption.h"

#include "widgets/puceaction.h"

void lierOption(PuceAction& puce, Etat& etat, Etat::Option option)
{
    puce.setChecked(etat.option(option));
    puce.setEnabled(!etat.enCours());
    QObject::connect(&etat, &Etat::enCoursChanged, &puce, [&puce, &etat] { puce.setEnabled(!etat.enCours()); });
    QObject::connect(&puce, &QAbstractButton::toggled, &etat, [&etat, option](bool on) {
        // Writing only on a difference stops the optionChanged echo from setChecked from writing
        // the same value again.
        if (etat.option(option) != on)
            etat.setOption(option, on);
    });
    QObject::connect(&etat, &Etat::optionChanged, &puce, [&puce, &etat, option](Etat::Option changee) {
        if (changee == option && puce.isChecked() != etat.option(option))
            puce.setChecked(etat.option(option));
    });
}
