#pragma once

// One channel strip of Logic's mixer as the organiser reads it (scanStrips): the
// elements it acts on and the texts its slots show. A null element stands for one
// the reading could not reach. Copies share the element references, valid only as
// long as Logic keeps those elements: a strip is found again by a fresh scan.

#include "platform/accessibility.h"

#include <QString>

#include <optional>

struct Strip {
    tt::AxElement group;          // the name field's parent: the whole strip
    tt::AxElement nameField;
    QString name;                 // the name field's value when read
    tt::AxElement inputButton;    // the input slot; null on an instrument strip
    tt::AxElement openButton;     // the instrument slot's open button; instrument strips only
    tt::AxElement outputButton;   // the output slot
    tt::AxElement dbField;        // the volume field
    QString inputText;            // what the input slot shows; empty without one
    QString outputText;           // what the output slot shows; empty without one

    // The bus a slot text names: the digits after the first "B" or "Bus" that
    // begins a word ("Bus 12", "b7", "B 256"), one to three of them ending a word;
    // none otherwise ("Bus 1234", "Sub 5", "Stereo Out").
    static std::optional<int> bus(const QString& text);

    std::optional<int> inputBus() const { return bus(inputText); }
    std::optional<int> outputBus() const { return bus(outputText); }
};
