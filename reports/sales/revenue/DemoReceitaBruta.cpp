/*
 * Turns ticket sales into the gross revenue statement. The callers check the period and the
 * comparison year, complete or read the list of lines, and then have the statement built. The
 * build reads both periods with one grouped query into a hash keyed by line id, then walks the
 * chosen lines in their list order, adding line figures to a group total and group totals to the
 * grand total. Rows gather in memory and reach the dataset at the very end, so a failure or a
 * cancel leaves it empty. The column enum and the field table share one order that the writing
 * code depends on.
 */
#include "DemoReceitaBruta.h"

#include "Exception.h"
#include "KyDBClient.h"
#include "KyDBUtils.h"
#include "KyNumberFormats.h"
#include "KyQuery.h"
#include "SqlConnection.h"

#include <QDate>
#include <QByteArray>
#include <QHash>
#include <QScopeGuard>

#include <deque>

namespace {

// Spliced as it stands into the IN list of the query, hence the quotes inside the text. Codes 04
// to 06, 08 and 09 are absent, so tickets of those types are counted in neither period.
const char* const TiposPassagem = "'01', '02', '03', '07', '10', '11', '12', '13', '14', '15', '16', '17', '18', "
                                  "'19', '20', '21', '22', '23', '24', '25', '26', '27'";

// The count and the four revenues of one period.
struct TFiguras {
    double Qtd = 0;
    Currency Tarifa, Pedagio, TaxaEmbarque, Total;

    // Adds a line to its group and a group to the grand total; a new figure must be added here too
    // or the totals will miss it.
    TFiguras& operator+=(const TFiguras& o)
    {
        Qtd += o.Qtd;
        Tarifa += o.Tarifa;
        Pedagio += o.Pedagio;
        TaxaEmbarque += o.TaxaEmbarque;
        Total += o.Total;
        return *this;
    }
};

// What the query gave for one line: its one or two result rows merged. TemAtual tells a line that
// sold in the main period from one known just by its comparison row, whose Atual is all zeros.
struct TLida {
    QString Codigo, Descricao, Empresa;
    TFiguras Atual, Anterior;
    bool TemAtual = false;
};

// Positions of the columns in a row, in the same order as Campos. From cQtd on they are the
// visible figures, which formatar relies on, and cColunas is the size of a row.
enum Coluna {
    cQuebra,
    cLinhaId,
    cCodigo,
    cDescricao,
    cEmpresa,
    cGrupo,
    cQtd,
    cTarifa,
    cPedagio,
    cTaxa,
    cTotal,
    cAntQtd,
    cAntTarifa,
    cAntPedagio,
    cAntTaxa,
    cAntTotal,
    cPercPassagem,
    cPercTotal,
    cColunas
};

// Entry i describes column i of the enum, so a column is inserted in both places at once. A line
// break in a caption gives a two-line title, which the export later joins.
const std::vector<TKyCampoMemoria> Campos = {
    {"Quebra_Grupo", ftInteger, 0, nullptr, 0, coOculto},
    {"Linha_Id", ftInteger, 0, nullptr, 0, coOculto},
    {"Linha_Codigo", ftString, 20, "Código", 7},
    {"Linha_Descricao", ftString, 50, "Descrição", 40},
    {"Linha_EmpresaNomeUsual", ftString, 20, nullptr, 0, coOculto},
    {"Linha_GrupoID", ftInteger, 0, nullptr, 0, coOculto},
    {"QtdPassagem", ftFloat, 0, "Ano principal\nPassagens", 10},
    {"Receita_Tarifa", ftCurrency, 0, "Ano principal\nTarifa", 15},
    {"Receita_Pedagio", ftCurrency, 0, "Ano principal\nPedágio", 15},
    {"Receita_TaxaEmbarque", ftCurrency, 0, "Ano principal\nTaxa embarque", 15},
    {"Receita_Total", ftCurrency, 0, "Ano principal\nTotal", 15},
    {"AnoAntQtdPassagem", ftFloat, 0, "Ano comparado\nPassagens", 10},
    {"AnoAntReceita_Tarifa", ftCurrency, 0, "Ano comparado\nTarifa", 15},
    {"AnoAntReceita_Pedagio", ftCurrency, 0, "Ano comparado\nPedágio", 15},
    {"AnoAntReceita_TaxaEmbarque", ftCurrency, 0, "Ano comparado\nTaxa embarque", 15},
    {"AnoAntReceita_Total", ftCurrency, 0, "Ano comparado\nTotal", 15},
    {"Perc_Passagem", ftFloat, 0, "% Diferença\nPassagem", 10},
    {"Perc_Total", ftFloat, 0, "% Diferença\nTotal", 10},
};

// Sets caption, width and format of the figure columns, from cQtd to the last. The two ticket
// counts get the integer format, the two percentages at the end the percent format, and the money
// between them two decimals. It is called after each Criar of the statement.
void formatar(TKyClientDataSet& Demo)
{
    for (int i = cQtd; i < cColunas; ++i) {
        const TKyCampoMemoria& c = Campos[std::size_t(i)];
        const QString formato = i == cQtd || i == cAntQtd ? FmtInteger : i >= cPercPassagem ? FmtPercent2 : FmtNumber2;
        SetFieldDisplay(Demo, QString::fromLatin1(c.Nome), QString::fromUtf8(c.Rotulo), c.Largura, formato);
    }
}

// Fills the figure columns of one row, a being the main period and b the comparison. The
// percentages are worked out from the figures passed in, so a total row compares its own sums and
// does not add up the percentages of its lines.
void escrever(std::vector<Variant>& r, const TFiguras& a, const TFiguras& b)
{
    r[cQtd] = a.Qtd;
    r[cTarifa] = a.Tarifa;
    r[cPedagio] = a.Pedagio;
    r[cTaxa] = a.TaxaEmbarque;
    r[cTotal] = a.Total;
    r[cAntQtd] = b.Qtd;
    r[cAntTarifa] = b.Tarifa;
    r[cAntPedagio] = b.Pedagio;
    r[cAntTaxa] = b.TaxaEmbarque;
    r[cAntTotal] = b.Total;
    r[cPercPassagem] = PercentualDiferenca(b.Qtd, a.Qtd);
    r[cPercTotal] = PercentualDiferenca(b.Total, a.Total);
}

// Builds the conditions from the parameters that are set, runs the query and merges its rows by
// line id. A line without tickets in either period has no entry in the result.
QHash<int, TLida> ler(SqlConnection& Conexao, const TParametrosReceitaBruta& P)
{
    const TPeriodoVenda anterior = PeriodoComparado(P.Periodo, P.AnoComparacao);
    // The binds keep the names' bytes, which live here till the query ran.
    std::deque<QByteArray> nomes;
    SqlBinds b{{"Inicial", P.Periodo.Inicial, ftDate},
               {"Final", P.Periodo.Final, ftDate},
               {"AntInicial", anterior.Inicial, ftDate},
               {"AntFinal", anterior.Final, ftDate}};
    // The conditions are later joined with AND, so the OR of the two periods needs its own
    // parentheses. A ticket whose SitBilh is null is left out as well, because null <> 'C' is not
    // true in SQL.
    QStringList w{QStringLiteral("Passagem.SitBilh <> 'C'"),
                  QStringLiteral("Passagem.TipoBilh IN (%1)").arg(QLatin1String(TiposPassagem)),
                  QStringLiteral("(Passagem.Venda BETWEEN :Inicial AND :Final"
                                 " OR Passagem.Venda BETWEEN :AntInicial AND :AntFinal)")};
    QList<Variant> linhas, comHorarios, pares;
    for (const TLinhaReceitaBruta& l : P.Linhas) {
        linhas << l.Id;
        if (!l.Horarios.isEmpty())
            comHorarios << l.Id;
    }
    w << QStringLiteral("Linha.Id IN (%1)").arg(KyBindList("Linha", linhas, b));
    if (!P.Agencias.isEmpty()) {
        QList<Variant> ids;
        for (int id : P.Agencias)
            ids << id;
        w << QStringLiteral("AgenciaEmitente.Secc_Id IN (%1)").arg(KyBindList("Agencia", ids, b));
    }
    // The type is decided per ticket, from the states where it boards and alights, not per line. A
    // ticket that starts and ends in one state is 'Estadual' even if its line goes on into
    // another.
    if (!P.Linha_Tipo.isEmpty()) {
        w << QStringLiteral("IF(UFEmbarque.Id = UFDesembarque.Id, 'Estadual', 'Federal') = :Linha_Tipo");
        b.push_back({"Linha_Tipo", P.Linha_Tipo});
    }
    if (!P.Empresa_Codigo.isEmpty()) {
        w << QStringLiteral("Passagem.Codigo = :Empresa_Codigo");
        b.push_back({"Empresa_Codigo", P.Empresa_Codigo});
    }
    // The ticket's direction is relative to its line, so both are combined: '1' on a 'Norte' line
    // is 'Norte', '2' on that line is 'Sul', and '2' on a 'Sul' line is 'Norte'. Whatever matches
    // neither pair counts as 'Sul'.
    if (!P.Viagem_Sentido.isEmpty()) {
        w << QStringLiteral("IF((Linha.Sentido = 'Norte' AND Passagem.Sentido = '1')"
                            " OR (Linha.Sentido = 'Sul' AND Passagem.Sentido = '2'), 'Norte', 'Sul') = :Sentido");
        b.push_back({"Sentido", P.Viagem_Sentido});
    }
    // Zero stands for no granting authority chosen and adds no condition.
    if (P.PoderConcedente_Id != 0) {
        w << QStringLiteral("Linha.PoderConcedente_Id = :PoderConcedente_Id");
        b.push_back({"PoderConcedente_Id", P.PoderConcedente_Id});
    }
    if (!comHorarios.isEmpty()) {
        // A line with schedules listed counts the departures whose confirmed trip is of one of them.
        QStringList tuplas;
        int n = 0;
        for (const TLinhaReceitaBruta& l : P.Linhas)
            for (int h : l.Horarios) {
                // A deque keeps references to its elements valid while it grows, so nl still holds
                // after nh is added; a vector could move it. The number goes up after the second
                // name, which gives the pairs HL0 and HH0, then HL1 and HH1.
                const QByteArray& nl = nomes.emplace_back("HL" + QByteArray::number(n));
                const QByteArray& nh = nomes.emplace_back("HH" + QByteArray::number(n++));
                tuplas << QStringLiteral("(:%1, :%2)").arg(QLatin1String(nl), QLatin1String(nh));
                b.push_back({nl.constData(), l.Id});
                b.push_back({nh.constData(), h});
            }
        // Lines without listed schedules pass through the NOT IN. For the others the departure's
        // trip is looked up by schedule direction, date and time, the lowest trip id winning if
        // several fit. With no confirmed trip the schedule becomes 0, so the ticket is dropped
        // unless a pair with 0 is listed.
        w << QStringLiteral(R"((Linha.Id NOT IN (%1) OR (Linha.Id, IFNULL((
        SELECT Viagem.Horario_Id
          FROM Viagem JOIN Horario ON Horario.Id = Viagem.Horario_Id
         WHERE Horario.Linha_Id = Linha.Id AND Horario.Sentido = IF(Passagem.Sentido = '1', 'Ida', 'Volta')
           AND Viagem.DataSaida = Passagem.Saida AND Viagem.HoraSaida = Passagem.HorInic AND Viagem.Confirmado
         ORDER BY Viagem.Id LIMIT 1), 0)) IN (%2)))")
                 .arg(KyBindList("ComHorario", comHorarios, b), tuplas.join(QStringLiteral(", ")));
    }
    // The tickets of the sale-date key first, then their line and their three sections, each from
    // a table of its own worked out once (a line with its ends, authority and company rows; a
    // section with its state), where each ticket looked up fifteen rows. A line's company rows
    // still count its tickets again, as the join did. The order is fixed, so the server spends no
    // time weighing the orders of the tables; the tables are kept whole, each read once.
    const QString locais = QStringLiteral(R"((SELECT Seccionamento.Id AS Secc_Id, Seccionamento.Codigo, UF.Id
          FROM Seccionamento
          JOIN Localidade ON Localidade.Id = Seccionamento.Localidade_Id
          JOIN UF ON UF.Id = Localidade.UF_Id))");
    // Principal is 1 for the main period and 0 for the comparison, which holds only while the
    // compared days lie before Inicial. Insurance and ferry count as fare: fare 50, insurance 2,
    // ferry 3, toll 4 and boarding fee 6 give Receita_Tarifa 55 and Receita_Total 65. IFNULL stops
    // one null part from making the whole sum null. The joins are inner, so a ticket whose agency
    // or section codes are not found is not counted.
    const QString sql =
        QStringLiteral(
            R"(SET STATEMENT optimizer_switch='derived_merge=off' FOR SELECT STRAIGHT_JOIN Linha.Id AS Linha_Id, MIN(Linha.Codigo) AS Linha_Codigo,
       MIN(Linha.Descricao) AS Linha_Descricao,
       MIN(Linha.EmpresaNomeUsual) AS Linha_EmpresaNomeUsual, Passagem.Venda >= :Inicial AS Principal,
       COUNT(*) AS QtdPassagem,
       SUM(IFNULL(Passagem.Tarifa, 0) + IFNULL(Passagem.Seguro, 0) + IFNULL(Passagem.Balsa, 0)) AS Receita_Tarifa,
       SUM(IFNULL(Passagem.Pedagio, 0)) AS Receita_Pedagio, SUM(IFNULL(Passagem.TaxaEmb, 0)) AS Receita_TaxaEmbarque,
       SUM(IFNULL(Passagem.Tarifa, 0) + IFNULL(Passagem.Seguro, 0) + IFNULL(Passagem.Pedagio, 0)
           + IFNULL(Passagem.Balsa, 0) + IFNULL(Passagem.TaxaEmb, 0)) AS Receita_Total
  FROM RoDaz.MVDQA50 AS Passagem FORCE INDEX (Venda)
  JOIN )")
        + locais + QStringLiteral(R"( AS AgenciaEmitente ON AgenciaEmitente.Codigo = Passagem.CodAgExt
  JOIN (SELECT Linha.Id, Linha.Codigo, Linha.Sentido, Linha.PoderConcedente_Id,
               CONCAT(OrigemLinha.Nome, ' x ', DestinoLinha.Nome) AS Descricao, Empresa.NomeUsual AS EmpresaNomeUsual
          FROM Linha
          JOIN Seccionamento AS OrigemLinha ON OrigemLinha.Id = Linha.SeccionamentoOrigem_Id
          JOIN Seccionamento AS DestinoLinha ON DestinoLinha.Id = Linha.SeccionamentoDestino_Id
          JOIN PoderConcedente ON PoderConcedente.Id = Linha.PoderConcedente_Id
          JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Linha.Pessoa_Id
          JOIN Pessoa AS Empresa ON Empresa.Id = Linha.Pessoa_Id) AS Linha ON Linha.Codigo = Passagem.CodLin
  JOIN )")
        + locais + QStringLiteral(R"( AS UFEmbarque ON UFEmbarque.Codigo = IFNULL(Passagem.CodEmb, Passagem.CodOrig)
  JOIN )")
        + locais
        + QStringLiteral(R"( AS UFDesembarque ON UFDesembarque.Codigo = IFNULL(Passagem.Desemb, Passagem.CodDes)
 WHERE )")
        + w.join(QStringLiteral("\n   AND ")) + QStringLiteral("\n GROUP BY Linha.Id, Principal");
    QHash<int, TLida> r;
    auto q = KyOpenQuery(Conexao, sql, b);
    // The two fields are looked up once and read again on each row.
    const Field& fId = q->FieldByName("Linha_Id");
    const Field& fPrincipal = q->FieldByName("Principal");
    for (q->First(); !q->Eof(); q->Next()) {
        // Creates the line's entry on its first row and finds it again on the second, so the two
        // periods may come in either order.
        TLida& l = r[fId.AsInteger()];
        // The texts are cut to the sizes that Campos gives their columns.
        l.Codigo = q->FieldByName("Linha_Codigo").AsString().left(20);
        l.Descricao = q->FieldByName("Linha_Descricao").AsString().left(50);
        l.Empresa = q->FieldByName("Linha_EmpresaNomeUsual").AsString().left(20);
        const bool atual = fPrincipal.AsInteger() != 0;
        // Plain assignment is enough, since the grouping yields at most one row per line and
        // period.
        TFiguras& f = atual ? l.Atual : l.Anterior;
        f.Qtd = q->FieldByName("QtdPassagem").AsFloat();
        f.Tarifa = q->FieldByName("Receita_Tarifa").AsCurrency();
        f.Pedagio = q->FieldByName("Receita_Pedagio").AsCurrency();
        f.TaxaEmbarque = q->FieldByName("Receita_TaxaEmbarque").AsCurrency();
        f.Total = q->FieldByName("Receita_Total").AsCurrency();
        l.TemAtual = l.TemAtual || atual;
    }
    return r;
}

} // namespace

// Returns the message to show, or nothing if the period is good. A single day passes, as both ends
// may be equal. The same-year rule matters because the comparison is made with one year: a period
// from December to January would have no single year to set it against.
std::optional<QString> VerificarPeriodoReceitaBruta(const TPeriodoVenda& Periodo)
{
    if (Periodo.Final < Periodo.Inicial)
        return QStringLiteral("Período inválido.");
    if (Periodo.Inicial.toQDate().year() != Periodo.Final.toQDate().year())
        return QStringLiteral("A data inicial e final devem pertencer ao mesmo ano.");
    return std::nullopt;
}

// Looks at the year of the first day alone, which is enough once VerificarPeriodoReceitaBruta has
// accepted the period. For sales in 2024, 2023 is accepted and 2024 refused.
std::optional<QString> VerificarAnoReceitaBruta(const TPeriodoVenda& Periodo, int AnoComparacao)
{
    if (AnoComparacao >= Periodo.Inicial.toQDate().year())
        return QStringLiteral("O ano de comparação deve ser menor que o ano do período de venda.");
    return std::nullopt;
}

int AdicionarLinhasComReceita(TKyClientDataSet& Lista, SqlConnection& Conexao)
{
    // The ends are outer joins with empty text for a missing name, because CONCAT gives null if
    // one part is null; a line without a destination still gets its origin followed by " x ".
    auto q = KyOpenQuery(Conexao, QStringLiteral(R"(SELECT Linha.Id, Linha.Codigo,
       CONCAT(IFNULL(Origem.Nome, ''), ' x ', IFNULL(Destino.Nome, '')) AS Descricao,
       PessoaEmpresa.Codigo AS Empresa_Codigo, Pessoa.NomeUsual AS Empresa_NomeUsual
  FROM Linha
  JOIN Pessoa ON Pessoa.Id = Linha.Pessoa_Id
  JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Pessoa.Id
  LEFT JOIN Seccionamento AS Origem ON Origem.Id = Linha.SeccionamentoOrigem_Id
  LEFT JOIN Seccionamento AS Destino ON Destino.Id = Linha.SeccionamentoDestino_Id
 WHERE Linha.Tipo = 'Rodoviário'
 ORDER BY PessoaEmpresa.Codigo, Linha.Codigo)"));
    // A row still being edited is settled before the index changes and the search starts.
    Lista.CheckBrowseMode();
    const QString ordem = Lista.IndexFieldNames();
    const DisabledControls quieto(Lista, DisabledControls::FirstRecord);
    // Declared after quieto, so it runs first on the way out: the list has its old order back
    // before its controls are enabled, on an exception too.
    auto restaurar = qScopeGuard([&] { Lista.setIndexFieldNames(ordem); });
    // FindKey searches the fields of the index, so the list is ordered by Id while lines are
    // added.
    Lista.setIndexFieldNames(QStringLiteral("Id"));
    int n = 0;
    for (q->First(); !q->Eof(); q->Next()) {
        // Keeps a line already listed with the group it has. It also catches a line that the query
        // returns twice because its company has several PessoaEmpresa rows, as the first one has
        // been posted by then.
        if (Lista.FindKey({q->FieldByName("Id").Value()}))
            continue;
        Lista.Append();
        Lista.ForceValue(QStringLiteral("Id"), q->FieldByName("Id").Value());
        Lista.ForceValue(QStringLiteral("Codigo"), q->FieldByName("Codigo").Value());
        Lista.ForceValue(QStringLiteral("Descricao"), q->FieldByName("Descricao").AsString().left(148));
        // The added lines share group 0, so ProcessarDemoReceitaBruta sees no group change among
        // them.
        Lista.ForceValue(QStringLiteral("Grupo_Id"), 0);
        Lista.ForceValue(QStringLiteral("Grupo_Descricao"), SGrupoLinhasComReceita);
        Lista.ForceValue(QStringLiteral("Grupo_EmpresaCodigo"), q->FieldByName("Empresa_Codigo").AsString().left(10));
        Lista.ForceValue(QStringLiteral("Grupo_EmpresaNomeUsual"),
                         q->FieldByName("Empresa_NomeUsual").AsString().left(30));
        Lista.Post();
        ++n;
    }
    return n;
}

// Gathers the pairs by line first, then walks the list once. A line without pairs gets an empty
// schedule list, which the query takes as no restriction; pairs of lines not in the list are
// ignored.
std::vector<TLinhaReceitaBruta> LinhasReceitaBruta(TKyClientDataSet& Lista,
                                                   const std::vector<std::pair<int, int>>& Horarios)
{
    Lista.CheckBrowseMode();
    QHash<int, QList<int>> porLinha;
    for (const auto& [linha, horario] : Horarios)
        porLinha[linha] << horario;
    std::vector<TLinhaReceitaBruta> r;
    const DisabledControls quieto(Lista, DisabledControls::RestoreCursor);
    for (Lista.First(); !Lista.Eof(); Lista.Next()) {
        const int id = Lista.FieldByName("Id").AsInteger();
        r.push_back({.Id = id,
                     .Grupo_Id = Lista.FieldByName("Grupo_Id").AsInteger(),
                     .Grupo_Descricao = Lista.FieldByName("Grupo_Descricao").AsString(),
                     .Grupo_EmpresaNomeUsual = Lista.FieldByName("Grupo_EmpresaNomeUsual").AsString(),
                     .Horarios = porLinha.value(id)});
    }
    return r;
}

void PrepararDemoReceitaBruta(TKyClientDataSet& Demo)
{
    Demo.Criar(Campos);
    formatar(Demo);
}

// Walks P.Linhas in the given order and does not sort, so lines of one group must stand together:
// a group split in two gets two totals.
void ProcessarDemoReceitaBruta(TKyClientDataSet& Demo, SqlConnection& Conexao, const TParametrosReceitaBruta& P,
                               const std::function<void()>& Passo)
{
    // Nothing of a build that did not end stays as the statement.
    Demo.Criar(Campos);
    formatar(Demo);
    const QHash<int, TLida> lidas = ler(Conexao, P);

    std::vector<std::vector<Variant>> linhas;
    // The reference returned points into linhas and holds until the next row is added, which may
    // move the rows. Fill a row before calling this again, as totalGrupo does. Columns not set
    // here or by the caller stay unassigned.
    const auto linha = [&](int quebra, const QString& descricao, const QString& empresa) -> std::vector<Variant>& {
        linhas.emplace_back(cColunas);
        std::vector<Variant>& r = linhas.back();
        r[cQuebra] = quebra;
        r[cDescricao] = descricao.left(50);
        r[cEmpresa] = empresa.left(20);
        return r;
    };
    TFiguras grupoAtual, grupoAnterior, geralAtual, geralAnterior;
    int grupoId = 0;
    QString grupoDescricao, grupoEmpresa;
    // Closes the group described by grupoId, grupoDescricao and grupoEmpresa, so it must run
    // before these take the next line's values. It also passes the group's sums to the grand total
    // and clears them for the next group.
    const auto totalGrupo = [&] {
        std::vector<Variant>& r =
            linha(1, QStringLiteral("TOTAL ") + grupoEmpresa + QLatin1Char(' ') + grupoDescricao, grupoEmpresa);
        r[cGrupo] = grupoId;
        escrever(r, grupoAtual, grupoAnterior);
        geralAtual += grupoAtual;
        geralAnterior += grupoAnterior;
        linha(2, QString(), QString());
        grupoAtual = grupoAnterior = {};
    };
    bool vendeu = false;
    // Lines A and B of group 1 and company X, then C of group 2 and company Y, all with sales,
    // give: A, B, total of group 1, blank row, row of company Y, C, total of group 2, blank row,
    // grand total.
    for (std::size_t i = 0; i < P.Linhas.size(); ++i) {
        const TLinhaReceitaBruta& l = P.Linhas[i];
        if (i > 0) {
            // Compares with the previous line of the list, sold or not, so a group without any
            // sales still gets its total row.
            if (l.Grupo_Id != P.Linhas[i - 1].Grupo_Id)
                totalGrupo();
            if (l.Grupo_EmpresaNomeUsual != P.Linhas[i - 1].Grupo_EmpresaNomeUsual)
                linha(2, QString(), l.Grupo_EmpresaNomeUsual);
        }
        grupoId = l.Grupo_Id;
        grupoDescricao = l.Grupo_Descricao;
        grupoEmpresa = l.Grupo_EmpresaNomeUsual;
        const auto achada = lidas.constFind(l.Id);
        // A line without sales in the period has no row, nor its comparison figures.
        if (achada != lidas.cend() && achada->TemAtual) {
            std::vector<Variant>& r = linha(0, achada->Descricao, achada->Empresa);
            r[cLinhaId] = l.Id;
            r[cCodigo] = achada->Codigo;
            escrever(r, achada->Atual, achada->Anterior);
            grupoAtual += achada->Atual;
            grupoAnterior += achada->Anterior;
            vendeu = true;
        }
        // Runs for lines without sales too, so the calls add up to the size of P.Linhas.
        if (Passo)
            Passo();
    }
    if (!vendeu)
        throw EInformation(QStringLiteral("Nenhum registro encontrado."));
    // The last group has no following line to close it. This must come before the grand total,
    // which is fed by the group totals alone.
    totalGrupo();
    escrever(linha(2, QStringLiteral("TOTAL GERAL"), QString()), geralAtual, geralAnterior);

    // The dataset takes the finished rows in one go; until here it was empty.
    Demo.Criar(Campos, std::move(linhas));
    formatar(Demo);
    Demo.First();
}
