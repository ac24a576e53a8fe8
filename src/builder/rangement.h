#pragma once

// The tracks of a project already open in Logic arranged into Track Stacks after
// a tidy, without making any track: one summing stack per stem family, one per
// bank inside it when asked, then the "STEMS" folder when stems are wanted.
//
//   QList<Builder::PisteARanger> pistes{{"Violons", "violon", "Berlin"}, ...};
//   const BuildReport r = Builder::ranger(builder, operations, pistes, true, true);
//   // r.piles: family and bank stacks made; r.remarques: what is left to do by hand

#include "builder/buildreport.h"
#include "builder/operations.h"

#include <QList>
#include <QString>

class LogicBuilder;

namespace Builder {

// One track to arrange: its name as Logic shows it, its family key and its bank
// (may be empty).
struct PisteARanger {
    QString nom;
    QString famille;
    QString banque;

    friend bool operator==(const PisteARanger&, const PisteARanger&) = default;
};

// Connects to Logic, then for each stem family in the order it first occurs
// among the tracks: finds all its tracks as one block (scrolling), shows it and
// makes a summing stack named after the stem in the interface language, routed
// to the stem's bus with stems; with parBanque, one stack per run of two or more
// adjacent tracks of one non-empty bank inside it, named after the bank. With
// stems, the "STEMS" folder last. A family not found as one block, or whose stack
// was not made, becomes a remark; a bank left alone is only logged. The report
// counts the family and bank stacks made (never the folder) and holds the
// remarks in order. Acts through the operations and the builder (connect, log,
// progress, headerParent, sansCache); whatever they throw passes through, with
// no report.
BuildReport ranger(LogicBuilder& b, IOperations& ops, const QList<PisteARanger>& pistes, bool parBanque, bool stems);

} // namespace Builder
