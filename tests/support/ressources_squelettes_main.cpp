// Writes the skeleton projects the application ships under a resources folder
// ("Squelettes/Squelette orchestral.logicx", "Squelettes/Squelette N.logicx"):
//
//   tt_ressources_squelettes resources

#include "support/squelettes.h"

#include <QString>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <resources folder>\n", argv[0]);
        return 2;
    }
    return tt::test::squelettes::ecrireRessources(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
