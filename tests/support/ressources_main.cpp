// Writes the fingerprint resources the application ships (the Gain and Scripter
// plug-in chunks and the fingerprint file) under a resources folder:
//
//   tt_ressources_empreinte resources

#include "support/pluginfixtures.h"

#include <QString>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <resources folder>\n", argv[0]);
        return 2;
    }
    return tt::test::plugins::writeResources(QString::fromLocal8Bit(argv[1]), false) ? 0 : 1;
}
