#include "readers/msgpack.h"

#include <QHash>

#include <algorithm>
#include <cstring>
#include <numeric>

namespace MsgPack {

namespace {

bool avant(const Dico::Paire& a, const QString& cle)
{
    return a.first < cle;
}

} // namespace

Dico::Dico(std::initializer_list<Paire> paires)
    : Dico(depuis(std::vector<Paire>(paires)))
{
}

Dico Dico::depuis(std::vector<Paire> paires)
{
    // Sorted by key, equal keys in their order; then the last of each run stays.
    const auto ordre = [](const Paire& a, const Paire& b) { return a.first < b.first; };
    if (!std::is_sorted(paires.begin(), paires.end(), ordre)) {
        // The places are sorted, not the pairs: each pair then moves once, into
        // its place in a new list.
        std::vector<size_t> places(paires.size());
        std::iota(places.begin(), places.end(), size_t(0));
        std::stable_sort(places.begin(), places.end(),
                         [&](size_t a, size_t b) { return paires[a].first < paires[b].first; });
        std::vector<Paire> triees;
        triees.reserve(paires.size());
        for (const size_t i : places) {
            if (!triees.empty() && triees.back().first == paires[i].first)
                triees.back().second = std::move(paires[i].second);
            else
                triees.push_back(std::move(paires[i]));
        }
        Dico d;
        d.m_paires = std::move(triees);
        return d;
    }
    auto fin = paires.begin();
    for (auto it = paires.begin(); it != paires.end(); ++it) {
        if (fin != paires.begin() && (fin - 1)->first == it->first)
            (fin - 1)->second = std::move(it->second);
        else if (fin != it)
            *fin++ = std::move(*it);
        else
            ++fin;
    }
    paires.erase(fin, paires.end());
    Dico d;
    d.m_paires = std::move(paires);
    return d;
}

const Valeur* Dico::valeur(const QString& cle) const
{
    const auto it = std::lower_bound(m_paires.begin(), m_paires.end(), cle, avant);
    return it != m_paires.end() && it->first == cle ? &it->second : nullptr;
}

void Dico::inserer(QString cle, Valeur valeur)
{
    const auto it = std::lower_bound(m_paires.begin(), m_paires.end(), cle, avant);
    if (it != m_paires.end() && it->first == cle)
        it->second = std::move(valeur);
    else
        m_paires.insert(it, {std::move(cle), std::move(valeur)});
}

const Valeur* Valeur::valeur(const QString& cle) const
{
    const Dico* d = dico();
    return d ? d->valeur(cle) : nullptr;
}

namespace {

// Decodes UTF-8, replacing each maximal invalid subsequence by one U+FFFD (the
// Unicode recommended practice): a cut-off sequence such as F0 9F 8D gives one
// replacement, a byte that can start nothing gives one each.
QString decoderUtf8(const uchar* p, qsizetype n)
{
    // At most one UTF-16 unit per byte: ASCII and replacements take one byte each
    // or more, a two-unit character takes four.
    QString sortie(n, Qt::Uninitialized);
    char16_t* o = reinterpret_cast<char16_t*>(sortie.data());
    char16_t* const debut = o;
    qsizetype i = 0;
    while (i < n) {
        const uchar b = p[i];
        if (b < 0x80) {
            *o++ = b;
            ++i;
            continue;
        }
        // Length of the sequence and the range allowed for its second byte.
        int longueur = 0;
        uchar bas = 0x80, haut = 0xBF;
        char32_t cp = 0;
        if (b >= 0xC2 && b <= 0xDF) {
            longueur = 2;
            cp = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            longueur = 3;
            cp = b & 0x0F;
            if (b == 0xE0)
                bas = 0xA0;
            else if (b == 0xED)
                haut = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            longueur = 4;
            cp = b & 0x07;
            if (b == 0xF0)
                bas = 0x90;
            else if (b == 0xF4)
                haut = 0x8F;
        } else {
            *o++ = 0xFFFD;
            ++i;
            continue;
        }
        qsizetype j = i + 1;
        bool complet = true;
        for (int k = 1; k < longueur; ++k, ++j) {
            const uchar c = j < n ? p[j] : 0;
            const bool ok = j < n && (k == 1 ? (c >= bas && c <= haut) : (c >= 0x80 && c <= 0xBF));
            if (!ok) {
                complet = false;
                break;
            }
            cp = (cp << 6) | (c & 0x3F);
        }
        if (!complet) {
            // The valid prefix read so far is one invalid subsequence.
            *o++ = 0xFFFD;
            i = j;
            continue;
        }
        if (cp >= 0x10000) {
            *o++ = QChar::highSurrogate(cp);
            *o++ = QChar::lowSurrogate(cp);
        } else {
            *o++ = static_cast<char16_t>(cp);
        }
        i = j;
    }
    sortie.truncate(o - debut);
    return sortie;
}

} // namespace

namespace detail {

// One pass over the bytes. The position may pass the end (a skipped fixext does
// not check its bytes): every read checks what remains first. Values are built
// in place; on any failure the caller throws the partial value away.
class Lecteur {
public:
    explicit Lecteur(QByteArrayView octets)
        : m_d(reinterpret_cast<const uchar*>(octets.data())), m_n(octets.size())
    {
    }

    bool valeur(Valeur& sortie, int profondeur)
    {
        if (m_p >= m_n)
            return false;
        const uchar t = m_d[m_p++];
        if (t <= 0x7F)
            return poser(sortie, qint64(t));
        if (t >= 0xE0)
            return poser(sortie, qint64(static_cast<qint8>(t)));
        if (t <= 0x8F)
            return dico(sortie, t & 0x0F, profondeur);
        if (t <= 0x9F)
            return tableau(sortie, t & 0x0F, profondeur);
        if (t <= 0xBF)
            return texte(sortie, t & 0x1F);
        switch (t) {
        case 0xC0:
            return poser(sortie, Nul{});
        case 0xC2:
            return poser(sortie, false);
        case 0xC3:
            return poser(sortie, true);
        case 0xC4:
        case 0xC5:
        case 0xC6: {
            const auto n = uint(t == 0xC4 ? 1 : t == 0xC5 ? 2 : 4);
            if (!n || !reste(*n))
                return false;
            QByteArray d(reinterpret_cast<const char*>(m_d + m_p), qsizetype(*n));
            m_p += qsizetype(*n);
            return poser(sortie, std::move(d));
        }
        case 0xCA: {
            const auto bits = uint(4);
            if (!bits)
                return false;
            const quint32 b32 = quint32(*bits);
            float f;
            std::memcpy(&f, &b32, sizeof f);
            return poser(sortie, double(f));
        }
        case 0xCB: {
            const auto bits = uint(8);
            if (!bits)
                return false;
            double d;
            std::memcpy(&d, &*bits, sizeof d);
            return poser(sortie, d);
        }
        case 0xCC:
        case 0xCD:
        case 0xCE:
        case 0xCF: {
            const auto v = uint(1 << (t - 0xCC));
            return v && poser(sortie, qint64(*v));
        }
        case 0xD0:
        case 0xD1:
        case 0xD2:
        case 0xD3: {
            const int largeur = 1 << (t - 0xD0);
            const auto v = uint(largeur);
            if (!v)
                return false;
            // Sign extension from the width: shift the sign bit to the top and back.
            const int decalage = 64 - 8 * largeur;
            return poser(sortie, qint64(*v << decalage) >> decalage);
        }
        case 0xD4:
        case 0xD5:
        case 0xD6:
        case 0xD7:
        case 0xD8:
            // Extension type byte and 1, 2, 4, 8 or 16 data bytes, skipped unchecked.
            m_p += 1 + (qsizetype(1) << (t - 0xD4));
            return poser(sortie, Nul{});
        case 0xD9:
        case 0xDA:
        case 0xDB: {
            const auto n = uint(t == 0xD9 ? 1 : t == 0xDA ? 2 : 4);
            return n && texte(sortie, *n);
        }
        case 0xDC:
        case 0xDD: {
            const auto n = uint(t == 0xDC ? 2 : 4);
            return n && tableau(sortie, *n, profondeur);
        }
        case 0xDE:
        case 0xDF: {
            const auto n = uint(t == 0xDE ? 2 : 4);
            return n && dico(sortie, *n, profondeur);
        }
        default: // C1 and ext 8, 16, 32
            return false;
        }
    }

private:
    template <typename T>
    static bool poser(Valeur& sortie, T&& v)
    {
        sortie.m_contenu.emplace<std::decay_t<T>>(std::forward<T>(v));
        return true;
    }

    // Whether n more bytes are there (false when the position already passed the end).
    bool reste(quint64 n) const { return m_p <= m_n && n <= quint64(m_n - m_p); }

    // n bytes (1 to 8), most significant first; nothing, position unchanged, when
    // fewer remain.
    std::optional<quint64> uint(int n)
    {
        if (!reste(quint64(n)))
            return std::nullopt;
        quint64 v = 0;
        for (int i = 0; i < n; ++i)
            v = (v << 8) | m_d[m_p + i];
        m_p += n;
        return v;
    }

    bool texte(Valeur& sortie, quint64 n)
    {
        if (!reste(n))
            return false;
        const QByteArrayView octets(m_d + m_p, qsizetype(n));
        m_p += qsizetype(n);
        // Short texts repeat (map keys above all): the same bytes share one string.
        if (n <= kCourt) {
            auto it = m_courts.constFind(octets);
            if (it == m_courts.cend()) {
                if (m_courts.size() >= kCourtsMax)
                    m_courts.clear();
                it = m_courts.insert(octets, decoderUtf8(m_d + m_p - n, qsizetype(n)));
            }
            return poser(sortie, *it);
        }
        return poser(sortie, decoderUtf8(m_d + m_p - n, qsizetype(n)));
    }

    bool tableau(Valeur& sortie, quint64 n, int profondeur)
    {
        if (profondeur >= kProfondeurMax)
            return false;
        // Filled one element at a time: the count alone reserves nothing.
        Tableau t;
        for (quint64 i = 0; i < n; ++i) {
            if (!valeur(t.emplaceBack(), profondeur + 1))
                return false;
        }
        return poser(sortie, std::move(t));
    }

    bool dico(Valeur& sortie, quint64 n, int profondeur)
    {
        if (profondeur >= kProfondeurMax)
            return false;
        std::vector<Dico::Paire> paires;
        Valeur cle;
        for (quint64 i = 0; i < n; ++i) {
            if (!valeur(cle, profondeur + 1))
                return false;
            Dico::Paire& p = paires.emplace_back();
            if (!valeur(p.second, profondeur + 1))
                return false;
            if (const QString* s = cle.texte())
                p.first = *s;
            else if (const qint64* e = cle.entier())
                p.first = QString::number(*e);
            else
                return false;
        }
        return poser(sortie, Dico::depuis(std::move(paires)));
    }

    static constexpr quint64 kCourt = 24;
    static constexpr qsizetype kCourtsMax = 4096;

    const uchar* m_d;
    qsizetype m_n;
    qsizetype m_p = 0;
    QHash<QByteArrayView, QString> m_courts;
};

} // namespace detail

std::optional<Valeur> lire(QByteArrayView octets)
{
    Valeur v;
    if (!detail::Lecteur(octets).valeur(v, 0))
        return std::nullopt;
    return v;
}

} // namespace MsgPack
