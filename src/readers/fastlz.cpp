#include "readers/fastlz.h"

#include "readers/kontakterreur.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace KontaktRapide {

namespace {

// A distance of one byte is encoded as 0. Near matches encode distance - 1 in
// 13 bits; the code 31:255 (8191) announces a far match, whose distance - 8192
// follows in 16 bits.
constexpr qsizetype kDistanceProche = 8191; // largest near distance
constexpr qsizetype kDistanceMax = 73726;   // largest distance the encoder takes
constexpr qsizetype kLongueurMax = 65536;   // longest match the encoder makes
constexpr int kBitsHachage = 13;
constexpr int kTailleHachage = 1 << kBitsHachage;

// Output that grows as needed, never past its limit.
class Sortie {
public:
    Sortie(qsizetype depart, qsizetype limite) : m_limite(limite)
    {
        m_octets.resize(std::min(depart, limite));
    }

    // Room for n more bytes at the write position.
    char* place(quint64 n)
    {
        if (n > quint64(m_limite - m_taille))
            throw Erreur(Erreur::Motif::tailleInvraisemblable);
        const qsizetype besoin = m_taille + qsizetype(n);
        if (besoin > m_octets.size()) {
            const qsizetype double_ = m_octets.size() > m_limite / 2 ? m_limite : 2 * m_octets.size();
            m_octets.resize(std::max(besoin, double_));
        }
        return m_octets.data() + m_taille;
    }
    void avancer(qsizetype n) { m_taille += n; }
    qsizetype taille() const { return m_taille; }
    char* donnees() { return m_octets.data(); }

    QByteArray fin()
    {
        m_octets.truncate(m_taille);
        return std::move(m_octets);
    }

private:
    QByteArray m_octets;
    qsizetype m_taille = 0;
    qsizetype m_limite;
};

quint32 lire3(const uchar* p)
{
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16;
}

// The published multiplicative hash of three bytes, on 13 bits.
int hacher(quint32 v)
{
    return int((quint64(v) * 2654435769ULL) >> (32 - kBitsHachage)) & (kTailleHachage - 1);
}

void litteraux(QByteArray& sortie, const uchar* p, qsizetype n)
{
    while (n > 0) {
        const qsizetype run = std::min<qsizetype>(n, 32);
        sortie.append(char(run - 1));
        sortie.append(reinterpret_cast<const char*>(p), run);
        p += run;
        n -= run;
    }
}

// A match of `longueur` bytes (3 or more) at `distance` bytes back (1 or more).
void correspondance(QByteArray& sortie, qsizetype longueur, qsizetype distance)
{
    const qsizetype d = distance - 1;
    const qsizetype l = longueur - 2; // the decoder adds 2 to the length field
    const bool loin = d >= kDistanceProche;
    const int haut = loin ? 31 : int(d >> 8);
    if (l < 7) {
        sortie.append(char((l << 5) + haut));
    } else {
        sortie.append(char((7 << 5) + haut));
        qsizetype reste = l - 7;
        for (; reste >= 255; reste -= 255)
            sortie.append(char(255));
        sortie.append(char(reste));
    }
    if (loin) {
        const qsizetype dd = d - kDistanceProche;
        sortie.append(char(255));
        sortie.append(char(dd >> 8));
        sortie.append(char(dd & 255));
    } else {
        sortie.append(char(d & 255));
    }
}

} // namespace

QByteArray decompresser(QByteArrayView flux, qsizetype limite)
{
    const qsizetype n = flux.size();
    if (n == 0)
        throw Erreur(Erreur::Motif::vide);
    const auto* in = reinterpret_cast<const uchar*>(flux.data());
    const qsizetype depart = n > limite / 4 ? limite : 4 * n;
    Sortie sortie(depart, limite);

    qsizetype ip = 0;
    quint32 ctrl = in[ip++] & 31; // the level bits are ignored
    for (;;) {
        if (ctrl >= 32) {
            quint64 longueur = (ctrl >> 5) - 1;
            qsizetype distance = qsizetype((ctrl & 31) << 8) + 1;
            if (longueur == 6) {
                uchar code;
                do {
                    if (ip >= n)
                        throw Erreur(Erreur::Motif::fastlzTronque);
                    code = in[ip++];
                    longueur += code;
                } while (code == 255);
            }
            if (ip >= n)
                throw Erreur(Erreur::Motif::fastlzTronque);
            const uchar code = in[ip++];
            distance += code;
            longueur += 3;
            if (code == 255 && (ctrl & 31) == 31) {
                if (n - ip < 2)
                    throw Erreur(Erreur::Motif::fastlzTronque);
                distance = (qsizetype(in[ip]) << 8 | in[ip + 1]) + kDistanceProche + 1;
                ip += 2;
            }
            if (distance > sortie.taille())
                throw Erreur(Erreur::Motif::fastlzInvalide);
            char* op = sortie.place(longueur);
            const char* ref = op - distance;
            if (quint64(distance) >= longueur) {
                std::memcpy(op, ref, size_t(longueur));
            } else {
                // Overlapping copy: a short distance repeats the bytes just written.
                for (quint64 i = 0; i < longueur; ++i)
                    op[i] = ref[i];
            }
            sortie.avancer(qsizetype(longueur));
        } else {
            const qsizetype run = qsizetype(ctrl) + 1;
            if (n - ip < run)
                throw Erreur(Erreur::Motif::fastlzTronque);
            std::memcpy(sortie.place(quint64(run)), in + ip, size_t(run));
            sortie.avancer(run);
            ip += run;
        }
        if (ip >= n)
            break;
        ctrl = in[ip++];
    }
    return sortie.fin();
}

QByteArray compresser(QByteArrayView octets)
{
    const qsizetype n = octets.size();
    QByteArray sortie;
    if (n == 0)
        return sortie;
    const auto* in = reinterpret_cast<const uchar*>(octets.data());
    sortie.reserve(n + n / 32 + 16);
    if (n < 16) {
        litteraux(sortie, in, n);
        sortie[0] = char(sortie[0] | 0x20);
        return sortie;
    }

    std::vector<qsizetype> table(kTailleHachage, 0);
    const qsizetype borne = n - 4;      // a match ends at most here
    const qsizetype limite = n - 12 - 1; // from here on, literals only
    qsizetype ancre = 0;
    qsizetype ip = 2; // the first two bytes are literals
    while (ip < limite) {
        const quint32 seq = lire3(in + ip);
        const int h = hacher(seq);
        const qsizetype ref = table[h];
        table[h] = ip;
        const qsizetype distance = ip - ref;
        bool trouve = distance >= 1 && distance <= kDistanceMax && lire3(in + ref) == seq;
        // A far match costs more bytes: it needs five equal bytes.
        if (trouve && distance > kDistanceProche)
            trouve = in[ref + 3] == in[ip + 3] && in[ref + 4] == in[ip + 4];
        if (!trouve) {
            ++ip;
            continue;
        }
        qsizetype longueur = 3;
        while (ip + longueur < borne && longueur < kLongueurMax && in[ref + longueur] == in[ip + longueur])
            ++longueur;
        if (distance > kDistanceProche && longueur < 5) {
            ++ip;
            continue;
        }
        litteraux(sortie, in + ancre, ip - ancre);
        correspondance(sortie, longueur, distance);
        const qsizetype fin = ip + longueur;
        table[hacher(lire3(in + fin - 2))] = fin - 2;
        table[hacher(lire3(in + fin - 1))] = fin - 1;
        ip = ancre = fin;
    }
    litteraux(sortie, in + ancre, n - ancre);
    sortie[0] = char(sortie[0] | 0x20);
    return sortie;
}

} // namespace KontaktRapide
