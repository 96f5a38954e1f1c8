/*
 * Reads the tickets sold under discount rules that have seats assigned and reports how many of the
 * offered seats were used. The query yields one row per trip; those rows are sorted, then walked
 * once to build schedule rows, line totals and a grand total. Horario receives the gathered rows
 * and Viagem the single trips, and the trips shown are filtered by the current schedule row. Rows
 * are plain vectors of values, so the field lists, the ap positions and the code that fills the
 * rows must keep the same order.
 */
#include "DemoAproveitamentoPoltronas.h"

#include "Currency.h"
#include "DemoPorHorario.h"
#include "KyDBClient.h"
#include "KyDBUtils.h"
#include "KyMessages.h"
#include "KyNumberFormats.h"
#include "KyQuery.h"
#include "SqlConnection.h"

#include <QStringList>

#include <vector>

namespace {

// The order must match the vector built by the linha lambda below. Quebra is hidden and tells the
// kinds of row apart: 0 for a schedule, 1 for a line total, 2 for the grand total.
const std::vector<TKyCampoMemoria> CamposHorarioPoltronas = {
    {"Quebra", ftInteger, 0, nullptr, 0, coOculto},        {"Linha_Codigo", ftString, 5, "Linha", 6},
    {"Linha_Descricao", ftString, 65, "Descrição", 67},    {"Horario_Sentido", ftString, 5, nullptr, 0, coOculto},
    {"Viagem_DataSaida", ftDate, 0, nullptr, 0, coOculto}, {"Viagem_HoraSaida", ftTime, 0, "Horário", 6},
    {"QtdViagens", ftInteger, 0, "Viagens", 10},           {"QtdOfertas", ftInteger, 0, "Ofertas", 10},
    {"QtdPoltronas", ftInteger, 0, "Poltronas", 10},       {"ReceitaPoltronas", ftCurrency, 0, "Receita", 12},
    {"Aproveitamento", ftFloat, 0, "Aproveitamento", 12},
};

// The order must match the ap positions and the rows pushed while reading the query.
const std::vector<TKyCampoMemoria> CamposViagemPoltronas = {
    {"Linha_Codigo", ftString, 5, "Linha", 6},
    {"Linha_Descricao", ftString, 65, "Descrição", 55},
    {"Horario_Sentido", ftString, 5, nullptr, 0, coOculto},
    {"Viagem_DiaSaida", ftString, 3, "Dia de saída", 10},
    {"Viagem_DataSaida", ftDate, 0, "Data de saída", 12},
    {"Viagem_HoraSaida", ftTime, 0, "Horário", 6},
    {"QtdOfertas", ftInteger, 0, "Ofertas", 10},
    {"QtdPoltronas", ftInteger, 0, "Poltronas", 10},
    {"ReceitaPoltronas", ftCurrency, 0, "Receita", 12},
    {"Aproveitamento", ftFloat, 0, "Aproveitamento", 12},
    {"Desconto_Id", ftInteger, 0, "Regra de desconto", 12},
};
// Positions within a trip row, counted from 0 in the order of CamposViagemPoltronas; apOfertas is
// 6, the place of QtdOfertas. A field inserted in one has to be inserted in the other.
enum {
    apLinha,
    apDescricao,
    apSentido,
    apDia,
    apData,
    apHora,
    apOfertas,
    apPoltronas,
    apReceita,
    apAproveitamento,
    apDesconto
};

// Two levels: the line, then direction and time within the line. Sorting and walking must use this
// same key, or the groups would break apart.
const TChaveHorario ChaveViagemPoltronas = {{apLinha}, {apSentido, apHora}};

void formatarPoltronas(TKyClientDataSet& d)
{
    d.FieldByName("Viagem_HoraSaida").setDisplayFormat(QStringLiteral("hh:nn"));
    // QtdViagens exists only in the schedule list, so the counts are looked up with FindField,
    // which gives null for an absent field.
    for (const char* c : {"QtdViagens", "QtdOfertas", "QtdPoltronas"})
        if (Field* f = d.FindField(c))
            f->setDisplayFormat(FmtInteger);
    d.FieldByName("ReceitaPoltronas").setDisplayFormat(FmtNumber2);
    d.FieldByName("Aproveitamento").setDisplayFormat(FmtPercent2);
}

void criarViagemPoltronas(TKyClientDataSet& Viagem, std::vector<std::vector<Variant>> linhas = {})
{
    Viagem.Criar(CamposViagemPoltronas, std::move(linhas));
    // The index starts with the three fields that tie a trip to its schedule row, then orders the
    // trips of one schedule by date.
    Viagem.setIndexFieldNames(QStringLiteral("Linha_Codigo;Horario_Sentido;Viagem_HoraSaida;Viagem_DataSaida"));
    formatarPoltronas(Viagem);
}

// Running sums of a group. No percentage is kept, as usage has to be worked out from the sums and
// cannot be added up.
struct TSomasPoltronas {
    int Viagens = 0, Ofertas = 0, Poltronas = 0;
    Currency Receita;
    void operator+=(const TSomasPoltronas& o)
    {
        Viagens += o.Viagens;
        Ofertas += o.Ofertas;
        Poltronas += o.Poltronas;
        Receita += o.Receita;
    }
};

} // namespace

// For 3 tickets on 8 offered seats the result is 37.5, and for 2 on 3 it is 66.67. Zero or
// negative offers give a null value instead of a division by zero. The result is not capped: 12
// tickets on 10 seats give 120.
Variant AproveitamentoPoltronas(int Poltronas, int Ofertas)
{
    if (Ofertas <= 0)
        return Variant();
    return Variant(double(RoundDec(2, static_cast<long double>(Poltronas) / Ofertas * 100)));
}

void PrepararDemoAproveitamentoPoltronas(TKyClientDataSet& Horario, TKyClientDataSet& Viagem)
{
    Horario.Criar(CamposHorarioPoltronas);
    formatarPoltronas(Horario);
    criarViagemPoltronas(Viagem);
}

// Both lists are recreated empty before the query runs, so no rows of an earlier run remain when
// nothing is found. After that the rows are read, sorted, summed and finally moved into the two
// lists.
void ProcessarDemoAproveitamentoPoltronas(TKyClientDataSet& Horario, TKyClientDataSet& Viagem, SqlConnection& Conexao,
                                          const TParametrosVendaLinha& P)
{
    PrepararDemoAproveitamentoPoltronas(Horario, Viagem);
    SqlBinds b;
    QStringList f{QStringLiteral("Passagem.SitBilh = 'N'"),
                  QStringLiteral("NOT Passagem.TipoBilh IN ('04', '08', '13', '24', '25', '27')")};
    // Receives the condition list and the binds together, so that the text joined into the query
    // and its values stay in step.
    FiltroVendaLinha(P, f, b);
    // One row per rule and trip, then one per trip: every promotional rule of the trip adds its
    // tickets, revenue and offered seats.
    const QString sql = QStringLiteral(R"(
    SELECT Regras.Linha_Codigo, MIN(Regras.Linha_Descricao) AS Linha_Descricao, Regras.Horario_Sentido,
           Regras.Viagem_DataSaida, Regras.Viagem_HoraSaida, SUM(Regras.QtdOfertas) AS QtdOfertas,
           SUM(Regras.QtdPoltronas) AS QtdPoltronas, SUM(Regras.ReceitaPoltronas) AS ReceitaPoltronas,
           MIN(Regras.Desconto_Id) AS Desconto_Id
      FROM (SELECT MIN(Linha.Id) AS Linha_Id, Linha.Codigo AS Linha_Codigo,
                   MIN(CONCAT(OrigemLinha.Nome, ' x ', DestinoLinha.Nome)) AS Linha_Descricao,
                   MIN(Linha.PoderConcedente_Id) AS Linha_PoderConcedente, Horario.Sentido AS Horario_Sentido,
                   Viagem.DataSaida AS Viagem_DataSaida, IFNULL(Viagem.HoraSaida, Horario.HoraSaida) AS Viagem_HoraSaida,
                   COUNT(*) AS QtdPoltronas,
                   SUM(COALESCE(Passagem.Tarifa, 0) + COALESCE(Passagem.Seguro, 0) + COALESCE(Passagem.Pedagio, 0)
                       + COALESCE(Passagem.Balsa, 0) + COALESCE(Passagem.ExcBag, 0) + COALESCE(Passagem.TaxaEmb, 0)
                       - COALESCE((SELECT SUM(DescontoItem.ValorDesconto)
                                     FROM RoDaz.DescontoItem
                                    WHERE DescontoItem.Empresa = Passagem.Codigo
                                      AND DescontoItem.Bilhete = Passagem.Bilhete
                                      AND TRIM(DescontoItem.Modelo) = TRIM(Passagem.Modelo)
                                      AND TRIM(DescontoItem.Serie) = TRIM(Passagem.Serie)), 0)) AS ReceitaPoltronas,
                   PassagemComplemento.Desconto_Id,
                   (SELECT COUNT(*) FROM DescontoPoltrona
                     WHERE DescontoPoltrona.Desconto_Id = PassagemComplemento.Desconto_Id) AS QtdOfertas
              FROM RoDaz.MVDQA50 AS Passagem FORCE INDEX (Venda)
              JOIN RoDaz.MVDQA50Complemento AS PassagemComplemento ON PassagemComplemento.MVDQA50_Id = Passagem.Id
              JOIN Viagem ON Viagem.Id = PassagemComplemento.Viagem_Id
              JOIN Horario ON Horario.Id = Viagem.Horario_Id
              JOIN Linha ON Linha.Id = Horario.Linha_Id
              JOIN Seccionamento AS OrigemLinha ON OrigemLinha.Id = Linha.SeccionamentoOrigem_Id
              JOIN Seccionamento AS DestinoLinha ON DestinoLinha.Id = Linha.SeccionamentoDestino_Id
              JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Linha.Pessoa_Id
             WHERE )") + f.join(QStringLiteral(" AND "))
                        + QStringLiteral(R"(
               AND PassagemComplemento.Desconto_Id IS NOT NULL
               AND EXISTS (SELECT 1 FROM DescontoPoltrona
                            WHERE DescontoPoltrona.Desconto_Id = PassagemComplemento.Desconto_Id)
             GROUP BY PassagemComplemento.Desconto_Id, Linha.Codigo, Horario.Sentido, Viagem.DataSaida,
                      IFNULL(Viagem.HoraSaida, Horario.HoraSaida)) AS Regras
     GROUP BY Regras.Linha_Codigo, Regras.Horario_Sentido, Regras.Viagem_DataSaida, Regras.Viagem_HoraSaida)");
    // The inner query counts tickets per rule and trip and gets the rule's seats from a subquery,
    // so the number of tickets does not multiply the offers. The outer one adds the rules of a
    // trip: 3 tickets on 4 seats under one rule and 2 on 6 under another give 5 on 10. Desconto_Id
    // then holds only the smallest rule id. A null price part counts as 0 instead of making the
    // whole revenue null.
    const auto q = KyOpenQuery(Conexao, sql, b);
    if (q->IsEmpty())
        RaiseInfo(QStringLiteral("Nenhum registro encontrado."));

    std::vector<std::vector<Variant>> viagens;
    for (; !q->Eof(); q->Next()) {
        const TDateTime data = q->FieldByName("Viagem_DataSaida").AsDateTime();
        const int ofertas = q->FieldByName("QtdOfertas").AsInteger();
        const int poltronas = q->FieldByName("QtdPoltronas").AsInteger();
        // Values follow the ap order. Texts are cut to the field widths, and a missing date or
        // time stays null rather than becoming a zero date.
        viagens.push_back({q->FieldByName("Linha_Codigo").AsString().left(5),
                           q->FieldByName("Linha_Descricao").AsString().left(65),
                           q->FieldByName("Horario_Sentido").AsString().left(5), DiaSemanaCurto(data),
                           data.isZero() ? Variant() : Variant(data.datePart()),
                           q->FieldByName("Viagem_HoraSaida").IsNull()
                               ? Variant()
                               : Variant(q->FieldByName("Viagem_HoraSaida").AsDateTime().timePart()),
                           ofertas, poltronas, q->FieldByName("ReceitaPoltronas").AsCurrency(),
                           AproveitamentoPoltronas(poltronas, ofertas), q->FieldByName("Desconto_Id").Value()});
    }
    // The walk below works on ranges of adjacent rows, so rows of equal key must be brought
    // together first. The date is an extra sort key that does not split a schedule.
    OrdenarPorHorario(viagens, ChaveViagemPoltronas, {apData});

    std::vector<std::vector<Variant>> horarios;
    // Usage is computed from the sums of the row. Trips with 2 of 4 and 5 of 6 seats give 7 of 10,
    // so 70, not the average of 50 and 83.33.
    const auto linha = [](int quebra, const Variant& codigo, const Variant& descricao, const Variant& sentido,
                          const Variant& data, const Variant& hora, const TSomasPoltronas& s) {
        return std::vector<Variant>{quebra,
                                    codigo,
                                    descricao,
                                    sentido,
                                    data,
                                    hora,
                                    s.Viagens,
                                    s.Ofertas,
                                    s.Poltronas,
                                    s.Receita,
                                    AproveitamentoPoltronas(s.Poltronas, s.Ofertas)};
    };
    TSomasPoltronas daLinha, geral;
    const int linhas = PercorrerHorarios(
        viagens, ChaveViagemPoltronas,
        [&](std::size_t de, std::size_t ate) {
            // The range runs from de up to but not including ate. Each trip row adds 1 to Viagens.
            TSomasPoltronas s;
            for (std::size_t i = de; i < ate; ++i) {
                const std::vector<Variant>& v = viagens[i];
                s += {1, v[apOfertas].toInt(), v[apPoltronas].toInt(), v[apReceita].toCurrency()};
            }
            // The first trip of the range lends its line, direction, date and time to the schedule
            // row.
            const std::vector<Variant>& p = viagens[de];
            horarios.push_back(linha(0, p[apLinha], p[apDescricao], p[apSentido], p[apData], p[apHora], s));
            daLinha += s;
        },
        [&](std::size_t, std::size_t) {
            horarios.push_back(
                linha(1, Variant(), QStringLiteral("Total da linha"), Variant(), Variant(), Variant(), daLinha));
            // The line's sums go into the grand total before they are cleared for the next line.
            geral += daLinha;
            daLinha = {};
        });
    // With a single line the grand total would only repeat the line total.
    if (linhas > 1)
        horarios.push_back(linha(2, Variant(), QStringLiteral("Total geral"), Variant(), Variant(), Variant(), geral));
    // The trips are moved out here, so this has to come after the walk that reads them.
    criarViagemPoltronas(Viagem, std::move(viagens));
    Horario.Criar(CamposHorarioPoltronas, std::move(horarios));
    formatarPoltronas(Horario);
    Horario.First();
    // Needs the schedule list filled and on its first row, since the filter takes its values from
    // the current row.
    FiltrarViagensAproveitamento(Horario, Viagem);
}

// The date is not among the fields, so a schedule row shows its trips of all listed dates. To keep
// the lists in step, it must be called again when the current schedule row changes.
void FiltrarViagensAproveitamento(TKyClientDataSet& Horario, TKyClientDataSet& Viagem)
{
    FiltrarViagensHorario(Horario, Viagem, {"Linha_Codigo", "Horario_Sentido", "Viagem_HoraSaida"}, Variant(QString()));
}
