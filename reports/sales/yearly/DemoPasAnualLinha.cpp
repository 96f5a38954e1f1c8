/*
 * Builds a yearly statement of bus lines, month by month, and a second list with each line's share
 * of its group and company. One query reads the figures by line and month; the rows are then put
 * together in memory, with totals by group, by company and overall. Shares are filled in later
 * passes, because a total is known only after its last line. Rows are plain vectors of Variant
 * whose positions match the field definitions, so the enums, the name tables and the column
 * arithmetic must change together. Both datasets are emptied first and filled only at the end, so
 * a build that fails leaves them empty.
 */
#include "DemoPasAnualLinha.h"

#include "Exception.h"
#include "KyDBClient.h"
#include "KyDBUtils.h"
#include "KyNumberFormats.h"
#include "KyQuery.h"
#include "SqlConnection.h"

#include <QByteArray>
#include <QHash>

#include <array>
#include <deque>

// The prefixes go into field names, such as JAN_Receita, and the full names into the column
// titles. Both are indexed by month from 0, while the query and the parameters count months from
// 1.
const char* const MesesPrefixo[12] = {"JAN", "FEV", "MAR", "ABR", "MAI", "JUN",
                                      "JUL", "AGO", "SET", "OUT", "NOV", "DEZ"};
const char* const MesesNome[12] = {"Janeiro", "Fevereiro", "Março",    "Abril",   "Maio",     "Junho",
                                   "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};

namespace {

// The seven figures of a month block and the four of a month of the representativeness.
const char* const FigurasAnual[7] = {"QtdPassagem", "Receita",    "QtdViagem", "KmPercurso",
                                     "QtdPoltrona", "MediaValor", "ReceitaKm"};
// Runs parallel to FigurasAnual. The first five figures also keep the order of TMes::v; the last
// two are ratios and are never accumulated.
const char* const RotulosAnual[7] = {"Passagens", "Receita", "Viagens", "Km", "Poltronas", "Média valor", "Receita/KM"};
const char* const FigurasRepresentatividade[4] = {"PassagemGrupo", "PassagemGeral", "ReceitaGrupo", "ReceitaGeral"};
const char* const RotulosRepresentatividade[4] = {"Passagem GRUPO", "Passagem GERAL", "Receita GRUPO", "Receita GERAL"};

// Positions in a statement row, in the order of the first eight definitions of TNomesAnual::Demo.
// Month figures follow at aMeses + month * 7 + figure, so March revenue is 8 + 2 * 7 + 1 = 23, and
// a row has 8 + 84 = 92 columns.
enum { aQuebraGrupo, aQuebraEmpresa, aEmpresa, aGrupo, aSeqGrupo, aSeqGeral, aCodigo, aDescricao, aMeses };
// The same for the shares: rMeses + month * 4 + figure, which gives 2 + 48 = 50 columns.
enum { rCodigo, rDescricao, rMeses };

// Tickets, revenue, trips, km and seats of the twelve months.
struct TMes {
    // Indexes 0 to 4 in the order named above; the ratio helpers rely on revenue at 1, tickets at
    // 0 and km at 3.
    double v[5] = {0, 0, 0, 0, 0};
};
using TAno = std::array<TMes, 12>;

// The names of the fields must outlive the datasets' definitions built from them.
struct TNomesAnual {
    // A deque, because growing it at the end leaves references to its elements valid: the
    // constructor still uses the name n after adding the title r. A vector could move its elements
    // and leave n dangling.
    std::deque<QByteArray> Nomes;
    std::vector<TKyCampoMemoria> Demo, Representatividade;
    TNomesAnual()
    {
        // Six working columns, flagged coOculto, come before the code and the description. They
        // carry the row's kind and keys, which the later passes use to find totals and share rows.
        Demo = {{"Quebra_Grupo", ftInteger, 0, nullptr, 0, coOculto},
                {"Quebra_Empresa", ftInteger, 0, nullptr, 0, coOculto},
                {"Linha_EmpresaNomeUsual", ftString, 50, nullptr, 0, coOculto},
                {"Linha_GrupoID", ftInteger, 0, nullptr, 0, coOculto},
                {"Linha_GrupoID_SequencialGrupo", ftInteger, 0, nullptr, 0, coOculto},
                {"Linha_GrupoID_SequencialGeral", ftInteger, 0, nullptr, 0, coOculto},
                {"Linha_Codigo", ftString, 20, "Código", 7},
                {"Linha_Descricao", ftString, 50, "Descrição", 40}};
        Representatividade = {{"Linha_Codigo", ftString, 20, "Código", 7},
                              {"Linha_Descricao", ftString, 50, "Descrição", 40}};
        // Month outside and figure inside gives the layout the column arithmetic expects; swapping
        // the loops would put figures under the wrong month.
        for (int m = 0; m < 12; ++m) {
            for (int f = 0; f < 7; ++f) {
                const QByteArray& n = Nomes.emplace_back(QByteArray(MesesPrefixo[m]) + '_' + FigurasAnual[f]);
                const QByteArray& r = Nomes.emplace_back(QByteArray(MesesNome[m]) + '\n' + QByteArray(RotulosAnual[f]));
                // Revenue and km of January and February are 15 wide, the other month columns 10.
                const bool largo = m < 2 && (f == 1 || f == 3);
                Demo.push_back({n.constData(), ftFloat, 0, r.constData(), largo ? 15 : 10});
            }
            for (int f = 0; f < 4; ++f) {
                const QByteArray& n =
                    Nomes.emplace_back(QByteArray(MesesPrefixo[m]) + '_' + FigurasRepresentatividade[f]);
                const QByteArray& r =
                    Nomes.emplace_back(QByteArray(MesesNome[m]) + '\n' + QByteArray(RotulosRepresentatividade[f]));
                Representatividade.push_back({n.constData(), ftFloat, 0, r.constData(), 10});
            }
        }
    }
};

const TNomesAnual& nomesAnual()
{
    // Built on the first call and kept until the program ends, so the raw name and title pointers
    // inside stay valid for both datasets.
    static const TNomesAnual n;
    return n;
}

void formatarAnual(TKyClientDataSet& Demo, TKyClientDataSet& Repr)
{
    const TNomesAnual& n = nomesAnual();
    for (std::size_t i = aMeses; i < n.Demo.size(); ++i) {
        // Turns a column back into its figure: column 23 gives (23 - 8) % 7 = 1, revenue. Revenue,
        // km and the two ratios get the two-decimal format; tickets, trips and seats keep the
        // default.
        const int f = int(i - aMeses) % 7;
        // Counts plain, so that the share rows show their decimals.
        if (f == 1 || f == 3 || f == 5 || f == 6)
            SetFieldDisplay(Demo, QString::fromLatin1(n.Demo[i].Nome), QString::fromUtf8(n.Demo[i].Rotulo),
                            n.Demo[i].Largura, FmtNumber2);
    }
    for (std::size_t i = rMeses; i < n.Representatividade.size(); ++i)
        SetFieldDisplay(Repr, QString::fromLatin1(n.Representatividade[i].Nome),
                        QString::fromUtf8(n.Representatividade[i].Rotulo), 10, FmtNumber2);
}

struct TLidaMes {
    QString Codigo, Descricao, Empresa;
    double Qtd = 0, Receita = 0, Viagens = 0, Km = 0, Poltronas = 0;
    // Variants rather than doubles, so that a ratio the query could not work out stays null
    // instead of turning into zero.
    Variant Media, ReceitaKm;
};

// Every line's figures of every month of the range: (line id, month) -> figures.
QHash<QPair<int, int>, TLidaMes> ler(SqlConnection& Conexao, const TParametrosPasAnual& P)
{
    // The months must be 1 to 12. The range lies within one year, so the month number alone
    // identifies a month in the result's key.
    const QDate de(P.Ano, P.MesInicial, 1);
    // The last day comes from the first of the next month minus one, which handles month lengths
    // and leap years: February 2024 ends on the 29th, and December rolls into the next year and
    // back to the 31st.
    const QDate ate = QDate(P.Ano, P.MesFinal, 1).addMonths(1).addDays(-1);
    // One of two fixed texts, put in for %1 in the month and in the date filter alike. By sale
    // date, a departure with tickets sold in two months appears, and counts as a trip, in both.
    const QString data = P.DataSaida ? QStringLiteral("Passagem.Saida") : QStringLiteral("Passagem.Venda");
    // Keeps the generated bind names alive while b points to them; being a deque, it also keeps nl
    // valid when nh is added.
    std::deque<QByteArray> nomes;
    SqlBinds b{{"Inicial", TDateTime::fromQDate(de), ftDate}, {"Final", TDateTime::fromQDate(ate), ftDate}};
    QList<Variant> linhas, comHorarios;
    QStringList tuplas;
    int n = 0;
    for (const TLinhaAnual& l : P.Linhas) {
        linhas << l.Id;
        if (!l.Horarios.isEmpty())
            comHorarios << l.Id;
        // Each schedule gets its own numbered pair of binds, the counter running on across lines:
        // two schedules give (:HL0, :HH0), (:HL1, :HH1).
        for (int h : l.Horarios) {
            const QByteArray& nl = nomes.emplace_back("HL" + QByteArray::number(n));
            const QByteArray& nh = nomes.emplace_back("HH" + QByteArray::number(n++));
            tuplas << QStringLiteral("(:%1, :%2)").arg(QLatin1String(nl), QLatin1String(nh));
            b.push_back({nl.constData(), l.Id});
            b.push_back({nh.constData(), h});
        }
    }
    // The list would be empty, and the IN clause invalid, without lines, which is why the caller
    // refuses that case first. Likewise the schedule filter is left out when no line names
    // schedules. Otherwise a line passes either because it is not among those with schedules or
    // because its pair of line and schedule is listed. The statement's inner joins also drop
    // tickets whose departure matches no schedule and trip.
    const QString listaLinhas = KyBindList("Linha", linhas, b);
    // A line with schedules listed counts the trips of those only.
    const QString filtroHorario =
        comHorarios.isEmpty()
            ? QString()
            : QStringLiteral("\n WHERE Partida.Linha_Id NOT IN (%1) OR (Partida.Linha_Id, Horario.Id) IN (%2)")
                  .arg(KyBindList("ComHorario", comHorarios, b), tuplas.join(QStringLiteral(", ")));
    // The tickets summed by departure and month first, and the lines' own tables joined to those
    // sums (each of the line's company rows counting its tickets again, as a join a ticket did),
    // the discounts summed apart over the tickets they name: joined once a ticket, the line's five
    // tables and the discounts of the period cost the statement most of its time. Each trip's km
    // and seats worked out as Func_ViagemKmTotal and Func_ViagemQtdPoltrona do, in the statement.
    const QString sql =
        QStringLiteral(R"(SELECT Viagens.Linha_Id, Viagens.Mes, MIN(Viagens.Linha_Codigo) AS Linha_Codigo,
       MIN(Viagens.Linha_Descricao) AS Linha_Descricao, MIN(Viagens.Linha_EmpresaNomeUsual) AS Linha_EmpresaNomeUsual,
       COUNT(*) AS QtdViagem, IFNULL(SUM(Viagens.QtdPassagem), 0) AS QtdPassagem,
       IFNULL(SUM(Viagens.QtdPoltrona), 0) AS QtdPoltrona, IFNULL(SUM(Viagens.Receita), 0) AS Receita,
       IFNULL(SUM(Viagens.KmPercurso), 0) AS KmPercurso,
       SUM(Viagens.Receita) / NULLIF(SUM(Viagens.QtdPassagem), 0) AS MediaPorValor,
       SUM(Viagens.Receita) / NULLIF(SUM(Viagens.KmPercurso), 0) AS ReceitaPorKm
  FROM (SELECT Partida.*, Viagem.Id AS Viagem_Id,
               (SELECT MAX(LinhaKmTempo.KmPercurso) - MIN(LinhaKmTempo.KmPercurso)
                  FROM ItinerarioLinhaRota
                  STRAIGHT_JOIN ViagemItem ON ViagemItem.Viagem_Id = Viagem.Id AND ViagemItem.Ativa = 1
                  STRAIGHT_JOIN LinhaKmTempo ON LinhaKmTempo.Sentido = Horario.Sentido
                       AND LinhaKmTempo.ItinerarioLinhaRota_Id = ItinerarioLinhaRota.Id
                       AND LinhaKmTempo.ComplementoRota_Id = ViagemItem.ComplementoRota_Id
                 WHERE ItinerarioLinhaRota.Linha_Id = Horario.Linha_Id) AS KmPercurso,
               (SELECT IFNULL(MAX(VizoPoltronaItem.Numero), 0) FROM VizoPoltronaItem
                 WHERE VizoPoltronaItem.VizoPoltrona_Id = IFNULL(Viagem.VizoPoltrona_Id, Horario.VizoPoltrona_Id))
                 AS QtdPoltrona
          FROM (SELECT Linhas.Linha_Id, Linhas.Linha_Codigo, Linhas.Linha_Descricao, Linhas.Linha_EmpresaNomeUsual,
                       Vendas.Horario_Sentido, Vendas.Viagem_DataSaida, Vendas.Viagem_HoraSaida, Vendas.Mes,
                       Vendas.QtdPassagem * Linhas.Vezes AS QtdPassagem,
                       (Vendas.Receita - IFNULL(Descontos.Valor, 0)) * Linhas.Vezes AS Receita
                  FROM (SELECT Passagem.CodLin, Passagem.Sentido,
                               IF(Passagem.Sentido = '1', 'Ida', 'Volta') AS Horario_Sentido,
                               Passagem.Saida AS Viagem_DataSaida, Passagem.HorInic AS Viagem_HoraSaida,
                               MONTH(%1) AS Mes, COUNT(*) AS QtdPassagem,
                               SUM(IFNULL(Passagem.Tarifa, 0) + IFNULL(Passagem.Seguro, 0) + IFNULL(Passagem.Pedagio, 0)
                                   + IFNULL(Passagem.Balsa, 0) + IFNULL(Passagem.TaxaEmb, 0)) AS Receita
                          FROM RoDaz.MVDQA50 AS Passagem FORCE INDEX (%2)
                         WHERE Passagem.SitBilh = 'N'
                           AND Passagem.TipoBilh IN ('01', '02', '03', '07', '10', '11', '12', '13', '14', '15', '16',
                                                     '17', '18', '19', '20', '21', '22', '23', '26')
                           AND Passagem.Viagem IS NOT NULL AND %1 >= :Inicial AND %1 <= :Final
                         GROUP BY Passagem.CodLin, Passagem.Sentido, Passagem.Saida, Passagem.HorInic, Mes) AS Vendas
                  JOIN (SELECT Linha.Id AS Linha_Id, MIN(Linha.Codigo) AS Linha_Codigo,
                               MIN(CONCAT(OrigemLinha.Nome, ' x ', DestinoLinha.Nome)) AS Linha_Descricao,
                               MIN(Empresa.NomeUsual) AS Linha_EmpresaNomeUsual, COUNT(*) AS Vezes
                          FROM Linha
                          JOIN Seccionamento AS OrigemLinha ON OrigemLinha.Id = Linha.SeccionamentoOrigem_Id
                          JOIN Seccionamento AS DestinoLinha ON DestinoLinha.Id = Linha.SeccionamentoDestino_Id
                          JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Linha.Pessoa_Id
                          JOIN Pessoa AS Empresa ON Empresa.Id = PessoaEmpresa.Pessoa_Id
                         WHERE Linha.Id IN (%3)
                         GROUP BY Linha.Id) AS Linhas ON Linhas.Linha_Codigo = Vendas.CodLin
                  LEFT JOIN (SELECT Passagem.CodLin, Passagem.Sentido, Passagem.Saida, Passagem.HorInic,
                                    MONTH(%1) AS Mes, SUM(DescontoItem.ValorDesconto) AS Valor
                               FROM RoDaz.DescontoItem
                               JOIN RoDaz.MVDQA50 AS Passagem ON Passagem.Bilhete = DescontoItem.Bilhete
                                    AND Passagem.Codigo = DescontoItem.Empresa
                                    AND TRIM(Passagem.Modelo) = DescontoItem.Modelo
                                    AND TRIM(Passagem.Serie) = DescontoItem.Serie
                              WHERE Passagem.SitBilh = 'N'
                           AND Passagem.TipoBilh IN ('01', '02', '03', '07', '10', '11', '12', '13', '14', '15', '16',
                                                     '17', '18', '19', '20', '21', '22', '23', '26')
                           AND Passagem.Viagem IS NOT NULL AND %1 >= :Inicial AND %1 <= :Final
                              GROUP BY Passagem.CodLin, Passagem.Sentido, Passagem.Saida, Passagem.HorInic, Mes)
                            AS Descontos
                         ON Descontos.CodLin = Vendas.CodLin AND Descontos.Sentido <=> Vendas.Sentido
                        AND Descontos.Saida <=> Vendas.Viagem_DataSaida
                        AND Descontos.HorInic <=> Vendas.Viagem_HoraSaida AND Descontos.Mes <=> Vendas.Mes) AS Partida
          JOIN Horario ON Horario.Linha_Id = Partida.Linha_Id AND Horario.Sentido = Partida.Horario_Sentido
          JOIN Viagem ON Viagem.Horario_Id = Horario.Id AND Viagem.DataSaida = Partida.Viagem_DataSaida
               AND Viagem.HoraSaida = Partida.Viagem_HoraSaida%4) AS Viagens
 GROUP BY Viagens.Linha_Id, Viagens.Mes)")
            .arg(data, P.DataSaida ? QStringLiteral("IX_MVDQA50_DataSaida") : QStringLiteral("Venda"), listaLinhas,
                 filtroHorario);
    // A line and month without trips has no entry at all; the caller tells that from a month read
    // with zeros.
    QHash<QPair<int, int>, TLidaMes> r;
    auto q = KyOpenQuery(Conexao, sql, b);
    for (q->First(); !q->Eof(); q->Next()) {
        // The statement groups by line and month, so each record fills its own entry and
        // overwrites none.
        TLidaMes& l = r[{q->FieldByName("Linha_Id").AsInteger(), q->FieldByName("Mes").AsInteger()}];
        // Texts are cut to the sizes of the fields they will be stored in: 20 for the code, 50 for
        // the description and the company.
        l.Codigo = q->FieldByName("Linha_Codigo").AsString().left(20);
        l.Descricao = q->FieldByName("Linha_Descricao").AsString().left(50);
        l.Empresa = q->FieldByName("Linha_EmpresaNomeUsual").AsString().left(50);
        l.Qtd = q->FieldByName("QtdPassagem").AsFloat();
        l.Receita = q->FieldByName("Receita").AsFloat();
        l.Viagens = q->FieldByName("QtdViagem").AsFloat();
        l.Km = q->FieldByName("KmPercurso").AsFloat();
        l.Poltronas = q->FieldByName("QtdPoltrona").AsFloat();
        // Null when the month has no tickets, or no km for the ratio below, since the query
        // divides by NULLIF(..., 0).
        l.Media =
            q->FieldByName("MediaPorValor").IsNull() ? Variant() : Variant(q->FieldByName("MediaPorValor").AsFloat());
        l.ReceitaKm =
            q->FieldByName("ReceitaPorKm").IsNull() ? Variant() : Variant(q->FieldByName("ReceitaPorKm").AsFloat());
    }
    return r;
}

using TLinhaDemo = std::vector<Variant>;

// The five figures of a month of the row into an accumulator month, and back with the ratios.
void carregar(const TLinhaDemo& r, TAno& a)
{
    // Overwrites the accumulator rather than adding to it, so the caller may reuse one TAno for
    // row after row.
    for (int m = 0; m < 12; ++m)
        for (int f = 0; f < 5; ++f)
            a[std::size_t(m)].v[f] = r[std::size_t(aMeses + m * 7 + f)].toDouble();
}
void escreverTotais(TLinhaDemo& r, const TAno& a)
{
    for (int m = 0; m < 12; ++m) {
        const TMes& x = a[std::size_t(m)];
        for (int f = 0; f < 5; ++f)
            r[std::size_t(aMeses + m * 7 + f)] = x.v[f];
        // Ratios of a total are worked out again from its sums, not averaged from the lines. With
        // 100 tickets for 1000 and 300 for 6000 the mean is 7000 / 400 = 17.5, where averaging 10
        // and 20 would give 15.
        r[std::size_t(aMeses + m * 7 + 5)] = CalcularRazao(x.v[1], x.v[0]);
        r[std::size_t(aMeses + m * 7 + 6)] = CalcularRazao(x.v[1], x.v[3]);
    }
}
void escreverPercentuais(TLinhaDemo& r, const TAno& parte, const TAno& todo)
{
    // Fills the five summed figures only; the two ratio columns of a share row stay null, as a
    // share of an average has no meaning.
    for (int m = 0; m < 12; ++m)
        for (int f = 0; f < 5; ++f)
            r[std::size_t(aMeses + m * 7 + f)] =
                CalcularPercentual(parte[std::size_t(m)].v[f], todo[std::size_t(m)].v[f]);
}

} // namespace

double CalcularRazao(double a, double b)
{
    // A zero or negative side gives 0, which also rules out dividing by zero. Otherwise the result
    // is rounded to two decimals: 1000 over 3 gives 333.33.
    return a > 0 && b > 0 ? double(RoundDec(2, a / b)) : 0.0;
}

double CalcularPercentual(double a, double b)
{
    // Same guard and rounding as CalcularRazao: 50 of 800 gives 6.25, and a zero or negative part
    // or whole gives 0.
    return a > 0 && b > 0 ? double(RoundDec(2, a * 100 / b)) : 0.0;
}

void PrepararDemoPasAnual(TKyClientDataSet& Demo, TKyClientDataSet& Representatividade)
{
    Demo.Criar(nomesAnual().Demo);
    Representatividade.Criar(nomesAnual().Representatividade);
    // Display formats are set after Criar, since they apply to the fields it defines;
    // ProcessarDemoPasAnual repeats this when it creates the datasets again with rows.
    formatarAnual(Demo, Representatividade);
}

void ProcessarDemoPasAnual(TKyClientDataSet& Demo, TKyClientDataSet& Representatividade, SqlConnection& Conexao,
                           const TParametrosPasAnual& P, const std::function<void()>& Passo)
{
    // Nothing of a build that did not end stays as the statement.
    PrepararDemoPasAnual(Demo, Representatividade);
    // Thrown after the datasets were emptied, so the previous statement is gone even when no line
    // was chosen. The rest of the function relies on at least one line.
    if (P.Linhas.empty())
        throw Exception(QStringLiteral("É obrigatório informar o grupo de linha."));
    const QHash<QPair<int, int>, TLidaMes> lidas = ler(Conexao, P);
    const std::size_t colunas = nomesAnual().Demo.size();
    std::vector<TLinhaDemo> linhas;
    // Appends a row and returns a reference that holds only until the next call, as the vector may
    // reallocate; fill a row completely before asking for another. Cells not set stay null, and
    // the later passes use that to tell row kinds apart. The break value is 0 for a line, 1 for a
    // group total and 2 for the remaining rows.
    const auto nova = [&](int quebra, const QString& descricao, const QString& empresa) -> TLinhaDemo& {
        linhas.emplace_back(colunas);
        TLinhaDemo& r = linhas.back();
        r[aQuebraGrupo] = quebra;
        r[aDescricao] = descricao.left(50);
        r[aEmpresa] = empresa.left(50);
        return r;
    };
    // Each read figure is added to all three at once. The group's is cleared after its total row
    // and the company's after its own, while the overall one runs to the end.
    TAno grupo{}, empresa{}, geral{};
    int grupoId = 0, ordinal = 0;
    QString grupoDescricao, empresaNome;
    const auto totalGrupo = [&] {
        // Adds four rows: the total, the two share rows and a blank one. The share rows get no
        // figures yet, because the company's and the overall totals are still growing; they are
        // only marked through aSeqGrupo or aSeqGeral. Later passes test whether the mark is there,
        // not its number.
        TLinhaDemo& t = nova(1, QStringLiteral("TOTAL ") + empresaNome + u' ' + grupoDescricao, empresaNome);
        t[aGrupo] = grupoId;
        escreverTotais(t, grupo);
        ++ordinal;
        nova(2, QStringLiteral("% Total grupo"), empresaNome)[aSeqGrupo] = ordinal;
        nova(2, QStringLiteral("% Total geral"), empresaNome)[aSeqGeral] = ordinal;
        nova(2, QString(), empresaNome);
        grupo = {};
    };
    // The share of each group total of the company in the company's totals held now.
    const auto percentualGrupo = [&](const QString& c) {
        // Relies on the row order: a group total comes before its own share row, so doGrupo holds
        // the right group when the share row is reached. With 100 of the company's 400 January
        // tickets the share is 25. It must run before totalEmpresa, which clears the company's
        // totals.
        TAno doGrupo{};
        for (TLinhaDemo& r : linhas) {
            if (r[aEmpresa].toString() != c)
                continue;
            if (r[aQuebraGrupo].toInt() == 1)
                carregar(r, doGrupo);
            else if (!r[aSeqGrupo].isNullOrUnassigned())
                escreverPercentuais(r, doGrupo, empresa);
        }
    };
    const auto totalEmpresa = [&] {
        // The company total has break value 2, so the passes looking for group totals skip it;
        // aQuebraEmpresa is what marks it.
        TLinhaDemo& t = nova(2, empresaNome + QStringLiteral(" TOTAL GERAL"), empresaNome);
        t[aQuebraEmpresa] = 1;
        escreverTotais(t, empresa);
        empresa = {};
    };
    // Breaks are found by comparing a line with the one before, so the lines must come ordered by
    // company and group; a group split in two places would get two total rows.
    for (std::size_t i = 0; i < P.Linhas.size(); ++i) {
        const TLinhaAnual& l = P.Linhas[i];
        // The first line has no group before it to close. The company is compared only when the
        // group changes, so a group is taken to belong to one company.
        if (i > 0 && l.Grupo_Id != grupoId) {
            // Closes the old group while grupoId and the names still describe it; they take the
            // new line's values further down. The group total comes first because the company's
            // share pass needs its row.
            totalGrupo();
            if (l.Grupo_EmpresaNomeUsual != empresaNome) {
                percentualGrupo(empresaNome);
                totalEmpresa();
                nova(2, QString(), l.Grupo_EmpresaNomeUsual);
            }
        }
        grupoId = l.Grupo_Id;
        grupoDescricao = l.Grupo_Descricao;
        empresaNome = l.Grupo_EmpresaNomeUsual;
        TLinhaDemo& r = nova(0, l.Descricao, l.Grupo_EmpresaNomeUsual);
        r[aCodigo] = l.Codigo.left(20);
        r[aGrupo] = l.Grupo_Id;
        // Months outside the range, and months without trips, show zeros rather than blanks, and
        // their ratios too.
        for (std::size_t c = aMeses; c < colunas; ++c)
            r[c] = 0.0;
        for (int m = P.MesInicial; m <= P.MesFinal; ++m) {
            const auto achada = lidas.constFind({l.Id, m});
            // Nothing is added to the totals for a missing month, and the line keeps the code and
            // description from the parameters if no month was read.
            if (achada == lidas.cend())
                continue;
            // The query's own code, description and company (the line's).
            r[aCodigo] = achada->Codigo;
            r[aDescricao] = achada->Descricao;
            r[aEmpresa] = achada->Empresa;
            // The month counts from 1 here. For March, b is 8 + 2 * 7 = 22: tickets at 22, revenue
            // at 23, up to seats at 26, then the ratios at 27 and 28.
            const std::size_t b = std::size_t(aMeses + (m - 1) * 7);
            const double v[5] = {achada->Qtd, achada->Receita, achada->Viagens, achada->Km, achada->Poltronas};
            for (int f = 0; f < 5; ++f) {
                r[b + std::size_t(f)] = v[f];
                for (TAno* a : {&grupo, &empresa, &geral})
                    (*a)[std::size_t(m - 1)].v[f] += v[f];
            }
            // Replaces the zero set above and may put null there, so a month with trips but no km
            // shows an empty ratio.
            r[b + 5] = achada->Media;
            r[b + 6] = achada->ReceitaKm;
        }
        // Called once for each line, after the query has already been read; an empty function is
        // allowed.
        if (Passo)
            Passo();
    }
    // The loop closes a group or company only when the next one starts, so the last ones are
    // closed here, in the same order: group total, company shares, company total.
    totalGrupo();
    percentualGrupo(empresaNome);
    totalEmpresa();
    nova(2, QString(), QString());
    escreverTotais(nova(2, QStringLiteral("TOTAL GERAL"), QString()), geral);
    {
        // The shares of the overall total need a pass of their own, because geral is complete only
        // now. As in percentualGrupo, the latest group total seen serves the share row that
        // follows it.
        TAno doGrupo{};
        for (TLinhaDemo& r : linhas) {
            if (r[aQuebraGrupo].toInt() == 1)
                carregar(r, doGrupo);
            else if (!r[aSeqGeral].isNullOrUnassigned())
                escreverPercentuais(r, doGrupo, geral);
        }
    }

    // Each line's share of its group and of its group's company (the company total found by the
    // group's company, whatever company the line itself belongs to).
    std::vector<std::vector<Variant>> repr;
    // These maps point into linhas, which must not grow from here on, as a reallocation would
    // leave the pointers dangling. They are not used after the rows are moved out below.
    QHash<int, const TLinhaDemo*> totaisGrupo;
    QHash<QString, const TLinhaDemo*> totaisEmpresa;
    for (const TLinhaDemo& r : linhas) {
        if (r[aQuebraGrupo].toInt() == 1)
            totaisGrupo.insert(r[aGrupo].toInt(), &r);
        else if (r[aQuebraEmpresa].toInt() == 1)
            totaisEmpresa.insert(r[aEmpresa].toString(), &r);
    }
    const std::size_t colunasRepr = nomesAnual().Representatividade.size();
    for (const TLinhaDemo& r : linhas) {
        // Only lines and group totals carry a group id, so share rows, blanks, company totals and
        // the overall total are left out. A group total becomes an empty row that separates the
        // groups.
        if (r[aGrupo].isNullOrUnassigned())
            continue;
        if (r[aQuebraGrupo].toInt() == 1) {
            repr.emplace_back(colunasRepr);
            continue;
        }
        // A group or company without a total row gives a null pointer, which valor turns into 0
        // and CalcularPercentual into a share of 0.
        const TLinhaDemo* g = totaisGrupo.value(r[aGrupo].toInt());
        const TLinhaDemo* e = g ? totaisEmpresa.value((*g)[aEmpresa].toString()) : nullptr;
        std::vector<Variant> x(colunasRepr);
        x[rCodigo] = r[aCodigo];
        x[rDescricao] = r[aDescricao];
        const auto valor = [](const TLinhaDemo* t, std::size_t c) { return t ? (*t)[c].toDouble() : 0.0; };
        for (int m = 0; m < 12; ++m) {
            // For February, m is 1: tickets are at 15 and revenue at 16 in the statement row, and
            // the four shares start at 2 + 4 = 6. A line with 50 tickets in a group of 200 and a
            // company of 800 gets 25 and 6.25.
            const std::size_t qtd = std::size_t(aMeses + m * 7), receita = qtd + 1;
            const std::size_t b = std::size_t(rMeses + m * 4);
            x[b] = CalcularPercentual(r[qtd].toDouble(), valor(g, qtd));
            x[b + 1] = CalcularPercentual(r[qtd].toDouble(), valor(e, qtd));
            x[b + 2] = CalcularPercentual(r[receita].toDouble(), valor(g, receita));
            x[b + 3] = CalcularPercentual(r[receita].toDouble(), valor(e, receita));
        }
        repr.push_back(std::move(x));
    }
    // The rows are moved in, so linhas and repr must not be read after these calls.
    Demo.Criar(nomesAnual().Demo, std::move(linhas));
    Representatividade.Criar(nomesAnual().Representatividade, std::move(repr));
    formatarAnual(Demo, Representatividade);
    // Both lists are left on their first row, whatever position filling them ended on.
    Demo.First();
    Representatividade.First();
}
