#pragma once

// The user defaults: options, language, folders the user added, chosen
// applications. Backed by QSettings with a JSON file format that keeps value types
// (Booleans, numbers, texts, lists of texts, dictionaries) across launches.
//
// All functions are thread-safe. They work on the store in force: the one
// installed in the registry (tests install a Store in their temporary folder, see
// tt::test::TempHome), else this machine's, in the user's configuration folder.

#include <QDateTime>
#include <QRecursiveMutex>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

class QSettings;

namespace tt::Defaults {

// One defaults file, opened on first use; pending changes are written when the
// store goes.
class Store {
public:
    explicit Store(QString path);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    const QString& path() const { return m_path; }
    QVariant value(const QString& key, const QVariant& fallback) const;
    bool contains(const QString& key) const;
    void setValue(const QString& key, const QVariant& value);
    void remove(const QString& key);
    void sync();

private:
    QSettings& settings() const;

    mutable QRecursiveMutex m_mutex;
    mutable std::unique_ptr<QSettings> m_settings;
    QString m_path;
};

QVariant value(const QString& key, const QVariant& fallback = {});
bool contains(const QString& key);
void setValue(const QString& key, const QVariant& value);
void remove(const QString& key);
// Writes pending changes to disk now.
void sync();

// Typed reads: a missing key, or a value of another type, gives the fallback.
bool boolValue(const QString& key, bool fallback);
QString stringValue(const QString& key, const QString& fallback = {});
// A date (a QDateTime stored); none for anything else, a text included.
std::optional<QDateTime> dateValue(const QString& key);
// A list of texts; any other stored value gives an empty list.
QStringList stringList(const QString& key);

// The file of the store in force.
QString filePath();

} // namespace tt::Defaults
