/*
 * Checks the search address from two sides: fixed texts against their exact encoded values, and
 * long texts or raw bytes against a decoder written for the test. The decoder refuses whatever the
 * encoder should not have written, so a round trip proves the form of the output as well as its
 * content. searchAddress takes text and cuts it to the length limit; EncodeSearchKeyword takes
 * bytes and is also tested alone, with bytes that need not be UTF-8.
 */
#include "content/SiteAddresses.h"
#include "content/SiteSearch.h"

#include <QRandomGenerator>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// An independent reading of the encoding, as the site's server reads a form value.
std::optional<QByteArray> decodeKeyword(const QByteArray &encoded)
{
    // The 62 letters and digits and ten punctuation characters that stand for themselves. "+" and
    // "%" are absent because they are handled before this set is asked.
    static const QByteArray kept
        = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789!$'()*-._@";
    QByteArray bytes;
    for (qsizetype i = 0; i < encoded.size(); ++i) {
        const char c = encoded[i];
        if (c == '+') {
            bytes += ' ';
        } else if (c == '%') {
            // Near the end mid() returns fewer than two bytes, so a cut escape such as "%4" is
            // refused by the size test.
            const QByteArray hex = encoded.mid(i + 1, 2);
            if (hex.size() != 2 || hex != hex.toUpper())
                return std::nullopt; // two digits, upper case, nothing else
            bool ok = false;
            bytes += char(hex.toInt(&ok, 16));
            if (!ok)
                return std::nullopt;
            // Skips the two digits; the loop's own step skips the percent sign.
            i += 2;
        } else if (kept.contains(c)) {
            bytes += c;
        } else {
            return std::nullopt; // a byte that should have been escaped
        }
    }
    return bytes;
}

} // namespace

class TestSiteSearch : public QObject {
    Q_OBJECT
private slots:

    void valuesAfterKw_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("value");
        QTest::newRow("empty") << QString() << QByteArray();
        QTest::newRow("a, space, b") << u"a b"_s << "a+b"_ba;
        QTest::newRow("two spaces, x, two spaces") << u"  x  "_s << "++x++"_ba;
        QTest::newRow("手机") << u"手机"_s << "%E6%89%8B%E6%9C%BA"_ba;
        QTest::newRow("é") << u"é"_s << "%C3%A9"_ba;
        // A plus sign in the text must become %2B, because a bare "+" already means a space.
        QTest::newRow("A+B 100%") << u"A+B 100%"_s << "A%2BB+100%25"_ba;
        QTest::newRow("it's (ok)!") << u"it's (ok)!"_s << "it's+(ok)!"_ba;
        QTest::newRow("the ten kept punctuation characters") << u"!$'()*-._@"_s << "!$'()*-._@"_ba;
        QTest::newRow("tab") << u"\t"_s << "%09"_ba;
        QTest::newRow("tilde") << u"~"_s << "%7E"_ba;
        QTest::newRow("; & = / ? #") << u";&=/?#"_s << "%3B%26%3D%2F%3F%23"_ba;
        QTest::newRow("DEL and a control byte") << u"\x7f\x01"_s << "%7F%01"_ba;
        // One code point outside the basic plane: one four-byte sequence.
        QTest::newRow("surrogate pair") << u"\U0001F600"_s << "%F0%9F%98%80"_ba;
        // Half a pair cannot be written in UTF-8: the replacement character's bytes, in place.
        QTest::newRow("lone high surrogate") << u"a"_s + QChar(0xD83D) + u"b"_s << "a%EF%BF%BDb"_ba;
        QTest::newRow("lone low surrogate") << QString(QChar(0xDE00)) << "%EF%BF%BD"_ba;
    }
    void valuesAfterKw()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, value);
        QCOMPARE(searchAddress(text), BaseUrl + site_pages::kSearch + QString::fromLatin1(value));
    }

    void longTextsAreCutAfterAWholeCharacter_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("letters") << QString(50'000, u'a');
        QTest::newRow("spaces and letters") << u"a b "_s.repeated(10'000);
        // Encoded cost differs by row: a letter takes one character, each of these nine (three
        // bytes, three characters a byte), an emoji twelve. The limit therefore falls at different
        // places inside a character.
        QTest::newRow("Chinese") << u"手机"_s.repeated(10'000);
        QTest::newRow("outside the basic plane") << u"\U0001F600"_s.repeated(10'000);
        QTest::newRow("mixed") << u"a手\U0001F600é%"_s.repeated(5'000);
        // Encoded in full this would be 90 million characters.
        QTest::newRow("ten megabytes") << QString(10'000'000, u'手');
    }
    void longTextsAreCutAfterAWholeCharacter()
    {
        QFETCH(QString, text);
        const QString address = searchAddress(text);
        QVERIFY(address.size() <= kMaxSearchAddressLength);
        const QString prefix = BaseUrl + site_pages::kSearch;
        QVERIFY(address.startsWith(prefix));
        // What went out is the text's start, whole characters only, and as much as fits: one
        // more character would not.
        const QByteArray keyword = address.mid(prefix.size()).toLatin1();
        // A keyword that does not decode becomes "?", which none of the texts starts with, so the
        // next check fails.
        const QString sent = QString::fromUtf8(decodeKeyword(keyword).value_or("?"_ba));
        QVERIFY(text.startsWith(sent));
        QVERIFY(!sent.isEmpty() && !sent.back().isHighSurrogate());
        // The next character is two units long when it starts a surrogate pair. Each row's text
        // must be longer than what fits, or this index would lie past its end.
        const qsizetype next = sent.size() + (text[sent.size()].isHighSurrogate() ? 2 : 1);
        QVERIFY(prefix.size() + EncodeSearchKeyword(text.left(next).toUtf8()).size()
            > kMaxSearchAddressLength);
    }

    void anyBytesRoundTrip()
    {
        // The fixed seed gives the same bytes on every run, so a failure can be repeated.
        QRandomGenerator random(20261218);
        for (int round = 0; round < 2000; ++round) {
            // The upper bound is exclusive: lengths run from 0 to 63, the empty array included.
            QByteArray bytes(random.bounded(0, 64), Qt::Uninitialized);
            for (char &b : bytes)
                b = char(random.bounded(256));
            const QByteArray encoded = EncodeSearchKeyword(bytes);
            const auto decoded = decodeKeyword(encoded);
            QVERIFY2(decoded.has_value(), encoded.constData());
            QCOMPARE(*decoded, bytes);
            // The worst case is every byte escaped, three characters for one.
            QVERIFY(encoded.size() <= 3 * bytes.size());
        }
    }

    void everyByteValue()
    {
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all += char(b);
        const QByteArray encoded = EncodeSearchKeyword(all);
        QCOMPARE(decodeKeyword(encoded).value_or(QByteArray()), all);
        // 62 letters and digits and 10 punctuation characters stay, the space becomes "+", and
        // the other 183 bytes take three characters each.
        QCOMPARE(encoded.size(), 72 + 1 + 183 * 3);
    }
};

QTEST_GUILESS_MAIN(TestSiteSearch)
#include "tst_site_search.moc"
