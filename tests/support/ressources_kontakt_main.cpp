// Writes the Kontakt resources the application ships (the reference patch and the
// f02 block of the direct Kontakt patches, the empty Kontakt and SINE Player
// patches) under a resources folder:
//
//   tt_ressources_kontakt resources

#include "support/kontaktgabarit.h"

#include <QString>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <resources folder>\n", argv[0]);
        return 2;
    }
    return tt::test::kontakt::ecrireRessources(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
