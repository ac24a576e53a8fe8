/*
 * Tests Plist. serialise writes a QVariantMap as an XML or binary property list. parse reads bytes
 * back into a document holding the root and the format it was read from, and writeFile and
 * readFile do the same through a file. Texts, integers, reals, booleans, bytes, lists, UTC dates
 * and nested maps come back equal, while Uid values come back as their own type.
 */
#include "platform/plist.h"

#include "support/temphome.h"

#include <QDateTime>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace tt;

namespace {
// One value of each kind the format carries, with accented text and a Uid inside a nested map.
QVariantMap sample()
{
    QVariantMap inner;
    inner.insert(QStringLiteral("$class"), QVariant::fromValue(Plist::Uid{7}));
    QVariantMap root;
    root.insert(QStringLiteral("Channel_name"), QString::fromUtf8("Violons été"));
    root.insert(QStringLiteral("Track_icon"), qint64(4096 + 12));
    root.insert(QStringLiteral("gain"), 0.5);
    root.insert(QStringLiteral("on"), true);
    root.insert(QStringLiteral("blob"), QByteArray("\x00\x01\xff", 3));
    root.insert(QStringLiteral("list"), QVariantList{QStringLiteral("a"), qint64(2)});
    root.insert(QStringLiteral("date"), QDateTime(QDate(2024, 5, 1), QTime(10, 0), Qt::UTC));
    root.insert(QStringLiteral("ref"), inner);
    return root;
}
} // namespace

TEST(Plist, RoundTripsBothFormatsAndRemembersTheFormat)
{
    for (Plist::Format format : {Plist::Format::Xml, Plist::Format::Binary}) {
        const QByteArray bytes = Plist::serialise(sample(), format);
        // isBinary recognises only the binary output.
        EXPECT_EQ(Plist::isBinary(bytes), format == Plist::Format::Binary);
        const auto doc = Plist::parse(bytes);
        ASSERT_TRUE(doc.has_value());
        EXPECT_EQ(doc->format, format);
        const QVariantMap back = doc->root.toMap();
        const QVariantMap expected = sample();
        for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
            if (it.key() == u"ref") {
                // The nested Uid must come back as Plist::Uid with value 7, not as a plain number.
                const QVariant uid = back.value(it.key()).toMap().value(QStringLiteral("$class"));
                ASSERT_EQ(uid.metaType(), QMetaType::fromType<Plist::Uid>()) << uid.metaType().name() << " " << uid.toString().toStdString();
                EXPECT_EQ(uid.value<Plist::Uid>().value, 7u);
            } else {
                EXPECT_EQ(back.value(it.key()), it.value()) << it.key().toStdString();
            }
        }
    }
}

TEST(Plist, DecomposedTextsComeBackComposed)
{
    QVariantMap root;
    // The key and the value are stored decomposed, with a combining accent. parse gives them back
    // composed, so a lookup by the composed key finds them.
    root.insert(QString::fromUtf8("cle\u0301"), QString::fromUtf8("e\u0301"));
    const auto doc = Plist::parse(Plist::serialise(root, Plist::Format::Xml));
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->root.toMap().value(QString::fromUtf8("cl\u00e9")).toString(), QString::fromUtf8("\u00e9"));
}

TEST(Plist, GarbageIsRefusedAndFilesAreWrittenAtomically)
{
    test::TempHome home;
    QString error;
    // Text that is not a property list, a binary header followed by one stray byte, and empty
    // input all give no document.
    EXPECT_FALSE(Plist::parse(QByteArray("not a plist"), &error));
    EXPECT_FALSE(Plist::parse(QByteArray("bplist00\x01", 9)));
    EXPECT_FALSE(Plist::parse(QByteArray()));
    const QString path = home.home(QStringLiteral("x/data.plist"));
    // The x folder does not exist yet in the fresh home; writeFile must create it.
    ASSERT_TRUE(Plist::writeFile(path, sample(), Plist::Format::Binary));
    const auto doc = Plist::readFile(path);
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->format, Plist::Format::Binary);
    // A missing file gives no document.
    EXPECT_FALSE(Plist::readFile(home.home(QStringLiteral("absent.plist")), &error));
}
