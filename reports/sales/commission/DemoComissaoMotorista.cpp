/*
 * Finds the tickets that count for each driver, loads them as a summary or as one driver's detail,
 * and prints either list. Both loaders wrap the same ticket subquery and the same binds, then
 * remove its repeated tickets in their own way, so summary and detail rest on the same rule. For a
 * print, abrir installs the page heading and opens the job, then imprimir walks the already loaded
 * dataset and finishes or aborts it. The heading, the rows and the closing lines share one line
 * counter, held by the printing function and passed by reference.
 */
#include "DemoComissaoMotorista.h"

#include "Formats.h"
#include "KyDBClient.h"
#include "KyNumberFormats.h"
#include "KyQuery.h"
#include "KyZQuery.h"
#include "SqlConnection.h"
#include "TextPrint.h"
#include "uParametro.h"

#include <QDateTime>

#include <vector>

namespace {

// The ticket's value as the drivers' commission counts it.
constexpr const char* Valor = "IFNULL(Passagem.Tarifa, 0) + IFNULL(Passagem.TaxaEmb, 0) + IFNULL(Passagem.Seguro, 0)"
                              " + IFNULL(Passagem.Balsa, 0) + IFNULL(Passagem.Pedagio, 0)";

// The tickets of the period and agency per driver: of the drivers' RMD model by the confirming
// (Confirmou 1) or reserving operator, and sold on board by an operator whose function is a
// driver's. :Motorista null lets every driver in.
QString bilhetesPorMotorista()
{
    // Shared by all three selects so that they cover the same period and agency. It starts with a
    // blank because it is placed directly after WHERE.
    const QString filtro = QStringLiteral(" Passagem.Venda BETWEEN :DataInicial AND :DataFinal"
                                          " AND (:Agencia IS NULL OR Passagem.CodAgExt = :Agencia)");
    // In this template %1 is the operator column that names the driver, %2 the confirmation flag
    // and %3 the common filter.
    const QString rmd = QStringLiteral(
        "SELECT Passagem.%1 AS Motorista, Passagem.Id AS Passagem_Id, Passagem.CodAgExt AS Agencia, %2 AS Confirmou"
        "  FROM RoDaz.MVDQA50 AS Passagem FORCE INDEX (Venda)"
        " WHERE%3 AND Passagem.NumRmd = '0008' AND Passagem.%1 IS NOT NULL"
        "   AND (:Motorista IS NULL OR Passagem.%1 = :Motorista)");
    // UNION ALL keeps repeats: a ticket confirmed and reserved by the same driver comes out twice,
    // with flags 1 and 0, so whoever uses this text must collapse them. The third select does not
    // test NumRmd; it asks for an on-board record and an operator whose function starts with
    // "MOT". The doubled percent sign passes through QString::arg, and LIKE matches it as it would
    // a single one.
    return rmd.arg(QStringLiteral("OperConf"), QStringLiteral("1"), filtro) + QStringLiteral("\n UNION ALL ")
           + rmd.arg(QStringLiteral("OperResv"), QStringLiteral("0"), filtro) + QStringLiteral("\n UNION ALL ")
           + QStringLiteral(
                 "SELECT Passagem.Operador, Passagem.Id, Passagem.CodAgExt, 0"
                 "  FROM RoDaz.MVDQA50 AS Passagem FORCE INDEX (Venda)"
                 " WHERE%1 AND (:Motorista IS NULL OR Passagem.Operador = :Motorista)"
                 "   AND EXISTS (SELECT 1 FROM Embarcado.Passagem AS EmbPassagem"
                 "                WHERE EmbPassagem.MVDQA50_Id = Passagem.Id)"
                 "   AND EXISTS (SELECT 1 FROM qbx.PessoaFuncionario AS Funcionario"
                 "                 JOIN qbx.Funcao ON Funcao.Id = Funcionario.Funcao_Id"
                 "                WHERE Funcionario.CodigoZVD = Passagem.Operador AND Funcao.Descricao LIKE 'MOT%%')")
                 .arg(filtro);
}

SqlBinds binds(const TParametrosComissaoMotorista& P)
{
    // A blank text becomes null, which switches off its condition in the subquery instead of
    // searching for an empty code.
    const auto ou = [](const QString& t) { return t.trimmed().isEmpty() ? Variant::null() : Variant(t.trimmed()); };
    return {{"DataInicial", P.DataInicial, ftDate},
            {"DataFinal", P.DataFinal, ftDate},
            {"Agencia", ou(P.Agencia_Codigo)},
            {"Motorista", ou(P.Motorista)}};
}

QString dinheiro(const Field& f)
{
    return FormatCurr(FmtNumber2, f.AsCurrency());
}

// Returns exactly largura characters, which keeps the columns aligned: with a width of 4, "AB"
// gains two blanks and "ABCDE" becomes "ABCD".
QString ajustado(const QString& t, int largura)
{
    return t.left(largura).leftJustified(largura);
}

// Twice the job's default pitch, so 160 characters take the width of 80 normal ones: 160 / 20 and
// 80 / 10 are both 8 inches.
TextJobStyle condensado(bool negrito = false)
{
    return {.bold = negrito, .hasPitch = true, .cpi = 20};
}

// The job with its heading on every page; Linha is the next free line.
void abrir(TextJob& RD, const QString& Titulo, const TCabecalhoComissaoMotorista& C, bool Detalhe,
           const QString& Colunas, int& Linha)
{
    const QString traco(80, QLatin1Char('-'));
    // The heading runs again at each page break, long after abrir has returned, so the texts are
    // captured by copy. RD and Linha are captured by reference and must outlive the job. The
    // callback is set before the job opens so that the first page has its heading too.
    RD.onNewPage = [&RD, &Linha, Titulo, C, Detalhe, Colunas, traco](int pagina) {
        Linha = 1;
        const auto linha = [&](const QString& t, const TextJobStyle& e = {}) { RD.print(Linha++, 1, t, e); };
        linha(traco);
        // 60 characters, a blank and the 16 of the date and time make 77, which fits the 80
        // columns.
        linha(ajustado(C.NomeEmpresaSistema, 60) + u' ' + RD.clock().toString(QStringLiteral("dd/MM/yyyy hh:mm")),
              {.bold = true});
        linha(ajustado(Titulo, 60) + QStringLiteral(" Página: ") + QString::number(pagina));
        linha(traco);
        if (!C.Agencia_Codigo.isEmpty())
            linha(QStringLiteral("Agência: ") + C.Agencia_Codigo + QStringLiteral(" - ") + C.Agencia_Nome);
        if (!C.Motorista_Codigo.isEmpty())
            linha(QStringLiteral("Motorista: ") + C.Motorista_Codigo + QStringLiteral(" - ") + C.Motorista_Nome);
        linha(QStringLiteral("Período: ") + DateToDMY(C.DataInicial) + QStringLiteral(" até ")
              + DateToDMY(C.DataFinal));
        // This names the driver whose tickets are listed; the line further up names the driver
        // used as a filter and may be missing.
        if (Detalhe)
            linha(QStringLiteral("Motorista: ") + C.Detalhe_CodigoZVD + QStringLiteral(" - ") + C.Detalhe_NomeUsual);
        linha(traco);
        linha(Colunas, condensado());
        linha(QString(160, QLatin1Char('-')), condensado());
    };
    RD.open({.lines = 66, .linesPerInch = 6, .formColumns = 80, .columns = 80, .defaultCpi = 10, .title = Titulo});
}

// Walks the rows with the grid's updates suspended, a new page before a row past line 60.
void imprimir(TextJob& RD, TKyClientDataSet& Dados, int& Linha, const std::function<QString()>& Texto,
              const std::function<void()>& Fim)
{
    const DisabledControls quieto(Dados);
    try {
        for (Dados.First(); !Dados.Eof(); Dados.Next()) {
            if (Linha > 60)
                RD.newPage();
            // Texto must be called once per row, because the detail's version also adds the row to
            // its totals. It runs after the page break, and the heading has by then set Linha
            // anew.
            RD.print(Linha++, 1, Texto(), condensado());
        }
        // Fim runs even when there were no rows, so an empty list still gets its closing lines,
        // and it has to come before the job is finished.
        Fim();
        RD.finish();
    } catch (...) {
        // An error in a row, in the heading or in the closing lines drops the job, and the caller
        // still receives the error.
        RD.abort();
        throw;
    }
}

} // namespace

Currency PercentualComissaoMotorista(TParametro& Parametros)
{
    // Converted straight from text to Currency, without passing through a binary floating-point
    // number.
    return StrToCurr(Parametros.AsString(QStringLiteral("ComissaoMotorista")).trimmed());
}

void PrepararComissaoSintetico(TKyClientDataSet& Dados)
{
    // The grid titles its columns as the printed summary does, not with the field names.
    Dados.Criar({{"Agencia", ftString, 4, "Agência"},
                 {"CodigoZVD", ftString, 8, "Código ZVD"},
                 {"Codigo", ftString, 8, "Código"},
                 {"NomeUsual", ftString, 50, "Motorista"},
                 {"Venda", ftCurrency, 0, "Venda R$"},
                 {"Comissao", ftCurrency, 0, "Comissão R$"},
                 {"ValorComissao", ftCurrency, 0, "Valor comissão R$"}});
}

void PrepararComissaoAnalitico(TKyClientDataSet& Dados)
{
    // The loader fills these by position, with Seguro before TaxaEmb. The print looks its fields
    // up by name and shows those two the other way round.
    Dados.Criar({{"Empresa", ftString, 5, "Empresa", 6},
                 {"Modelo", ftString, 10, "Modelo", 10},
                 {"Serie", ftString, 5, "Série", 10},
                 {"Bilhete", ftString, 10, "Bilhete", 10},
                 {"Origem", ftString, 50, "Origem", 30},
                 {"Destino", ftString, 50, "Destino", 30},
                 {"Tarifa", ftCurrency, 0, "Tarifa R$", 15},
                 {"Seguro", ftCurrency, 0, "Seguro R$", 15},
                 {"TaxaEmb", ftCurrency, 0, "Taxa Emb. R$", 15},
                 {"Adicionais", ftCurrency, 0, "Adicionais R$", 15}});
}

// The inner grouping reduces a driver's repeated ticket to one row before its value is joined: a
// ticket of 50.00 he both confirmed and reserved adds 50.00 once, with the flag at 1. Two
// different drivers on one ticket each receive its full value. Name and employee code come from
// subqueries limited to one row, since a plain join would multiply the sum if several employees
// shared a code. A driver with tickets of several agencies shows the lowest agency code.
void CarregarComissaoSintetico(TKyClientDataSet& Dados, SqlConnection& Conexao, const TParametrosComissaoMotorista& P,
                               Currency Percentual)
{
    PrepararComissaoSintetico(Dados);
    // Each ticket once per driver, then per driver its value.
    const QString sql = QStringLiteral(R"(SELECT T.Motorista, MIN(T.Agencia) AS Agencia, MAX(T.Confirmou) AS Confirmou,
       SUM(%2) AS Total,
       (SELECT Pessoa.NomeUsual FROM qbx.PessoaFuncionario AS Funcionario
          JOIN qbx.Pessoa ON Pessoa.Id = Funcionario.Pessoa_Id
         WHERE Funcionario.CodigoZVD = T.Motorista ORDER BY Funcionario.Pessoa_Id LIMIT 1) AS NomeUsual,
       (SELECT Funcionario.Codigo FROM qbx.PessoaFuncionario AS Funcionario
         WHERE Funcionario.CodigoZVD = T.Motorista ORDER BY Funcionario.Pessoa_Id LIMIT 1) AS Codigo
  FROM (SELECT B.Motorista, B.Passagem_Id, MIN(B.Agencia) AS Agencia, MAX(B.Confirmou) AS Confirmou
          FROM (%1) AS B
         GROUP BY B.Motorista, B.Passagem_Id) AS T
  JOIN RoDaz.MVDQA50 AS Passagem ON Passagem.Id = T.Passagem_Id
 GROUP BY T.Motorista
 ORDER BY T.Motorista)")
                            .arg(bilhetesPorMotorista(), QLatin1String(Valor));
    std::vector<std::vector<Variant>> linhas;
    auto q = KyOpenQuery(Conexao, sql, binds(P));
    for (q->First(); !q->Eof(); q->Next()) {
        // The commission multiplies first and divides by 100 last, which keeps small percentages
        // from being rounded early: 1250.00 at 3 gives 3750 / 100 = 37.50.
        const Currency total = q->FieldByName("Total").AsCurrency();
        linhas.push_back(
            {q->FieldByName("Agencia").AsString().left(4), q->FieldByName("Motorista").AsString().left(8),
             q->FieldByName("Confirmou").AsInteger() ? q->FieldByName("Codigo").AsString().left(8) : QString(),
             q->FieldByName("NomeUsual").AsString().left(50), total, Percentual,
             (total * Percentual) / std::int64_t(100)});
    }
    // The rows are added together once the query has been read to its end; if it fails, the
    // dataset stays empty.
    Dados.AppendRecords(std::move(linhas));
    Dados.First();
}

void CarregarComissaoAnalitico(TKyClientDataSet& Dados, SqlConnection& Conexao, const TParametrosComissaoMotorista& P,
                               const QString& CodigoZVD)
{
    PrepararComissaoAnalitico(Dados);
    // A copy with just the driver replaced, so the period and the agency stay those of the
    // summary. CodigoZVD must not be blank: binds would turn it into null and the tickets of every
    // driver would be listed.
    TParametrosComissaoMotorista d = P;
    d.Motorista = CodigoZVD;
    // With a single driver, DISTINCT on the ticket is enough to remove the repeats. Adicionais
    // joins Balsa and Pedagio, so the four money columns add up to the value the summary uses. A
    // stop that is not registered keeps its ticket and shows the code alone, as in "0235 - ".
    const QString sql = QStringLiteral(R"(SELECT Passagem.Empresa, Passagem.Modelo, Passagem.Serie, Passagem.Bilhete,
       CONCAT(IFNULL(Passagem.CodOrig, ''), ' - ', IFNULL(Origem.Nome, '')) AS Origem,
       CONCAT(IFNULL(Passagem.CodDes, ''), ' - ', IFNULL(Destino.Nome, '')) AS Destino,
       IFNULL(Passagem.Tarifa, 0) AS Tarifa, IFNULL(Passagem.TaxaEmb, 0) AS TaxaEmb,
       IFNULL(Passagem.Seguro, 0) AS Seguro, IFNULL(Passagem.Balsa, 0) + IFNULL(Passagem.Pedagio, 0) AS Adicionais
  FROM (SELECT DISTINCT B.Passagem_Id FROM (%1) AS B) AS T
  JOIN RoDaz.MVDQA50 AS Passagem ON Passagem.Id = T.Passagem_Id
  LEFT JOIN qbx.Seccionamento AS Origem ON Origem.Codigo = Passagem.CodOrig
  LEFT JOIN qbx.Seccionamento AS Destino ON Destino.Codigo = Passagem.CodDes
 ORDER BY Passagem.Id)")
                            .arg(bilhetesPorMotorista());
    std::vector<std::vector<Variant>> linhas;
    auto q = KyOpenQuery(Conexao, sql, binds(d));
    for (q->First(); !q->Eof(); q->Next())
        linhas.push_back({q->FieldByName("Empresa").AsString().left(5), q->FieldByName("Modelo").AsString().left(10),
                          q->FieldByName("Serie").AsString().left(5), q->FieldByName("Bilhete").AsString().left(10),
                          q->FieldByName("Origem").AsString().left(50), q->FieldByName("Destino").AsString().left(50),
                          q->FieldByName("Tarifa").AsCurrency(), q->FieldByName("Seguro").AsCurrency(),
                          q->FieldByName("TaxaEmb").AsCurrency(), q->FieldByName("Adicionais").AsCurrency()});
    Dados.AppendRecords(std::move(linhas));
    Dados.First();
}

void ImprimirComissaoSintetico(TextJob& RD, TKyClientDataSet& Dados, const TCabecalhoComissaoMotorista& C)
{
    struct Coluna {
        const char* Titulo;
        const char* Campo;
        int Largura;
    };
    // The widths add up to 145, and with six blanks between the columns a line has 151 characters,
    // within the 160 of the condensed rule.
    static const Coluna colunas[] = {{"Agência", "Agencia", 10},
                                     {"Código ZVD", "CodigoZVD", 15},
                                     {"Código", "Codigo", 10},
                                     {"Motorista", "NomeUsual", 50},
                                     {"Venda R$", "Venda", 20},
                                     {"Comissão R$", "Comissao", 20},
                                     {"Valor comissão R$", "ValorComissao", 20}};
    QStringList titulos;
    for (const Coluna& c : colunas)
        titulos << ajustado(QString::fromUtf8(c.Titulo), c.Largura);
    // Must live until the job is finished, because the heading callback keeps a reference to it.
    int linha = 1;
    abrir(RD, QStringLiteral("Demonstrativo de comissão por motorista [ Sintético ]"), C, false, titulos.join(u' '),
          linha);
    imprimir(
        RD, Dados, linha,
        [&] {
            QStringList r;
            for (const Coluna& c : colunas) {
                // The field's type decides the format, so a money column added to the table needs
                // no further code. Amounts are left-aligned here, under their titles.
                const Field& f = Dados.FieldByName(QLatin1String(c.Campo));
                r << ajustado(f.DataType() == ftCurrency ? dinheiro(f) : f.AsString(), c.Largura);
            }
            return r.join(u' ');
        },
        [&] { RD.print(linha++, 1, QString(160, QLatin1Char('-')), condensado()); });
}

void ImprimirComissaoAnalitico(TextJob& RD, TKyClientDataSet& Dados, const TCabecalhoComissaoMotorista& C)
{
    struct Coluna {
        const char* Titulo;
        const char* Campo;
        int Largura;
    };
    static const Coluna texto[] = {{"Empresa", "Empresa", 10}, {"Modelo", "Modelo", 10}, {"Série", "Serie", 10},
                                   {"Bilhete", "Bilhete", 12}, {"Origem", "Origem", 25}, {"Destino", "Destino", 25}};
    // The text columns take 92 characters and five blanks, 97 in all; one more blank and 12 for
    // the fare end at character 110. Each further column adds 13, so the line ends at 149.
    // Changing a width above means changing the 110 of the closing line too.
    static const Coluna valores[] = {{"Tarifa R$", "Tarifa", 12},
                                     {"Taxa emb. R$", "TaxaEmb", 12},
                                     {"Seguro R$", "Seguro", 12},
                                     {"Adicionais R$", "Adicionais", 12}};
    QStringList titulos;
    for (const Coluna& c : texto)
        titulos << ajustado(QString::fromUtf8(c.Titulo), c.Largura);
    for (const Coluna& c : valores)
        titulos << QString::fromUtf8(c.Titulo).left(12).rightJustified(12);
    int linha = 1;
    abrir(RD, QStringLiteral("Demonstrativo de comissão por motorista [ Analítico ]"), C, true, titulos.join(u' '),
          linha);
    // Indexed in the order of the value columns and shared by the two lambdas below: the row text
    // fills it and the closing lines read it.
    Currency totais[4];
    imprimir(
        RD, Dados, linha,
        [&] {
            QStringList r;
            for (const Coluna& c : texto) {
                QString t = Dados.FieldByName(QLatin1String(c.Campo)).AsString();
                // Blanks stored around these two values would otherwise indent them within their
                // columns.
                if (qstrcmp(c.Campo, "Modelo") == 0 || qstrcmp(c.Campo, "Serie") == 0)
                    t = t.trimmed();
                r << ajustado(t, c.Largura);
            }
            for (int i = 0; i < 4; ++i) {
                const Field& f = Dados.FieldByName(QLatin1String(valores[i].Campo));
                // The full amount is added, whatever the cut to 12 characters leaves visible in
                // the row.
                totais[i] += f.AsCurrency();
                r << dinheiro(f).left(12).rightJustified(12);
            }
            return r.join(u' ');
        },
        [&] {
            RD.print(linha++, 1, QString(160, QLatin1Char('-')), condensado());
            // The fare total ends under the fare column (character 110), the others under theirs.
            QString l = FormatCurr(FmtNumber2, totais[0]).rightJustified(110);
            // Same blank, cut and alignment as in the rows, so each total stands under its column.
            for (int i = 1; i < 4; ++i)
                l += u' ' + FormatCurr(FmtNumber2, totais[i]).left(12).rightJustified(12);
            const QString total =
                QStringLiteral("TOTAL: ") + FormatCurr(FmtNumber2, totais[0] + totais[1] + totais[2] + totais[3]);
            // Overwrites the padding at the left with as many characters as the label has, so the
            // line keeps its length and the column totals do not move. A label of 15 characters
            // fills places 1 to 15, while a fare total of 8 starts at 103. The smaller of the two
            // lengths limits the replacement to the line itself.
            l.replace(0, qMin(total.size(), l.size()), total.left(l.size()));
            RD.print(linha++, 1, l, condensado(true));
        });
}
