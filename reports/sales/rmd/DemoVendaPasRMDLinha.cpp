/*
 * Totals the tickets behind the number ranges of the RMD items, one row per line code, and prints
 * the result as text. Processing first recreates the dataset, then counts the matching items and
 * takes the widest range among them, and at last expands each range into single numbers and sums
 * the tickets found. Both queries share one list of conditions and one of binds, so a filter added
 * there reaches both. The totals and the print work on the filled dataset alone and move its
 * cursor; the totals put it back, the print does not.
 */
#include "DemoVendaPasRMDLinha.h"

#include "Exception.h"
#include "KyDBClient.h"
#include "KyDBUtils.h"
#include "KyNumberFormats.h"
#include "KyQuery.h"
#include "SqlConnection.h"
#include "TextPrint.h"

#include <QStringList>

#include <algorithm>

namespace {

// The order counts twice: ProcessarDemoVendaPasRMDLinha gives its row values by position, and
// formatarRMD takes the third entry and those after it as amounts. A column added, moved or
// removed here has to be followed in both.
const std::vector<TKyCampoMemoria> CamposRMD = {
    {"Linha_Codigo", ftString, 6, "Linha", 6},
    {"QtdPassagem", ftInteger, 0, "Quant.", 10},
    {"Tarifa", ftCurrency, 0, "Tarifa", 10},
    {"Seguro", ftCurrency, 0, "Seguro", 10},
    {"Balsa", ftCurrency, 0, "Balsa", 10},
    {"Pedagio", ftCurrency, 0, "Pedágio", 10},
    {"ExcBag", ftCurrency, 0, "Excesso bagagem", 10},
    {"TotValor", ftCurrency, 0, "Receita total", 10},
};

void formatarRMD(TKyClientDataSet& Demo)
{
    // Index 0 is the line code and index 1 the ticket count, which are left as created; 2 to 7 are
    // the six amounts.
    for (std::size_t i = 2; i < CamposRMD.size(); ++i)
        SetFieldDisplay(Demo, QString::fromLatin1(CamposRMD[i].Nome), QString::fromUtf8(CamposRMD[i].Rotulo), 10,
                        FmtNumber2);
}

} // namespace

// Gives the dataset its columns, formats and order without any query, so that it can be shown
// before the first calculation.
void PrepararDemoVendaPasRMDLinha(TKyClientDataSet& Demo)
{
    Demo.Criar(CamposRMD);
    formatarRMD(Demo);
    Demo.setIndexFieldNames(QStringLiteral("Linha_Codigo"));
}

// Blank codes and unticked types add no condition, so the period alone is a valid filter. The
// dataset is replaced before the queries run, and an exception from them therefore leaves it
// without the earlier rows.
void ProcessarDemoVendaPasRMDLinha(TKyClientDataSet& Demo, SqlConnection& Conexao, const TParametrosVendaRMDLinha& P)
{
    PrepararDemoVendaPasRMDLinha(Demo);
    SqlBinds b{{"Inicial", P.DataInicial, ftDate}, {"Final", P.DataFinal, ftDate}};
    QStringList w{QStringLiteral("RMD.DataVenda BETWEEN :Inicial AND :Final")};
    // Only the ticked types get a placeholder and a bind, so the two always agree in number. With
    // Municipal and Federal ticked the condition reads RMDItem.TipoLinha IN (:TipoLinhaMunicipal,
    // :TipoLinhaFederal); with none ticked it is left out and items of every type count, since an
    // empty IN () is not valid SQL.
    QStringList tipos;
    struct TTipo {
        bool Marcado;
        const char *Parametro, *Valor;
    };
    for (const TTipo& t :
         {TTipo{P.Municipal, "TipoLinhaMunicipal", "Municipal"}, TTipo{P.Estadual, "TipoLinhaEstadual", "Estadual"},
          TTipo{P.Federal, "TipoLinhaFederal", "Federal"}})
        if (t.Marcado) {
            tipos << QLatin1Char(':') + QLatin1String(t.Parametro);
            b.push_back({t.Parametro, QString::fromLatin1(t.Valor)});
        }
    if (!tipos.isEmpty())
        w << QStringLiteral("RMDItem.TipoLinha IN (%1)").arg(tipos.join(QStringLiteral(", ")));
    if (!P.Empresa_Codigo.isEmpty()) {
        w << QStringLiteral("PessoaEmpresa.Codigo = :Empresa");
        b.push_back({"Empresa", P.Empresa_Codigo});
    }
    if (!P.Agencia_Codigo.isEmpty()) {
        w << QStringLiteral("Agencia.Codigo = :Agencia");
        b.push_back({"Agencia", P.Agencia_Codigo});
    }
    if (!P.UF_Sigla.isEmpty()) {
        w << QStringLiteral("UF.Sigla = :UF");
        b.push_back({"UF", P.UF_Sigla});
    }
    // Whether any item matches at all, tickets or not, and the widest range of numbers among them.
    const QString itens = QStringLiteral(R"(SELECT COUNT(*),
       IFNULL(MAX(CAST(RMDItem.NumeroFinal AS SIGNED) - CAST(RMDItem.NumeroInicial AS SIGNED)), 0)
  FROM RMD
  JOIN RMDItem ON RMDItem.RMD_Id = RMD.Id
  JOIN Seccionamento AS Agencia ON Agencia.Id = RMD.Seccionamento_Id_Agencia
  JOIN Localidade ON Localidade.Id = Agencia.Localidade_Id
  JOIN UF ON UF.Id = Localidade.UF_Id
  JOIN Pessoa AS Empresa ON Empresa.Id = RMD.Pessoa_Id_Empresa
  JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Empresa.Id
 WHERE )") + w.join(QStringLiteral("\n   AND "));
    // An aggregate without GROUP BY gives one row even when nothing matches, so the count can be
    // read without testing for the end of the query.
    auto contagem = KyOpenQuery(Conexao, itens, b);
    if (contagem->FieldAt(0).AsInteger() == 0)
        throw Exception(QStringLiteral("Nenhum registro encontrado."));
    // The sequence table's name carries its upper limit, so one limit has to serve all items: the
    // widest range. An item from 100 to 149 gives 49, and seq_0_to_49 yields its 50 numbers; the
    // join condition then stops narrower items at their own end. A final number below the initial
    // one gives a negative width, which is raised to 0 here to keep the table name valid, and the
    // join finds no number for such an item.
    const long long faixa = std::max<long long>(0, contagem->FieldAt(1).AsInt64());
    // The items of the RMDs first; then each number an item declares, zero-filled to ten digits,
    // looked up by the whole ticket key (company, model, series, number): a range of numbers
    // compared against the key read the ticket table whole at the operator's volume. Each ticket
    // with its trip date counts once per item that declares it.
    const QString sql = QStringLiteral(R"(SELECT STRAIGHT_JOIN Passagem.CodLin AS Linha_Codigo, COUNT(*) AS QtdPassagem,
       SUM(IFNULL(Passagem.Tarifa, 0)) AS Tarifa, SUM(IFNULL(Passagem.Seguro, 0)) AS Seguro,
       SUM(IFNULL(Passagem.Balsa, 0)) AS Balsa, SUM(IFNULL(Passagem.Pedagio, 0)) AS Pedagio,
       SUM(IFNULL(Passagem.ExcBag, 0)) AS ExcBag
  FROM RMD
  JOIN RMDItem ON RMDItem.RMD_Id = RMD.Id
  JOIN Seccionamento AS Agencia ON Agencia.Id = RMD.Seccionamento_Id_Agencia
  JOIN Localidade ON Localidade.Id = Agencia.Localidade_Id
  JOIN UF ON UF.Id = Localidade.UF_Id
  JOIN Pessoa AS Empresa ON Empresa.Id = RMD.Pessoa_Id_Empresa
  JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Empresa.Id
  JOIN seq_0_to_%1 AS Numero
       ON Numero.seq <= CAST(RMDItem.NumeroFinal AS SIGNED) - CAST(RMDItem.NumeroInicial AS SIGNED)
      AND CAST(RMDItem.NumeroInicial AS UNSIGNED) + Numero.seq <= 9999999999
  JOIN RoDaz.MVDQA50 AS Passagem ON Passagem.Codigo = PessoaEmpresa.Codigo
       AND Passagem.Modelo = LPAD(RMDItem.Modelo, 10, ' ') AND Passagem.Serie = LPAD(RMDItem.Serie, 5, ' ')
       AND Passagem.Bilhete = LPAD(CAST(RMDItem.NumeroInicial AS UNSIGNED) + Numero.seq, 10, '0')
 WHERE )")
                            .arg(faixa)
                        + w.join(QStringLiteral("\n   AND ")) + QStringLiteral(R"(
   AND Passagem.Bilhete REGEXP '^[0-9]{10}$' AND Passagem.Viagem IS NOT NULL
 GROUP BY Passagem.CodLin)");
    // STRAIGHT_JOIN holds the server to the written order, items before numbers before tickets, on
    // which the lookup by key depends. LPAD brings each key part to its stored width, so number
    // 4521 is sought as 0000004521. LPAD also cuts what is too long, and the limit of 9999999999
    // keeps an eleven-digit number from being cut into the number of another ticket.
    std::vector<std::vector<Variant>> linhas;
    auto q = KyOpenQuery(Conexao, sql, b);
    for (q->First(); !q->Eof(); q->Next()) {
        // These four are kept in variables because they also make up TotValor: fare 100, insurance
        // 2, ferry 0 and excess 10 give 112, whatever the toll is.
        const Currency tarifa = q->FieldByName("Tarifa").AsCurrency(), seguro = q->FieldByName("Seguro").AsCurrency(),
                       balsa = q->FieldByName("Balsa").AsCurrency(), exc = q->FieldByName("ExcBag").AsCurrency();
        linhas.push_back({q->FieldByName("Linha_Codigo").AsString().left(6), q->FieldByName("QtdPassagem").AsInteger(),
                          tarifa, seguro, balsa, q->FieldByName("Pedagio").AsCurrency(), exc,
                          tarifa + seguro + balsa + exc});
    }
    // Creating the dataset again with its rows replaces the one prepared above, so the formats and
    // the index are set once more.
    Demo.Criar(CamposRMD, std::move(linhas));
    formatarRMD(Demo);
    Demo.setIndexFieldNames(QStringLiteral("Linha_Codigo"));
    Demo.First();
}

// Adds up the rows in the dataset rather than asking the database again, so the totals agree with
// what is shown. A dataset that is not active gives zeros.
TTotaisVendaRMDLinha TotaisVendaRMDLinha(TKyClientDataSet& Demo)
{
    TTotaisVendaRMDLinha t;
    if (!Demo.Active())
        return t;
    // The loop runs to the end of the dataset, so the current row is marked first and taken up
    // again afterwards.
    const TBookmark marca = Demo.GetBookmark();
    for (Demo.First(); !Demo.Eof(); Demo.Next()) {
        t.Quantidade += Demo.FieldByName("QtdPassagem").AsInteger();
        t.Tarifa += Demo.FieldByName("Tarifa").AsCurrency();
        t.Seguro += Demo.FieldByName("Seguro").AsCurrency();
        t.Balsa += Demo.FieldByName("Balsa").AsCurrency();
        t.Pedagio += Demo.FieldByName("Pedagio").AsCurrency();
        t.ExcBag += Demo.FieldByName("ExcBag").AsCurrency();
        t.Total += Demo.FieldByName("TotValor").AsCurrency();
    }
    if (marca > 0)
        Demo.GotoBookmark(marca);
    return t;
}

QString TextoTotal(Currency Valor)
{
    QString s = QString::number(Valor.toDouble(), 'f', 2);
    // The ".00" test has to come first, because such a text also ends in a single zero and would
    // otherwise lose only that one. The comma is put in last, as both tests look for the point.
    if (s.endsWith(QLatin1String(".00")))
        s.chop(3);
    else if (s.endsWith(u'0') && s.contains(u'.'))
        s.chop(1);
    return s.replace(u'.', u',');
}

// Expects the dataset to be filled already and leaves its cursor at the end, so a caller that
// shows the same dataset must restore the position itself.
void ImprimirDemoVendaPasRMDLinha(TextJob& RD, TKyClientDataSet& Demo, const TCabecalhoDemoVenda& Cabecalho,
                                  const TParametrosVendaRMDLinha& P)
{
    const QString titulo = QStringLiteral("DEMONSTRATIVO DE VENDA DE PASSAGEM POR LINHA");
    AbrirImpressaoDemoVenda(RD, titulo);
    int linha = 1;
    // Shared by the first page and each page that espaco opens. The widths are those of the rows
    // and the totals: 10 for the line, six columns of 10 and a last one of 14, with a space
    // between, 91 characters in all. A width changed here must change in the other two places.
    const auto cabecalho = [&] {
        ImprimirCabecalho(RD, titulo, Cabecalho, linha);
        QStringList c{QStringLiteral("Linha").leftJustified(10)};
        for (const char* t : {"Passagens", "Tarifa", "Seguro", "Balsa", "Pedágio", "Bagagem"})
            c << QString::fromUtf8(t).rightJustified(10);
        c << QStringLiteral("Total Receita").rightJustified(14);
        ImprimirLinha(RD, c.join(u' '), {comp17}, linha);
        ImprimirSeparador(RD, linha);
    };
    // The page holds 66 lines; a block starts a new page when it would pass the last one.
    const auto espaco = [&](int linhas) {
        if (linha + linhas - 1 > 66) {
            RD.newPage();
            cabecalho();
        }
    };
    const TTotaisVendaRMDLinha t = TotaisVendaRMDLinha(Demo);
    try {
        cabecalho();
        // Taken before the loop so that the last row can be recognised while it is being printed.
        const int n = Demo.RecordCount();
        int i = 0;
        for (Demo.First(); !Demo.Eof(); Demo.Next()) {
            // The last row goes with the separators, the totals and the types line.
            espaco(++i == n ? 5 : 1);
            QStringList c{Demo.FieldByName("Linha_Codigo").AsString().leftJustified(10)};
            for (const char* f : {"QtdPassagem", "Tarifa", "Seguro", "Balsa", "Pedagio", "ExcBag"})
                c << Demo.FieldByName(f).DisplayText().rightJustified(10);
            c << Demo.FieldByName("TotValor").DisplayText().rightJustified(14);
            ImprimirLinha(RD, c.join(u' '), {comp17}, linha);
        }
        espaco(4);
        ImprimirSeparador(RD, linha);
        QStringList c{QStringLiteral("Totais").leftJustified(10), QString::number(t.Quantidade).rightJustified(10)};
        for (Currency v : {t.Tarifa, t.Seguro, t.Balsa, t.Pedagio, t.ExcBag})
            c << TextoTotal(v).rightJustified(10);
        c << TextoTotal(t.Total).rightJustified(14);
        ImprimirLinha(RD, c.join(u' '), {comp17}, linha);
        ImprimirSeparador(RD, linha);
        // The names carry their own leading space, so joining with a bare comma gives "Municipal,
        // Federal" after the asterisk.
        QStringList tipos;
        for (const auto& [marcado, nome] : {std::pair{P.Municipal, " Municipal"}, std::pair{P.Estadual, " Estadual"},
                                            std::pair{P.Federal, " Federal"}})
            if (marcado)
                tipos << QString::fromLatin1(nome);
        ImprimirLinha(RD, QStringLiteral("* ") + tipos.join(u','), {comp17}, linha);
        RD.finish();
    } catch (...) {
        // A job that failed halfway is dropped instead of finished, and the error goes on to the
        // caller.
        RD.abort();
        throw;
    }
}
