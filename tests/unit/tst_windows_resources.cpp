// The Windows resources as windres compiled them: the icon group MAINICON with its one 48 x 48
// 32-bit image (the application icon), the manifest, and the version block.
#include "TestSupport.h"

#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// One entry of the compiled file. Type and name hold an int or a string, as idAt found them, and
// find() compares them in that form.
struct Resource {
    QVariant type; // an int, or a name
    QVariant name;
    quint16 language = 0;
    QByteArray data;
};

quint16 u16(const QByteArray &data, qsizetype at)
{
    return test_support::littleEndian16(data, at);
}
quint32 u32(const QByteArray &data, qsizetype at)
{
    return test_support::littleEndian32(data, at);
}
// Rounds up to a multiple of four, as the padding in both formats requires: 5 becomes 8, and 8
// stays 8.
qsizetype aligned(qsizetype at)
{
    return (at + 3) & ~qsizetype(3);
}

// A type or name: 0xFFFF and a number, or a zero-ended UTF-16 string.
QVariant idAt(const QByteArray &data, qsizetype &at)
{
    // The position is moved past what was read, four bytes for a number or the text and its zero,
    // so the next field can be read from it directly.
    if (u16(data, at) == 0xFFFF) {
        const int id = u16(data, at + 2);
        at += 4;
        return id;
    }
    QString name;
    for (; u16(data, at) != 0; at += 2)
        name.append(QChar(u16(data, at)));
    at += 2;
    return name;
}

// The entries of a .res file (the first, empty one left out).
QList<Resource> readResources(const QByteArray &file)
{
    QList<Resource> resources;
    qsizetype at = 0;
    // Every entry starts with two 32-bit sizes; fewer than eight bytes left cannot hold another.
    while (at + 8 <= file.size()) {
        const quint32 dataSize = u32(file, at);
        const quint32 headerSize = u32(file, at + 4);
        qsizetype field = at + 8;
        Resource resource;
        resource.type = idAt(file, field);
        resource.name = idAt(file, field);
        field = aligned(field);
        // After the padding come a 32-bit data version and 16-bit memory flags, which puts the
        // language six bytes in.
        resource.language = u16(file, field + 6);
        // The data is found through the header's stated size, not through the fields read so far.
        resource.data = file.mid(at + headerSize, dataSize);
        if (dataSize > 0)
            resources.append(resource);
        // Data is padded too: a 32-byte header with 5 bytes of data ends at 37, and the next entry
        // starts at 40.
        at = aligned(at + headerSize + dataSize);
    }
    return resources;
}

// One node of a version block: its key, value and children.
struct VersionNode {
    QString key;
    QByteArray value;
    QList<VersionNode> children;
};
// Reads a node and, by calling itself, everything below it. Positions are counted from the start
// of the block, which the padding relies on, so children get the same data and a new position
// instead of a slice.
VersionNode readVersionNode(const QByteArray &data, qsizetype at)
{
    const quint16 length = u16(data, at);
    const quint16 valueLength = u16(data, at + 2);
    const bool text = u16(data, at + 4) == 1;
    VersionNode node;
    qsizetype field = at + 6;
    for (; u16(data, field) != 0; field += 2)
        node.key.append(QChar(u16(data, field)));
    // Steps over the key's closing zero, then the padding. For the root, VS_VERSION_INFO takes 30
    // bytes from 6 to 36, its zero ends at 38, and the value starts at 40.
    field = aligned(field + 2);
    const qsizetype valueBytes = text ? valueLength * 2 : valueLength;
    node.value = data.mid(field, valueBytes);
    field = aligned(field + valueBytes);
    while (field < at + length) {
        const quint16 childLength = u16(data, field);
        // A child of length 0 would not move the position on, and the loop would never end.
        if (childLength == 0)
            break;
        node.children.append(readVersionNode(data, field));
        field = aligned(field + childLength);
    }
    return node;
}

QString utf16Text(const QByteArray &value)
{
    QString text = QString::fromUtf16(
        reinterpret_cast<const char16_t *>(value.constData()), value.size() / 2);
    // The stored length can include the closing zero, which would make the comparison with a plain
    // string fail.
    while (text.endsWith(QChar(0)))
        text.chop(1);
    return text;
}

// The result points into the given list, so it holds only while that list lives unchanged; null
// means no such entry.
const Resource *find(const QList<Resource> &resources, int type, const QVariant &name)
{
    for (const Resource &resource : resources)
        if (resource.type == QVariant(type) && resource.name == name)
            return &resource;
    return nullptr;
}

} // namespace

class TestWindowsResources : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this once before the tests, and a failure here keeps them from running on an
    // empty list.
    void initTestCase()
    {
        QFile file(QStringLiteral(ZANDREL_WINDOWS_RESOURCES));
        QVERIFY2(file.open(QIODevice::ReadOnly), ZANDREL_WINDOWS_RESOURCES);
        resources_ = readResources(file.readAll());
        QVERIFY(!resources_.isEmpty());
    }

    void iconGroupHoldsOneImageOfTheApplicationIcon()
    {
        // The Windows type numbers for an icon image and an icon group. The group only describes
        // its images; each image is an entry of its own, found by its number.
        constexpr int kIcon = 3, kGroupIcon = 14;
        const Resource *group = find(resources_, kGroupIcon, u"MAINICON"_s);
        QVERIFY(group);
        const QByteArray &dir = group->data;
        QCOMPARE(u16(dir, 2), quint16(1)); // icons
        QCOMPARE(u16(dir, 4), quint16(1)); // one image
        QCOMPARE(quint8(dir.at(6)), quint8(48));
        QCOMPARE(quint8(dir.at(7)), quint8(48));
        QCOMPARE(u16(dir, 12), quint16(32)); // bits per pixel
        // 40 bytes of header, 48 x 48 x 4 = 9216 of colour, and a one-bit mask of 48 rows padded
        // to 8 bytes, 384: together 9640.
        QCOMPARE(u32(dir, 14), quint32(9640));
        // The group has a 6-byte header and 14 bytes for each image, the last two of them the
        // image's number: 6 + 12 = 18.
        const Resource *image = find(resources_, kIcon, int(u16(dir, 18)));
        QVERIFY(image);
        QCOMPARE(image->data.size(), 9640);

        QFile ico(QStringLiteral(ZANDREL_ARTWORK_DIR "/application-icon.ico"));
        QVERIFY(ico.open(QIODevice::ReadOnly));
        // An .ico file puts a 6-byte header and one 16-byte entry before its single image, 22
        // bytes in all.
        QCOMPARE(image->data, ico.readAll().mid(22)); // the icon file's one image
    }

    void manifestAsksForCommonControlsSixAndNoElevation()
    {
        // Type 24 is a manifest, and number 1 is the one Windows reads for a program.
        const Resource *manifest = find(resources_, 24, 1);
        QVERIFY(manifest);
        const QByteArray &text = manifest->data;
        QVERIFY(text.contains(R"(name="Microsoft.Windows.Common-Controls" version="6.0.0.0")"));
        QVERIFY(text.contains(R"(requestedExecutionLevel level="asInvoker")"));
    }

    void versionBlockHasVersionOneAndOnlyTheTwoVersionStrings()
    {
        const Resource *version = find(resources_, 16, 1);
        QVERIFY(version);
        const VersionNode root = readVersionNode(version->data, 0);
        QCOMPARE(root.key, u"VS_VERSION_INFO"_s);
        // The fixed signature that opens the binary version data; a wrong value offset would show
        // here first.
        QCOMPARE(u32(root.value, 0), quint32(0xFEEF04BD));
        // The high half is the major number and the low half the minor one, so 0x00010000 is 1.0.
        QCOMPARE(u32(root.value, 8), quint32(0x00010000)); // file version 1.0
        QCOMPARE(u32(root.value, 12), quint32(0)); // .0.0
        QCOMPARE(u32(root.value, 16), quint32(0x00010000)); // product version 1.0
        QCOMPARE(u32(root.value, 20), quint32(0));

        QHash<QString, QString> strings;
        QStringList tables;
        QByteArray translation;
        for (const VersionNode &child : root.children) {
            if (child.key == u"StringFileInfo"_s) {
                for (const VersionNode &table : child.children) {
                    // Table names are kept in a list so that a second language's table would make
                    // the comparison fail.
                    tables.append(table.key);
                    for (const VersionNode &string : table.children)
                        strings.insert(string.key, utf16Text(string.value));
                }
            } else if (child.key == u"VarFileInfo"_s && !child.children.isEmpty()) {
                translation = child.children.first().value;
            }
        }
        QCOMPARE(tables, QStringList { u"040904E4"_s }); // US English, code page 1252
        // The whole hash is compared, so one string more fails as surely as one missing.
        QCOMPARE(strings,
            (QHash<QString, QString> {
                { u"FileVersion"_s, u"1.0.0.0"_s }, { u"ProductVersion"_s, u"1.0.0.0"_s } }));
        // Exactly one pair of language and code page. It must match the table's name above, where
        // 04E4 is 1252 in hexadecimal.
        QCOMPARE(translation.size(), 4);
        QCOMPARE(u16(translation, 0), quint16(0x0409));
        QCOMPARE(u16(translation, 2), quint16(1252));
    }

private:
    QList<Resource> resources_;
};

QTEST_APPLESS_MAIN(TestWindowsResources)
#include "tst_windows_resources.moc"
