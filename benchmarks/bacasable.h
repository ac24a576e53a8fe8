#pragma once

// What every benchmark program's main() does around its benchmarks: a sandbox
// that puts the roots and the user defaults inside a temporary folder for as long
// as it lives, so that no benchmark reads or writes the real home's files, and the
// run of the benchmarks named on the command line.
//
//   int main(int argc, char** argv)
//   {
//       QCoreApplication app(argc, argv);
//       bench::BacASable bac;
//       return bench::lancer(argc, argv);
//   }

#include "platform/defaults.h"
#include "platform/registry.h"
#include "platform/roots.h"

#include <benchmark/benchmark.h>

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace bench {

class BacASable {
public:
    BacASable()
    {
        m_services.set(tt::Roots::under(m_dossier.path()));
        m_services.install<tt::Defaults::Store>(
            std::make_shared<tt::Defaults::Store>(m_dossier.filePath(QStringLiteral("defaults.json"))));
    }
    BacASable(const BacASable&) = delete;
    BacASable& operator=(const BacASable&) = delete;

private:
    QTemporaryDir m_dossier;
    tt::ScopedServices m_services;
};

// Runs the benchmarks the command line asks for; main()'s answer.
inline int lancer(int& argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace bench
