#pragma once

// A small MessagePack decoder: the metadata chunks of NKS preset files hold
// MessagePack documents. It only reads.
//
// It follows the standard's type bytes and big-endian layouts, with these
// differences:
// - extension types are not supported: a fixext value (D4 to D8) is skipped and
//   reads as null, without checking that its bytes are there; ext 8/16/32 (C7 to
//   C9) fail the whole document, as does the unused byte C1;
// - every integer becomes one signed 64-bit integer: a uint 64 keeps its 64 bits,
//   so values of 2^63 and more come out negative;
// - map keys are texts: a text key as it is, an integer key as its decimal
//   digits (a minus sign when negative); a key of any other kind fails the read;
//   when a key occurs twice the later value wins;
// - invalid UTF-8 in a text is repaired: each maximal invalid subsequence becomes
//   one U+FFFD;
// - arrays and maps may nest at most kProfondeurMax levels deep; a deeper
//   document fails.
//
// A read that fails gives nothing, never a partial value. Every length and count
// is checked against the bytes that remain before anything is allocated, and a
// declared count never reserves room: a count of 2^32 - 1 over ten bytes fails as
// soon as the bytes run out.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <initializer_list>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

namespace MsgPack {

class Valeur;
namespace detail {
class Lecteur;
}

// An array, in order.
using Tableau = QList<Valeur>;

// A map from text to value: keys unique, kept sorted by code unit so that a
// lookup is a binary search and equal maps compare equal.
class Dico {
public:
    using Paire = std::pair<QString, Valeur>;

    Dico() = default;
    // The pairs in any order; of two equal keys the later wins.
    Dico(std::initializer_list<Paire> paires);
    static Dico depuis(std::vector<Paire> paires);

    // The value under a key, or nullptr.
    const Valeur* valeur(const QString& cle) const;
    // Sets a key's value, replacing any earlier one.
    void inserer(QString cle, Valeur valeur);

    inline qsizetype size() const;
    inline bool isEmpty() const;
    inline std::vector<Paire>::const_iterator begin() const;
    inline std::vector<Paire>::const_iterator end() const;

    friend inline bool operator==(const Dico& a, const Dico& b);

private:
    std::vector<Paire> m_paires; // sorted by key, keys unique
};

// MessagePack's nil, and what a skipped extension reads as.
struct Nul {
    friend bool operator==(Nul, Nul) { return true; }
};

// One decoded value: exactly one of null, integer, floating, boolean, text,
// data, array or map.
class Valeur {
public:
    using Contenu = std::variant<Nul, qint64, double, bool, QString, QByteArray, Tableau, Dico>;

    Valeur() = default;
    // A value of one of the kinds above; other types do not convert.
    template <typename T>
        requires(std::is_same_v<std::decay_t<T>, Nul> || std::is_same_v<std::decay_t<T>, qint64>
                 || std::is_same_v<std::decay_t<T>, double> || std::is_same_v<std::decay_t<T>, bool>
                 || std::is_same_v<std::decay_t<T>, QString> || std::is_same_v<std::decay_t<T>, QByteArray>
                 || std::is_same_v<std::decay_t<T>, Tableau> || std::is_same_v<std::decay_t<T>, Dico>)
    explicit Valeur(T&& v) : m_contenu(std::forward<T>(v))
    {
    }

    const Contenu& contenu() const { return m_contenu; }

    bool estNul() const { return std::holds_alternative<Nul>(m_contenu); }
    // Each gives the value when it is of that kind, nullptr otherwise.
    const qint64* entier() const { return std::get_if<qint64>(&m_contenu); }
    const double* flottant() const { return std::get_if<double>(&m_contenu); }
    const bool* booleen() const { return std::get_if<bool>(&m_contenu); }
    const QString* texte() const { return std::get_if<QString>(&m_contenu); }
    const QByteArray* donnees() const { return std::get_if<QByteArray>(&m_contenu); }
    const Tableau* tableau() const { return std::get_if<Tableau>(&m_contenu); }
    const Dico* dico() const { return std::get_if<Dico>(&m_contenu); }

    // The value under a key of a map; nullptr when this is no map or the key is absent.
    const Valeur* valeur(const QString& cle) const;

    friend bool operator==(const Valeur& a, const Valeur& b) { return a.m_contenu == b.m_contenu; }

private:
    friend class detail::Lecteur; // builds values in place
    Contenu m_contenu;
};

qsizetype Dico::size() const { return qsizetype(m_paires.size()); }
bool Dico::isEmpty() const { return m_paires.empty(); }
std::vector<Dico::Paire>::const_iterator Dico::begin() const { return m_paires.begin(); }
std::vector<Dico::Paire>::const_iterator Dico::end() const { return m_paires.end(); }
bool operator==(const Dico& a, const Dico& b) { return a.m_paires == b.m_paires; }

// How deep arrays and maps may nest: a document whose nesting goes deeper fails.
inline constexpr int kProfondeurMax = 256;

// Decodes the value that starts at the first byte. Bytes after it are ignored.
// Nothing when the bytes hold no valid document.
std::optional<Valeur> lire(QByteArrayView octets);

} // namespace MsgPack
