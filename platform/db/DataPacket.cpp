// The packet form of a client dataset: the field definitions and every record in memory.
#include "ClientDataSet.h"

#include "Exception.h"
#include "OsFile.h"

#include <QDataStream>
#include <QFile>
#include <QIODevice>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

// The length is given so that the array is exactly these six bytes. LoadFromBytes takes a packet
// for binary when it starts with them and parses anything else as XML, so a changed prefix would
// send binary packets to the XML reader.
const QByteArray BinaryMagic("KYCDS\x01", 6);
const QString SBadPacket = QStringLiteral("O conteúdo não é um pacote de dados válido");

// The numbers go into the packet as its type bytes, so the order is part of the format: a tag put
// in the middle would make existing packets read as other types. New ones belong at the end.
enum Tag : quint8 { tNull, tBool, tInt, tDouble, tCurrency, tDateTime, tString, tBytes };

// Writes a tag byte and then the payload in the width that readValue expects, so the two must
// change together. An unassigned value takes the default branch and comes back as Null. Money goes
// as its raw integer, which keeps it exact.
void writeValue(QDataStream& out, const Variant& v)
{
    switch (v.type()) {
    case Variant::Type::Bool: out << quint8(tBool) << *v.get<bool>(); break;
    case Variant::Type::Int: out << quint8(tInt) << qint64(*v.get<std::int64_t>()); break;
    case Variant::Type::Double: out << quint8(tDouble) << *v.get<double>(); break;
    case Variant::Type::Currency: out << quint8(tCurrency) << qint64(v.get<Currency>()->raw()); break;
    case Variant::Type::DateTime: out << quint8(tDateTime) << v.get<TDateTime>()->value(); break;
    case Variant::Type::String: out << quint8(tString) << *v.get<QString>(); break;
    case Variant::Type::Bytes: out << quint8(tBytes) << *v.get<QByteArray>(); break;
    default: out << quint8(tNull); break;
    }
}

// Does not look at the stream's status. Past the end of the data the tag reads as 0, which is
// tNull, so a cut packet gives Nulls here and is refused by the status check in LoadFromBytes; an
// unknown tag raises at once.
Variant readValue(QDataStream& in)
{
    quint8 tag = 0;
    in >> tag;
    switch (tag) {
    case tNull: return Variant::null();
    case tBool: {
        bool b;
        in >> b;
        return Variant(b);
    }
    case tInt: {
        qint64 i;
        in >> i;
        return Variant(static_cast<long long>(i));
    }
    case tDouble: {
        double d;
        in >> d;
        return Variant(d);
    }
    case tCurrency: {
        qint64 r;
        in >> r;
        return Variant(Currency::fromRaw(r));
    }
    case tDateTime: {
        double d;
        in >> d;
        return Variant(TDateTime(d));
    }
    case tString: {
        QString s;
        in >> s;
        return Variant(s);
    }
    case tBytes: {
        QByteArray b;
        in >> b;
        return Variant(b);
    }
    default: throw EDatabaseError(SBadPacket);
    }
}

// Text of a value in the XML form, exact for every type (money and doubles with a point).
QString xmlText(const Variant& v)
{
    switch (v.type()) {
    case Variant::Type::Bool: return *v.get<bool>() ? QStringLiteral("1") : QStringLiteral("0");
    case Variant::Type::Int: return QString::number(*v.get<std::int64_t>());
    // Seventeen significant digits are enough to bring back the same double: 0.1 is written as
    // 0.10000000000000001 and reads as the very value that was saved.
    case Variant::Type::Double: return QString::number(*v.get<double>(), 'g', 17);
    case Variant::Type::Currency: return v.get<Currency>()->toString();
    case Variant::Type::DateTime: return QString::number(v.get<TDateTime>()->value(), 'g', 17);
    case Variant::Type::Bytes: return QString::fromLatin1(v.get<QByteArray>()->toBase64());
    default: return v.toString();
    }
}

// The XML has no type per value, so the type declared for the field decides how the text is read.
// Text that is no number for a date, money, integer or float field raises; for a boolean, whatever
// is not "1" reads as false.
Variant fromXmlText(const QString& text, TFieldType type)
{
    if (isBlobType(type))
        return Variant(QByteArray::fromBase64(text.toLatin1()));
    if (isStringType(type))
        return Variant(text);
    if (isDateTimeType(type)) {
        bool ok = false;
        const double d = text.toDouble(&ok);
        if (!ok)
            throw EDatabaseError(SBadPacket);
        return Variant(TDateTime(d));
    }
    if (isDecimalType(type)) {
        auto c = Currency::parse(text);
        if (!c)
            throw EDatabaseError(SBadPacket);
        return Variant(*c);
    }
    if (isIntegerType(type)) {
        bool ok = false;
        const qlonglong i = text.toLongLong(&ok);
        if (!ok)
            throw EDatabaseError(SBadPacket);
        return Variant(i);
    }
    if (isFloatType(type)) {
        bool ok = false;
        const double d = text.toDouble(&ok);
        if (!ok)
            throw EDatabaseError(SBadPacket);
        return Variant(d);
    }
    if (type == ftBoolean)
        return Variant(text == QLatin1String("1"));
    return Variant(text);
}

// Works on the finished document: a reference put in before the writer ran would have its
// ampersand escaped again. For example é, code 233, becomes &#233; while markup and plain letters
// pass unchanged.
QString escapeAscii(const QString& s)
{
    QString out;
    for (QChar c : s) {
        if (c.unicode() < 128)
            out += c;
        else
            out += QStringLiteral("&#%1;").arg(c.unicode());
    }
    return out;
}

} // namespace

// Walks m_rows and not the view, so records hidden by a range or a master are saved too, in row
// order whatever the index. Values of an edit not yet posted are not in the rows and so not in the
// packet.
QByteArray ClientDataSet::SaveToBytes(TDataPacketFormat format) const
{
    if (!Active())
        throw EDatabaseError(QStringLiteral("Operação não permitida em um conjunto de dados fechado"));
    std::vector<int> fields;
    for (int i = 0; i < FieldCount(); ++i) {
        if (!FieldAt(i).Calculated())
            fields.push_back(i);
    }
    QByteArray packet;
    if (format == TDataPacketFormat::dfBinary) {
        QDataStream out(&packet, QIODevice::WriteOnly);
        // Fixes how strings and doubles are laid out, whatever Qt the program runs on.
        // LoadFromBytes sets the same version, and the two must stay equal.
        out.setVersion(QDataStream::Qt_6_4);
        out.writeRawData(BinaryMagic.constData(), int(BinaryMagic.size()));
        out << quint32(fields.size());
        for (int f : fields)
            out << FieldAt(f).FieldName() << qint32(FieldAt(f).DataType()) << qint32(FieldAt(f).Size())
                << FieldAt(f).Required();
        out << quint32(m_rows.size());
        // No field names or row marks are written between values: a value's place alone tells its
        // field, so each row must write one value for every entry of `fields`.
        for (const Row& row : m_rows) {
            for (int f : fields)
                writeValue(out, storedValue(row, f));
        }
        return packet;
    }
    // The XML forms: one element per record, one child per field, an absent child for Null.
    QString text;
    QXmlStreamWriter xml(&text);
    xml.writeStartDocument(QStringLiteral("1.0"));
    xml.writeStartElement(QStringLiteral("datapacket"));
    xml.writeStartElement(QStringLiteral("fields"));
    for (int f : fields) {
        xml.writeEmptyElement(QStringLiteral("field"));
        xml.writeAttribute(QStringLiteral("name"), FieldAt(f).FieldName());
        xml.writeAttribute(QStringLiteral("type"), QString::number(int(FieldAt(f).DataType())));
        xml.writeAttribute(QStringLiteral("size"), QString::number(FieldAt(f).Size()));
        xml.writeAttribute(QStringLiteral("required"),
                           FieldAt(f).Required() ? QStringLiteral("1") : QStringLiteral("0"));
    }
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("rows"));
    for (const Row& row : m_rows) {
        xml.writeStartElement(QStringLiteral("row"));
        for (std::size_t k = 0; k < fields.size(); ++k) {
            const Variant v = storedValue(row, fields[k]);
            if (v.isNullOrUnassigned())
                continue;
            xml.writeStartElement(QStringLiteral("v"));
            // The number is the place in the written field list, not the dataset's field index.
            // With fields 0, 1 and 2 where 1 is calculated, the list is {0, 2}, and field 2 is
            // written with f="1".
            xml.writeAttribute(QStringLiteral("f"), QString::number(k));
            xml.writeCharacters(xmlText(v));
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return format == TDataPacketFormat::dfXML ? escapeAscii(text).toLatin1() : text.toUtf8();
}

// Closing first is what leaves the dataset closed when anything below raises. The packet is
// gathered in locals, and m_fieldDefs is touched only once all of it has parsed.
void ClientDataSet::LoadFromBytes(const QByteArray& packet)
{
    Close();
    struct Def {
        QString name;
        TFieldType type;
        int size;
        bool required;
    };
    std::vector<Def> defs;
    std::vector<std::vector<Variant>> records;
    if (packet.startsWith(BinaryMagic)) {
        QDataStream in(packet);
        in.setVersion(QDataStream::Qt_6_4);
        in.skipRawData(int(BinaryMagic.size()));
        quint32 n = 0;
        in >> n;
        if (in.status() != QDataStream::Ok || n > 4096)
            throw EDatabaseError(SBadPacket);
        for (quint32 i = 0; i < n; ++i) {
            Def d;
            qint32 type = 0, size = 0;
            in >> d.name >> type >> size >> d.required;
            if (type < 0 || type > ftSingle)
                throw EDatabaseError(SBadPacket);
            d.type = TFieldType(type);
            d.size = size;
            defs.push_back(d);
        }
        quint32 rows = 0;
        in >> rows;
        // The status is tested per record, so a row count larger than the data ends the loop soon
        // after the data does. The stream keeps its first error, so the one check after the loop
        // catches a failure in any value.
        for (quint32 r = 0; r < rows && in.status() == QDataStream::Ok; ++r) {
            std::vector<Variant> rec;
            rec.reserve(defs.size());
            for (std::size_t f = 0; f < defs.size(); ++f)
                rec.push_back(readValue(in));
            records.push_back(std::move(rec));
        }
        if (in.status() != QDataStream::Ok)
            throw EDatabaseError(SBadPacket);
    } else {
        QXmlStreamReader xml(packet);
        std::vector<Variant>* current = nullptr;
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement())
                continue;
            if (xml.name() == QLatin1String("field")) {
                const auto a = xml.attributes();
                const int type = a.value(QLatin1String("type")).toInt();
                if (type < 0 || type > ftSingle)
                    throw EDatabaseError(SBadPacket);
                defs.push_back({a.value(QLatin1String("name")).toString(), TFieldType(type),
                                a.value(QLatin1String("size")).toInt(),
                                a.value(QLatin1String("required")) == QLatin1String("1")});
            } else if (xml.name() == QLatin1String("row")) {
                // Each row starts as Nulls, one per field read so far, which stand for the
                // children left out. The field elements must therefore come before the rows, as
                // SaveToBytes writes them.
                records.emplace_back(defs.size(), Variant::null());
                current = &records.back();
            } else if (xml.name() == QLatin1String("v") && current) {
                const int f = xml.attributes().value(QLatin1String("f")).toInt();
                if (f < 0 || std::size_t(f) >= defs.size())
                    throw EDatabaseError(SBadPacket);
                (*current)[std::size_t(f)] = fromXmlText(xml.readElementText(), defs[std::size_t(f)].type);
            }
        }
        // Well-formed XML that holds no field element is refused too, not loaded as an empty
        // dataset.
        if (xml.hasError() || defs.empty())
            throw EDatabaseError(SBadPacket);
    }
    if (FieldCount() == 0) {
        m_fieldDefs.Clear();
        for (const Def& d : defs)
            m_fieldDefs.Add(d.name, d.type, d.size, d.required);
    } else {
        // Fields designed by the program keep their order: take each packet column by name.
        for (auto& rec : records) {
            // Fields the packet lacks stay Null, and packet columns without a field are dropped.
            // With fields A, B and a packet of B, C, the value of B moves from place 0 to place 1,
            // A is Null and C is lost.
            std::vector<Variant> mapped(std::size_t(FieldCount()), Variant::null());
            for (std::size_t d = 0; d < defs.size(); ++d) {
                if (Field* f = FindField(defs[d].name))
                    mapped[std::size_t(f->index())] = rec[d];
            }
            rec = std::move(mapped);
        }
    }
    CreateDataSetFrom(std::move(records));
}

void ClientDataSet::SaveToFile(const QString& fileName, TDataPacketFormat format) const
{
    const QByteArray packet = SaveToBytes(format);
    OsSaveFile file(fileName);
    // A short write counts as a failure and stops the chain before the commit, so a partly written
    // packet is not moved into place.
    if (!file.open(QIODevice::WriteOnly) || file.write(packet) != packet.size() || !file.commit())
        throw Exception(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(fileName, file.errorString()));
}

// A file that cannot be opened raises before LoadFromBytes is reached, so the dataset stays open
// with its records; a file with bad contents leaves it closed.
void ClientDataSet::LoadFromFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Não foi possível abrir o arquivo %1: %2").arg(fileName, file.errorString()));
    LoadFromBytes(file.readAll());
}
