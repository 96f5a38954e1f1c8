/*
 * Reads and writes JSON objects while keeping member order. For reading, Qt first validates the
 * whole text, then the kyjson helpers move one shared index across it to cut out each name and
 * value, and Qt decodes every piece. For writing, KyJsonObjeto appends finished name and value
 * pairs to one byte array, and Json puts the braces around it.
 */
#include "KyJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QLocale>
#include <QRegularExpression>

// Named: in a unity batch an unnamed namespace is shared with the other files of the batch.
namespace kyjson {

bool branco(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

void pularBrancos(const QByteArray& s, qsizetype& i)
{
    while (i < s.size() && branco(s[i]))
        ++i;
}

// From the opening quote to just past the closing one.
void pularTexto(const QByteArray& s, qsizetype& i)
{
    // A backslash also skips the character after it, so an escaped quote does not end the string.
    for (++i; i < s.size() && s[i] != '"'; ++i)
        if (s[i] == '\\')
            ++i;
    ++i;
}

// Past one value, nested objects and arrays included.
void pularValor(const QByteArray& s, qsizetype& i)
{
    // Expects i on the first character of a value, in text already known to be well formed.
    if (s[i] == '"') {
        pularTexto(s, i);
        return;
    }
    if (s[i] == '{' || s[i] == '[') {
        int nivel = 0;
        do {
            const char c = s[i];
            // Strings inside a container are skipped whole, so brackets in them do not count. For
            // [1,{"a":"}"}] nivel goes 1, 2, 1, 0 and the scan stops after the last bracket.
            if (c == '"') {
                pularTexto(s, i);
                continue;
            }
            if (c == '{' || c == '[')
                ++nivel;
            else if (c == '}' || c == ']')
                --nivel;
            ++i;
        } while (nivel > 0 && i < s.size());
        return;
    }
    // A number, true, false or null ends at a blank, a comma or the object's closing brace. No
    // test for ']' is needed, because arrays are passed over whole above.
    while (i < s.size() && !branco(s[i]) && s[i] != ',' && s[i] != '}')
        ++i;
}

// One value written alone, read by Qt's parser inside an array.
QJsonValue valorDe(const QByteArray& texto)
{
    // The brackets give the parser an array as its root, so a lone string or number can be read.
    return QJsonDocument::fromJson('[' + texto + ']').array().at(0);
}

} // namespace kyjson

bool KyJsonMembrosEmOrdem(const QByteArray& Json, QList<KyJsonMembro>& Membros)
{
    Membros.clear();
    // The whole text is checked first; the scan below then walks a well-formed object.
    QJsonParseError erro;
    const QJsonDocument documento = QJsonDocument::fromJson(Json, &erro);
    if (erro.error != QJsonParseError::NoError || !documento.isObject())
        return false;

    qsizetype i = 0;
    kyjson::pularBrancos(Json, i);
    ++i; // '{'
    for (;;) {
        kyjson::pularBrancos(Json, i);
        // Ends an empty object at once, and any other after its last member.
        if (i >= Json.size() || Json[i] == '}')
            break;
        const qsizetype inicioNome = i;
        kyjson::pularTexto(Json, i);
        KyJsonMembro membro;
        // The slice still has its quotes and escapes; parsing it yields the plain name.
        membro.Nome = kyjson::valorDe(Json.mid(inicioNome, i - inicioNome)).toString();
        kyjson::pularBrancos(Json, i);
        ++i; // ':'
        kyjson::pularBrancos(Json, i);
        const qsizetype inicioValor = i;
        kyjson::pularValor(Json, i);
        membro.Texto = Json.mid(inicioValor, i - inicioValor);
        membro.Valor = kyjson::valorDe(membro.Texto);
        Membros.append(membro);
        kyjson::pularBrancos(Json, i);
        if (i < Json.size() && Json[i] == ',')
            ++i;
    }
    return true;
}

QString KyJsonTexto(const KyJsonMembro& Membro)
{
    if (Membro.Valor.isString())
        return Membro.Valor.toString();
    if (!Membro.Valor.isDouble())
        return QString();
    // Tests the written form, not the value: 12345678901234567890 keeps its digits, which a double
    // could not hold, while 1.50 goes on to the conversion below and gives 1.5.
    static const QRegularExpression inteiro(QStringLiteral("^-?[0-9]+$"));
    const QString escrito = QString::fromLatin1(Membro.Texto);
    if (inteiro.match(escrito).hasMatch())
        return escrito;
    return QString::number(Membro.Valor.toDouble(), 'g', QLocale::FloatingPointShortest);
}

QByteArray KyJsonTextoEscrito(const QString& Texto)
{
    // Qt's writer escapes as the standard asks; the array's brackets are taken off.
    QByteArray s = QJsonDocument(QJsonArray{Texto}).toJson(QJsonDocument::Compact);
    // For the text a, s is ["a"] with 5 bytes, and the 3 bytes from position 1 are "a" with its
    // quotes.
    QByteArray r = s.mid(1, s.size() - 2);
    // r has its own copy of the bytes, so overwriting s leaves the result intact.
    s.fill('\0');
    return r;
}

void KyJsonObjeto::membro(const QString& Nome, const QByteArray& Valor)
{
    // The comma goes before every member but the first: Numero("a", 1) then Nulo("b") builds
    // "a":1,"b":null.
    if (!m_membros.isEmpty())
        m_membros += ',';
    // Only the name is escaped here; Valor must already be valid JSON text.
    m_membros += KyJsonTextoEscrito(Nome) + ':' + Valor;
}

KyJsonObjeto& KyJsonObjeto::Texto(const QString& Nome, const QString& Valor)
{
    QByteArray v = KyJsonTextoEscrito(Valor);
    membro(Nome, v);
    v.fill('\0');
    return *this;
}

KyJsonObjeto& KyJsonObjeto::Numero(const QString& Nome, qint64 Valor)
{
    membro(Nome, QByteArray::number(Valor));
    return *this;
}

KyJsonObjeto& KyJsonObjeto::Decimal(const QString& Nome, Currency Valor)
{
    QByteArray texto = Valor.toString().toLatin1();
    if (!texto.contains('.'))
        texto += ".0";
    membro(Nome, texto);
    return *this;
}

KyJsonObjeto& KyJsonObjeto::Logico(const QString& Nome, bool Valor)
{
    membro(Nome, Valor ? QByteArrayLiteral("true") : QByteArrayLiteral("false"));
    return *this;
}

KyJsonObjeto& KyJsonObjeto::Nulo(const QString& Nome)
{
    membro(Nome, QByteArrayLiteral("null"));
    return *this;
}

KyJsonObjeto& KyJsonObjeto::Objeto(const QString& Nome, const KyJsonObjeto& Valor)
{
    // Takes the nested object as finished text, so members added to Valor later do not appear
    // here.
    QByteArray v = Valor.Json();
    membro(Nome, v);
    v.fill('\0');
    return *this;
}

QByteArray KyJsonObjeto::Json() const
{
    return '{' + m_membros + '}';
}

void KyJsonObjeto::Limpar()
{
    // Must come before clear, which drops the bytes without overwriting them.
    m_membros.fill('\0');
    m_membros.clear();
}

KyJsonObjeto::~KyJsonObjeto()
{
    Limpar();
}
