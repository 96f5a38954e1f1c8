/*
 * Builds the SQL condition that selects RMDs and prints the selected ones as fixed-width text.
 * ImprimirRmd loads the RMDs, their items and their cancelled numbers into memory before it opens
 * the job, then walks RMD by RMD and section by section. The Impressao object holds the print
 * state shared by these steps: page number, current RMD, current section and next free line. Its
 * header reads that state, so the caller sets it before calling cabecalho, and a page break in the
 * middle of a section repeats the header from the same state.
 */
#include "ImpressaoRmd.h"

#include "Exception.h"
#include "ItemRmd.h"
#include "KyMessages.h"
#include "KyNumberFormats.h"
#include "KyQuery.h"
#include "SqlConnection.h"
#include "TextPrint.h"

#include <QHash>
#include <QList>
#include <QRegularExpression>

#include <vector>

namespace {

const QString kValorInvalidoRel = QStringLiteral("Valor inválido no campo '%s'");
// Last line the body may use; linha starts a new page once the next free line lies beyond it.
constexpr int kUltimaLinha = 62;
constexpr int kLargura = 80;

// Accepts digits alone, at most Digitos of them, and zero-fills on the left: "12" with 5 digits
// gives "00012". Blank text fails the pattern and raises the error too, so callers test for an
// empty field first.
QString Codigo(const QString& Texto, int Digitos, const char* Rotulo)
{
    const QString t = Texto.trimmed();
    static const QRegularExpression digitos(QStringLiteral("^[0-9]+$"));
    if (t.size() > Digitos || !digitos.match(t).hasMatch())
        RaiseErrorFmt(kValorInvalidoRel, {QString::fromUtf8(Rotulo)});
    return t.rightJustified(Digitos, QLatin1Char('0'));
}

// Pads on the right and also cuts longer text to n characters, which keeps the columns after it in
// place.
QString Preencher(const QString& t, int n)
{
    return t.leftJustified(n, QLatin1Char(' '), true);
}

QString Data(const QDate& d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

struct Rmd {
    int Id;
    QString Empresa, Agencia, Modelo, Serie, Numero, Tipo;
    QDate Venda;
};

// One RMDItem row with its cancelled numbers. The numbers stay as text so that they print with the
// leading zeros they are stored with.
struct Item {
    int Tipo; // 1 to 3
    QString Modelo, Serie, Inicial, Final;
    Currency Valor, Percentual, Aliquota;
    QStringList Canceladas;
};

// A printable section. The table below is indexed with the section number minus one, so its
// entries must stay in number order without gaps.
struct Secao {
    int numero;
    const char* titulo;
};
const Secao kSecoes[] = {{1, "M U N I C I P A L   -   I S E N T O"},
                         {2, "E S T A D U A L"},
                         {3, "F E D E R A L"},
                         {4, "E S T A D U A L / F E D E R A L"}};

// Sections 1 to 3 take the line type of the same number, while section 4 takes state and federal
// together. A state item thus belongs to section 2 as well as section 4.
bool DaSecao(int Secao, int Tipo)
{
    return Secao == 4 ? (Tipo == 2 || Tipo == 3) : Tipo == Secao;
}

// Running sums of the printed lines. They add the amounts as already rounded per item, so a total
// equals the sum of the figures shown above it.
struct Somas {
    qint64 Quantidade = 0;
    Currency Valor, Base, ICMS;
};

// Writes header, item lines and totals at absolute line positions. It keeps references to the job
// and the options, which must outlive it. Before the first cabecalho the caller sets rmd, pagina
// and secao, because rmd starts as null and the header dereferences it.
class Impressao {
public:
    Impressao(TextJob& job, const TRelRmd& opcoes) : m_job(job), m_opcoes(opcoes) {}

    int pagina = 0;
    QString numeros;
    const Rmd* rmd = nullptr;
    int secao = 1;

    // Restarts the line count at 1 but does not begin a page itself: the caller calls newPage
    // first, except on the first page of the job.
    void cabecalho()
    {
        TextJobStyle negrito;
        negrito.bold = true;
        TextJobStyle c12{false, false, false, true, 12};
        TextJobStyle c17{false, false, false, true, 17};
        m_linha = 1;
        texto(QString(kLargura, QLatin1Char('=')));
        texto(Preencher(QStringLiteral("RMD - Resumo do Movimento Diário"), 67) + QStringLiteral("     Pág: ")
                  + QString::number(pagina).rightJustified(3, QLatin1Char('0')),
              negrito);
        texto(QString(kLargura, QLatin1Char('-')));
        texto(QStringLiteral("Empresa: ") + rmd->Empresa, c12);
        // A consolidated listing spans several RMDs, so its header shows the typed numbers, the
        // period and the ticket kinds instead of the agency, model, series and date of a single
        // RMD.
        if (m_opcoes.Consolidado) {
            texto(QStringLiteral("Número(s).: ") + numeros, c12);
            texto(
                QStringLiteral("Data......: ") + Data(m_opcoes.DataInicial) + QStringLiteral(" à ")
                    + Data(m_opcoes.DataFinal) + QStringLiteral("   Tipo: ")
                    + (m_opcoes.TipoPassagem.isEmpty() ? QStringLiteral("Normal, Requisitada") : m_opcoes.TipoPassagem),
                c12);
        } else {
            texto(QStringLiteral("Agência: ") + rmd->Agencia, c12);
            texto(QStringLiteral("Modelo.: ") + Preencher(rmd->Modelo, 10) + QStringLiteral("   Série: ")
                      + Preencher(rmd->Serie, 5) + QStringLiteral("   Número: ") + Preencher(rmd->Numero, 10)
                      + QStringLiteral("   Data: ") + Data(rmd->Venda) + QStringLiteral("   Tipo: ") + rmd->Tipo,
                  c12);
        }
        const QString titulo = QString::fromUtf8(kSecoes[secao - 1].titulo);
        // Centres the title by its length in characters: "F E D E R A L" has 13, so (80 - 13) / 2
        // puts 33 blanks before it.
        texto(QString((kLargura - titulo.size()) / 2, QLatin1Char(' ')) + titulo, negrito);
        texto(QString(kLargura, QLatin1Char('-')));
        texto(QStringLiteral("Modelo      Série     Inicial       Final  Quantidade  Valor contábil    Base cálculo"
                             "  Alíquota      Valor ICMS  Canceladas"),
              c17);
        texto(QString(kLargura, QLatin1Char('-')));
    }

    // A line of the body: past the page's last line a new page under the header comes first.
    void linha(const QString& t, bool condensado = true)
    {
        if (m_linha > kUltimaLinha) {
            m_job.newPage();
            ++pagina;
            cabecalho();
        }
        texto(t, condensado ? TextJobStyle{false, false, false, true, 17} : TextJobStyle{});
    }

    // Prints one item and adds it to s. The quantity is the size of the range less its cancelled
    // numbers: 0000000001 to 0000000010 with two cancelled gives 10 - 1 + 1 - 2 = 8.
    void item(const Item& i, Somas& s)
    {
        // Section 1 is the exempt one, so base, rate and ICMS are printed and summed as zero
        // there.
        const bool isento = secao == 1;
        const Currency base = isento ? Currency() : BaseIcmsRmd(i.Valor, i.Percentual);
        const Currency aliquota = isento ? Currency() : i.Aliquota;
        // BaseIcmsRmd is simply a percentage rounded to cents, so it serves for the tax as well: a
        // value of 100.00 at 80% gives a base of 80.00, and a rate of 12% on that gives 9.60.
        const Currency icms = isento ? Currency() : BaseIcmsRmd(base, aliquota);
        const qint64 qtd = i.Final.toLongLong() - i.Inicial.toLongLong() + 1 - i.Canceladas.size();
        const QString sep = QStringLiteral("  ");
        linha(Preencher(i.Modelo, 10) + sep + Preencher(i.Serie, 5) + sep + i.Inicial + sep + i.Final + sep
              + IntToStrWidth(qtd, 10) + sep + FormatValue2(i.Valor.toDouble(), 14) + sep
              + FormatValue2(base.toDouble(), 14) + sep + FormatPercent2(aliquota.toDouble(), 8) + sep
              + FormatValue2(icms.toDouble(), 14) + sep + i.Canceladas.value(0));
        // The first cancelled number shares the item's line, where value(0) gives empty text if
        // there is none. The others get a line each, and the 113 blanks are the summed width of
        // the columns and separators before that column. These lines may also break the page.
        for (int c = 1; c < i.Canceladas.size(); ++c)
            linha(QString(113, QLatin1Char(' ')) + i.Canceladas[c]);
        s.Quantidade += qtd;
        s.Valor += i.Valor;
        s.Base += base;
        s.ICMS += icms;
    }

    void total(const Somas& s)
    {
        const QString sep = QStringLiteral("  ");
        linha(QString(kLargura, QLatin1Char('-')), false);
        // The label is filled with dots to 41 characters and followed by ": ", 43 in all, which is
        // where the quantity column starts. The 10 blanks further on stand in for the rate column
        // and its separator, as a sum of rates has no meaning.
        linha(Preencher(QStringLiteral("Total"), 41).replace(QLatin1Char(' '), QLatin1Char('.')) + QStringLiteral(": ")
              + IntToStrWidth(s.Quantidade, 10) + sep + FormatValue2(s.Valor.toDouble(), 14) + sep
              + FormatValue2(s.Base.toDouble(), 14) + sep + QString(10, QLatin1Char(' '))
              + FormatValue2(s.ICMS.toDouble(), 14));
        linha(QString(kLargura, QLatin1Char('=')), false);
    }

private:
    // Every printed line passes through here, so m_linha stays in step with the job.
    void texto(const QString& t, const TextJobStyle& estilo = {}) { m_job.print(m_linha++, 1, t, estilo); }

    TextJob& m_job;
    const TRelRmd& m_opcoes;
    int m_linha = 1;
};

} // namespace

// An Id settles the selection alone and returns before the other fields are looked at or checked.
// Otherwise each field that is filled adds one term joined by AND. The query that uses the text
// must join the tables under the aliases Empresa, Agencia and UF.
QString CondicaoRmd(SqlConnection& Conexao, const TRelRmd& Opcoes)
{
    if (Opcoes.Id != 0)
        return QStringLiteral("RMD.Id = ") + QString::number(Opcoes.Id);
    QStringList c;
    if (!Opcoes.Empresa.trimmed().isEmpty())
        c << QStringLiteral("Empresa.Codigo = ") + Conexao.QuotedString(Codigo(Opcoes.Empresa, 5, "Empresa"));
    if (!Opcoes.Agencia.trimmed().isEmpty())
        c << QStringLiteral("Agencia.Codigo = ") + Conexao.QuotedString(Codigo(Opcoes.Agencia, 4, "Agência"));
    if (!Opcoes.UF.trimmed().isEmpty()) {
        // The state is put into upper case before the check, so "sp" is accepted and compared as
        // "SP".
        const QString uf = Opcoes.UF.trimmed().toUpper();
        static const QRegularExpression sigla(QStringLiteral("^[A-Z]{2}$"));
        if (!sigla.match(uf).hasMatch())
            RaiseErrorFmt(kValorInvalidoRel, {QStringLiteral("UF")});
        c << QStringLiteral("UF.Sigla = ") + Conexao.QuotedString(uf);
    }
    if (!Opcoes.TipoPassagem.isEmpty()) {
        // Compared exactly as given: different case or surrounding blanks raise the error.
        if (Opcoes.TipoPassagem != QLatin1String("Normal") && Opcoes.TipoPassagem != QLatin1String("Requisitada"))
            RaiseErrorFmt(kValorInvalidoRel, {QStringLiteral("Tipo de passagem")});
        c << QStringLiteral("RMD.TipoPassagem = ") + Conexao.QuotedString(Opcoes.TipoPassagem);
    }
    // The two dates work independently: one alone leaves the other side of the period open, and
    // each includes its own day.
    if (Opcoes.DataInicial.isValid())
        c << QStringLiteral("RMD.DataVenda >= ")
                 + Conexao.QuotedString(Opcoes.DataInicial.toString(QStringLiteral("yyyy-MM-dd")));
    if (Opcoes.DataFinal.isValid())
        c << QStringLiteral("RMD.DataVenda <= ")
                 + Conexao.QuotedString(Opcoes.DataFinal.toString(QStringLiteral("yyyy-MM-dd")));
    return c.isEmpty() ? QStringLiteral("TRUE") : c.join(QStringLiteral(" AND "));
}

bool ImprimirRmd(SqlConnection& Conexao, const TRelRmd& Opcoes, TextJob& Job, const TPerguntasRmd& Perguntas)
{
    // Asked before each section of each RMD; without a callback the print runs through.
    const auto seguir = [&] {
        if (Perguntas.Continuar && !Perguntas.Continuar())
            throw EAbort();
    };
    std::vector<Rmd> rmds;
    {
        // The left joins keep an RMD whose company, agency or town is missing, with COALESCE
        // supplying empty text. The order fixes the print sequence: by number when consolidated,
        // otherwise by company, agency, date and ticket kind.
        auto q = KyOpenQuery(
            Conexao, QStringLiteral(
                         "SELECT RMD.Id, CONCAT(COALESCE(Empresa.Codigo, ''), ' - ', COALESCE(EmpresaPessoa.Nome, ''))"
                         " AS Empresa, CONCAT(COALESCE(Agencia.Codigo, ''), ' - ', COALESCE(Agencia.Nome, ''))"
                         " AS Agencia, COALESCE(NULLIF(RMD.Modelo, ''), 'ÚNICO') AS Modelo,"
                         " COALESCE(NULLIF(RMD.Serie, ''), 'ÚNICA') AS Serie, RMD.Numero, RMD.DataVenda,"
                         " RMD.TipoPassagem FROM RMD"
                         " LEFT JOIN PessoaEmpresa Empresa ON Empresa.Pessoa_Id = RMD.Pessoa_Id_Empresa"
                         " LEFT JOIN Pessoa EmpresaPessoa ON EmpresaPessoa.Id = RMD.Pessoa_Id_Empresa"
                         " LEFT JOIN Seccionamento Agencia ON Agencia.Id = RMD.Seccionamento_Id_Agencia"
                         " LEFT JOIN Localidade ON Localidade.Id = Agencia.Localidade_Id"
                         " LEFT JOIN UF ON UF.Id = Localidade.UF_Id WHERE %1 ORDER BY %2")
                         .arg(CondicaoRmd(Conexao, Opcoes),
                              Opcoes.Consolidado
                                  ? QStringLiteral("RMD.Numero, RMD.TipoPassagem")
                                  : QStringLiteral("Empresa.Codigo, Agencia.Codigo, RMD.DataVenda, RMD.TipoPassagem")));
        for (q->First(); !q->Eof(); q->Next())
            rmds.push_back({q->FieldByName(QStringLiteral("Id")).AsInteger(),
                            q->FieldByName(QStringLiteral("Empresa")).AsString(),
                            q->FieldByName(QStringLiteral("Agencia")).AsString(),
                            q->FieldByName(QStringLiteral("Modelo")).AsString(),
                            q->FieldByName(QStringLiteral("Serie")).AsString(),
                            q->FieldByName(QStringLiteral("Numero")).AsString(),
                            q->FieldByName(QStringLiteral("TipoPassagem")).AsString(),
                            q->FieldByName(QStringLiteral("DataVenda")).AsDateTime().toQDate()});
    }
    // Raised before the job is opened, so an empty selection leaves the job untouched.
    if (rmds.empty())
        RaiseError(QStringLiteral("Nenhum registro encontrado."));

    // The items and cancelled numbers of every selected RMD in two statements.
    QHash<int, std::vector<Item>> itens;
    {
        QList<Variant> ids;
        for (const Rmd& r : rmds)
            ids << Variant(r.Id);
        SqlBinds binds;
        const QString lista = KyBindList("Rmd", ids, binds);
        // Cancelled numbers are gathered per item id first, because each Item below takes its
        // complete list at the moment it is built.
        QHash<int, QStringList> canceladas;
        auto c = KyOpenQuery(Conexao,
                             QStringLiteral("SELECT c.RMDItem_Id, c.Numero FROM RMDCancel c JOIN RMDItem i ON i.Id ="
                                            " c.RMDItem_Id WHERE i.RMD_Id IN (%1) ORDER BY c.RMDItem_Id, c.Numero")
                                 .arg(lista),
                             binds);
        for (c->First(); !c->Eof(); c->Next())
            canceladas[c->FieldAt(0).AsInteger()] << c->FieldAt(1).AsString();
        auto q = KyOpenQuery(Conexao,
                             QStringLiteral("SELECT Id, RMD_Id, TipoLinha + 0 AS Tipo, COALESCE(Modelo, '') AS Modelo,"
                                            " COALESCE(Serie, '') AS Serie, NumeroInicial, NumeroFinal, ValorContabil,"
                                            " PercBaseICMS, AliquotaICMS FROM RMDItem WHERE RMD_Id IN (%1)"
                                            " ORDER BY RMD_Id, Modelo, Serie, NumeroInicial")
                                 .arg(lista),
                             binds);
        for (q->First(); !q->Eof(); q->Next())
            itens[q->FieldByName(QStringLiteral("RMD_Id")).AsInteger()].push_back(
                {q->FieldByName(QStringLiteral("Tipo")).AsInteger(),
                 q->FieldByName(QStringLiteral("Modelo")).AsString(),
                 q->FieldByName(QStringLiteral("Serie")).AsString(),
                 q->FieldByName(QStringLiteral("NumeroInicial")).AsString(),
                 q->FieldByName(QStringLiteral("NumeroFinal")).AsString(),
                 q->FieldByName(QStringLiteral("ValorContabil")).AsCurrency(),
                 q->FieldByName(QStringLiteral("PercBaseICMS")).AsCurrency(),
                 q->FieldByName(QStringLiteral("AliquotaICMS")).AsCurrency(),
                 canceladas.value(q->FieldByName(QStringLiteral("Id")).AsInteger())});
    }

    // Chosen sections in ascending order, whatever the options' combination. If none is chosen the
    // loop below prints nothing.
    std::vector<int> secoes;
    for (const auto& [sim, secao] : {std::pair{Opcoes.Municipal, 1}, std::pair{Opcoes.Estadual, 2},
                                     std::pair{Opcoes.Federal, 3}, std::pair{Opcoes.EstadualFederal, 4}})
        if (sim)
            secoes.push_back(secao);

    Impressao p(Job, Opcoes);
    TextJobSettings s;
    s.columns = 136; // 80 columns at 17 per inch: the condensed lines on the grid
    s.title = QStringLiteral("RMD");
    Job.open(s);
    bool impresso = false;
    Somas geral;
    // The consolidated listing has one header, titled after the first chosen section, or section 1
    // if none is chosen. It is printed before any item is looked at, and impresso is set here, so
    // this kind of print finishes and returns true even when no item follows.
    if (Opcoes.Consolidado) {
        p.numeros = Perguntas.Numeros ? Perguntas.Numeros() : QString();
        p.pagina = 1;
        p.secao = secoes.empty() ? 1 : secoes.front();
        p.rmd = &rmds.front();
        p.cabecalho();
        impresso = true;
    }
    for (const Rmd& r : rmds) {
        for (int secao : secoes) {
            seguir();
            std::vector<const Item*> daSecao;
            // constFind leaves the hash unchanged, so an RMD without items adds no entry and the
            // item pointers collected here stay valid.
            const auto doRmd = itens.constFind(r.Id);
            if (doRmd != itens.constEnd())
                for (const Item& i : *doRmd)
                    if (DaSecao(secao, i.Tipo))
                        daSecao.push_back(&i);
            // A section without items is skipped before the page is started, which avoids pages
            // with nothing but a header.
            if (daSecao.empty())
                continue;
            p.rmd = &r;
            if (!Opcoes.Consolidado) {
                p.secao = secao;
                // The first section printed uses the page the job starts with; later ones begin a
                // new page. With PaginaPorRmd the count returns to 1 for each section printed,
                // otherwise it goes on from the last page, so a section that ended on page 3 is
                // followed by page 4.
                if (!impresso)
                    p.pagina = 1;
                else {
                    Job.newPage();
                    p.pagina = Opcoes.PaginaPorRmd ? 1 : p.pagina + 1;
                }
                p.cabecalho();
            }
            impresso = true;
            Somas somas;
            // Consolidated items add up in geral across all RMDs, while a normal print uses sums
            // that start at zero for each section and are printed below it.
            for (const Item* i : daSecao)
                p.item(*i, Opcoes.Consolidado ? geral : somas);
            if (!Opcoes.Consolidado)
                p.total(somas);
        }
    }
    // Without an ImprimeTotais callback the grand total is printed.
    if (Opcoes.Consolidado && (!Perguntas.ImprimeTotais || Perguntas.ImprimeTotais()))
        p.total(geral);
    // Nothing was printed, so the opened job is aborted rather than finished as an empty document.
    if (!impresso) {
        Job.abort();
        return false;
    }
    Job.finish();
    return true;
}
