// Writes the synth players' reference patches the application ships under a
// resources folder ("Synthes/REF … .patch"):
//
//   tt_ressources_synthes resources

#include "support/synthfixtures.h"

#include <QString>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <resources folder>\n", argv[0]);
        return 2;
    }
    return tt::test::synthes::writeResources(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
