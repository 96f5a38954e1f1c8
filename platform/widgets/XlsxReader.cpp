/*
 * Reads one named sheet of an .xlsx, which is a zip of XML parts, into rows of cells. The path
 * starts at the workbook part, where the sheet's name gives a relation id, goes through the
 * relations part, where that id gives the sheet's own part, then loads the shared texts and at
 * last walks the sheet. Arquivo unpacks a part whole into memory under the limits, and Xml walks
 * it forward once. Refusals go through recusar, which throws, so rows are returned only after the
 * whole sheet has been read.
 */
#include "XlsxReader.h"

#include "Exception.h"

#include <QFile>
#include <QHash>
#include <QXmlStreamReader>

#include <zip.h>

#include <memory>

namespace {

// Both texts go into a single arg call, so a file name that itself holds "%2" is not filled in a
// second time. Being noreturn, it lets callers carry on after a failed test without a return of
// their own.
[[noreturn]] void recusar(const QString& fileName, const QString& motivo)
{
    throw EInOutError(QStringLiteral("Não foi possível ler a planilha \"%1\".\n%2").arg(fileName, motivo));
}

const QString SInvalido = QStringLiteral("O arquivo não é uma planilha do Excel (.xlsx) válida.");
const QString SGrande = QStringLiteral("O arquivo excede o tamanho permitido para importação.");

struct ZipFechar {
    // zip_discard closes without writing anything back, which suits an archive opened read-only.
    void operator()(zip_t* z) const { zip_discard(z); }
};
struct ZipArquivoFechar {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};

// The archive's entries read within the limits: the size a header claims is not trusted, reading
// stops one byte past what an entry may hold.
class Arquivo {
public:
    Arquivo(const QString& fileName, const XlsxLimits& limits) : m_fileName(fileName), m_limits(limits)
    {
        int erro = 0;
        m_zip.reset(zip_open(QFile::encodeName(fileName).constData(), ZIP_RDONLY, &erro));
        if (!m_zip) {
            // Failures to open or read the file get their own message; the remaining codes, such
            // as that of a file that is no zip, mean an invalid workbook.
            if (erro == ZIP_ER_OPEN || erro == ZIP_ER_NOENT || erro == ZIP_ER_READ)
                recusar(fileName, QStringLiteral("O arquivo não pôde ser aberto."));
            recusar(fileName, SInvalido);
        }
        const zip_int64_t n = zip_get_num_entries(m_zip.get(), 0);
        if (n < 0 || n > m_limits.maxEntries)
            recusar(fileName, SGrande);
    }

    bool existe(const QString& nome) const { return zip_name_locate(m_zip.get(), nome.toUtf8().constData(), 0) >= 0; }

    QByteArray ler(const QString& nome)
    {
        const zip_int64_t i = zip_name_locate(m_zip.get(), nome.toUtf8().constData(), 0);
        if (i < 0)
            recusar(m_fileName, SInvalido);
        std::unique_ptr<zip_file_t, ZipArquivoFechar> f(zip_fopen_index(m_zip.get(), zip_uint64_t(i), 0));
        if (!f)
            recusar(m_fileName, SInvalido);
        QByteArray dados;
        char bloco[64 * 1024];
        for (;;) {
            const zip_int64_t lido = zip_fread(f.get(), bloco, sizeof bloco);
            if (lido < 0)
                recusar(m_fileName, SInvalido);
            if (lido == 0)
                break;
            dados.append(bloco, qsizetype(lido));
            m_total += lido;
            // Tested after each block of at most 64 KiB and on the bytes really unpacked, so a
            // small entry that swells is refused early instead of filling memory. m_total runs on
            // over successive calls: with the defaults, 64 MiB for one part and 256 MiB for all
            // parts read.
            if (dados.size() > m_limits.maxEntryBytes || m_total > m_limits.maxTotalBytes)
                recusar(m_fileName, SGrande);
        }
        return dados;
    }

private:
    QString m_fileName;
    XlsxLimits m_limits;
    std::unique_ptr<zip_t, ZipFechar> m_zip;
    std::int64_t m_total = 0;
};

// An XML part: a document type declaration is refused, so that no entity is ever declared.
class Xml {
public:
    Xml(const QByteArray& dados, const QString& fileName) : m_r(dados), m_fileName(fileName) {}

    // The next start element (false at the end), failing on a malformed part or a DTD.
    bool proximo()
    {
        // Walks in document order at whatever depth, so a caller sees a row and then its cells as
        // one flat sequence. atEnd is also true after an error, hence the hasError test below: a
        // truncated part is refused, not taken as finished.
        while (!m_r.atEnd()) {
            const auto t = m_r.readNext();
            if (t == QXmlStreamReader::DTD || t == QXmlStreamReader::EntityReference)
                recusar(m_fileName, SInvalido);
            if (t == QXmlStreamReader::StartElement)
                return true;
        }
        if (m_r.hasError())
            recusar(m_fileName, SInvalido);
        return false;
    }
    // The text of the current element and its descendants (the runs of a rich text).
    QString texto()
    {
        QString s;
        // Counts the open elements, the current one included, and stops at its end tag, so proximo
        // or filho can go on right after it. Two runs holding "AB" and "C" inside one si give
        // "ABC".
        int nivel = 1;
        while (nivel > 0 && !m_r.atEnd()) {
            const auto t = m_r.readNext();
            if (t == QXmlStreamReader::DTD || t == QXmlStreamReader::EntityReference)
                recusar(m_fileName, SInvalido);
            if (t == QXmlStreamReader::StartElement) {
                ++nivel;
                // Phonetic runs are a reading aid, not the text.
                if (m_r.name() == QLatin1String("rPh")) {
                    // The skip also consumes the end tag of rPh, which the EndElement branch then
                    // never sees, so the level is taken back here.
                    m_r.skipCurrentElement();
                    --nivel;
                }
            } else if (t == QXmlStreamReader::EndElement) {
                --nivel;
            } else if (t == QXmlStreamReader::Characters && nivel >= 1) {
                s += m_r.text();
            }
        }
        if (m_r.hasError())
            recusar(m_fileName, SInvalido);
        return s;
    }
    // The next child element of the current one (false at its end).
    bool filho()
    {
        // Each child returned must be consumed with texto or pular before the next call; otherwise
        // the reader would step down into that child instead of on to its sibling.
        const bool r = m_r.readNextStartElement();
        if (m_r.hasError())
            recusar(m_fileName, SInvalido);
        return r;
    }
    QStringView nome() const { return m_r.name(); }
    QString atributo(const char* nome) const { return m_r.attributes().value(QLatin1String(nome)).toString(); }
    // An attribute of a prefixed namespace (r:id), whatever prefix the file gives it.
    QString atributoLocal(const char* nome) const
    {
        for (const QXmlStreamAttribute& a : m_r.attributes())
            if (a.name() == QLatin1String(nome))
                return a.value().toString();
        return QString();
    }
    void pular() { m_r.skipCurrentElement(); }

private:
    QXmlStreamReader m_r;
    QString m_fileName;
};

// "C12" to the column index from 0 and the row from 1; false when it is no reference.
bool referencia(const QString& ref, int& coluna, int& linha)
{
    int i = 0;
    long long c = 0;
    while (i < ref.size() && ref[i].isLetter() && ref[i].unicode() < 128) {
        // Base 26 with digits 1 to 26 and no zero: "AB" is 1 * 26 + 2 = 28, stored below as column
        // 27.
        c = c * 26 + (ref[i].toUpper().unicode() - 'A' + 1);
        // 16384 is column XFD, the last one of the format. Leaving here also keeps c from
        // overflowing on a long run of letters.
        if (c > 16384)
            return false;
        ++i;
    }
    bool ok = false;
    const int l = ref.mid(i).toInt(&ok);
    // Refuses a reference without letters ("12"), without a number ("C") or with row 0 ("C0");
    // coluna and linha are then left untouched.
    if (i == 0 || !ok || l < 1)
        return false;
    coluna = int(c - 1);
    linha = l;
    return true;
}

// The part a workbook relation points at, as a name in the archive.
QString alvo(const QString& destino)
{
    // A leading slash counts from the archive's root, and entry names carry no such slash:
    // "/xl/worksheets/sheet1.xml" becomes "xl/worksheets/sheet1.xml".
    if (destino.startsWith(QLatin1Char('/')))
        return destino.mid(1);
    QString d = destino;
    QString base = QStringLiteral("xl");
    // Other targets are relative to xl, the workbook's folder, so "worksheets/sheet1.xml" gets
    // "xl/" in front, while "../a.xml" leaves that folder and becomes "a.xml".
    while (d.startsWith(QLatin1String("../"))) {
        d = d.mid(3);
        base.clear();
    }
    return base.isEmpty() ? d : base + QLatin1Char('/') + d;
}

} // namespace

std::vector<XlsxRow> XlsxReadSheet(const QString& fileName, const QString& sheetName, const XlsxLimits& limits)
{
    Arquivo arquivo(fileName, limits);
    if (!arquivo.existe(QStringLiteral("xl/workbook.xml")))
        recusar(fileName, SInvalido);

    QString relacao;
    {
        Xml x(arquivo.ler(QStringLiteral("xl/workbook.xml")), fileName);
        // The name must match exactly, case included. The loop runs to the end of the part even
        // after a match, so a part malformed further on is still refused.
        while (x.proximo())
            if (x.nome() == QLatin1String("sheet") && x.atributo("name") == sheetName)
                relacao = x.atributoLocal("id");
    }
    if (relacao.isEmpty())
        recusar(fileName, QStringLiteral("A planilha \"%1\" não foi encontrada no arquivo.").arg(sheetName));
    QString parte;
    {
        Xml x(arquivo.ler(QStringLiteral("xl/_rels/workbook.xml.rels")), fileName);
        while (x.proximo())
            if (x.nome() == QLatin1String("Relationship") && x.atributo("Id") == relacao)
                parte = alvo(x.atributo("Target"));
    }
    if (parte.isEmpty() || !arquivo.existe(parte))
        recusar(fileName, SInvalido);

    QStringList compartilhados;
    // The shared texts are optional: without the part the list stays empty, and a cell that points
    // into it is refused further down.
    if (arquivo.existe(QStringLiteral("xl/sharedStrings.xml"))) {
        Xml x(arquivo.ler(QStringLiteral("xl/sharedStrings.xml")), fileName);
        // Cells name a shared text by its position among the si elements, so an empty one must be
        // added too, or all later indexes would shift.
        while (x.proximo())
            if (x.nome() == QLatin1String("si"))
                compartilhados << x.texto();
    }

    std::vector<XlsxRow> linhas;
    Xml x(arquivo.ler(parte), fileName);
    int linhaAtual = 0;
    while (x.proximo()) {
        if (x.nome() == QLatin1String("row")) {
            bool ok = false;
            const int r = x.atributo("r").toInt(&ok);
            // The row number may be left out, and then follows the previous one: after row 3 comes
            // 4, and the first row is 1.
            linhaAtual = ok ? r : linhaAtual + 1;
            if (linhaAtual < 1 || linhaAtual > limits.maxRows)
                recusar(fileName, QStringLiteral("A planilha excede o limite de %1 linhas.").arg(limits.maxRows));
            continue;
        }
        if (x.nome() != QLatin1String("c"))
            continue;
        int coluna = 0;
        int linha = 0;
        const QString ref = x.atributo("r");
        if (ref.isEmpty()) {
            linha = std::max(1, linhaAtual);
            coluna = linhas.size() >= std::size_t(linha) ? int(linhas[std::size_t(linha - 1)].size()) : 0;
        } else if (!referencia(ref, coluna, linha)) {
            recusar(fileName, SInvalido);
        }
        // A cell's own reference decides its row, whatever the row element said, so the limit is
        // tested again, before the resize below could allocate for a huge row number.
        if (linha > limits.maxRows)
            recusar(fileName, QStringLiteral("A planilha excede o limite de %1 linhas.").arg(limits.maxRows));
        if (coluna >= limits.maxColumns)
            recusar(fileName, SGrande);
        const QString tipo = x.atributo("t");
        XlsxCell cel;
        // The cell's value element (v, or is for an inline text); a formula (f) is passed over.
        QString valor;
        bool temValor = false;
        while (x.filho()) {
            if (x.nome() == QLatin1String("v") || x.nome() == QLatin1String("is")) {
                valor = x.texto();
                temValor = true;
            } else {
                x.pular();
            }
        }
        // A cell without a value, such as one that is only formatted, is not stored, so it
        // lengthens neither its row nor the sheet.
        if (!temValor)
            continue;
        if (tipo == QLatin1String("s")) {
            bool ok = false;
            const int i = valor.toInt(&ok);
            // The index comes from the file and must lie inside the list before it is used.
            if (!ok || i < 0 || i >= compartilhados.size())
                recusar(fileName, SInvalido);
            cel.value = compartilhados[i];
        } else if (tipo == QLatin1String("inlineStr") || tipo == QLatin1String("str")) {
            cel.value = valor;
        } else if (tipo == QLatin1String("e")) {
            cel.value = valor;
        } else {
            // Numbers and Booleans ("b" holds 0 or 1).
            cel.number = true;
            cel.value = valor.trimmed();
        }
        // Rows and cells grow on demand. With nothing stored yet, "C12" makes 12 rows, of which
        // the first 11 are empty, and gives the last one 3 cells, the first two left as default
        // empty ones. Cells may therefore come in any order.
        if (linhas.size() < std::size_t(linha))
            linhas.resize(std::size_t(linha));
        XlsxRow& destino = linhas[std::size_t(linha - 1)];
        if (destino.size() <= std::size_t(coluna))
            destino.resize(std::size_t(coluna) + 1);
        destino[std::size_t(coluna)] = std::move(cel);
    }
    return linhas;
}
