/*
 * Fills an in-memory dataset with the transfer reasons still waiting for a technical
 * classification and returns how many of them count as pending. The query applies every filter
 * except the vehicle code, which is tested row by row on the computed description. Each accepted
 * row is copied into the column layout of CamposPendencia, which both the empty and the loaded
 * dataset share. The dataset is unlocked, rebuilt, formatted and locked again, in that order, and
 * the formatting has to come after each rebuild because it looks the fields up by name.
 */
#include "PendenciaClassificacao.h"

#include "KyDBClient.h"
#include "KyQuery.h"
#include "SqlConnection.h"

namespace pendenciaClassificacao {

// The names double as the column names of the query, from which the loader reads each value;
// Viagem_Saida is the exception and is computed. Its place in the list, index 3, is written out in
// the loader, so a column inserted before it means changing that index too. For text columns the
// number after the type is the longest text stored.
const std::vector<TKyCampoMemoria> CamposPendencia = {
    {"Viagem_Id", ftInteger, 0, nullptr, 0, coOculto},
    {"Viagem_DataSaida", ftDateTime, 0, nullptr, 0, coOculto},
    {"Viagem_HoraSaida", ftDateTime, 0, nullptr, 0, coOculto},
    {"Viagem_Saida", ftDateTime, 0, "Saída", 15},
    {"Linha_Id", ftInteger, 0, nullptr, 0, coOculto},
    {"Linha_Tipo", ftString, 10, nullptr, 0, coOculto},
    {"Linha_Codigo", ftString, 5, "Linha", 7},
    {"Viagem_Descricao", ftString, 65, "Descrição da viagem", 30},
    {"Viagem_Tipo", ftString, 12, "Tp", 1},
    {"Viagem_VizoViagem", ftInteger, 0, "Vizo man.", 8},
    {"Viagem_VizoEletronico", ftInteger, 0, "Vizo elet.", 8},
    {"Horario_Sentido", ftString, 5, nullptr, 0, coOculto},
    {"Baldeacao_Id", ftInteger, 0, nullptr, 0, coOculto},
    {"Baldeacao_Data", ftDateTime, 0, "Badeação", 12},
    // The vehicle's code and plate as the trip's vehicle description gives them.
    {"Baldeacao_VeiculoCodigo", ftString, 25, "Veículo baldeado", 12},
    {"Baldeacao_Seccionamento", ftString, 35, "Seccionamento", 30},
    {"Baldeacao_MotivoDescricao", ftString, 35, "Motivo", 30},
    {"Baldeacao_MotivoObs", ftString, 35, "Observação", 20},
};

// Shortens a text to the size of its column, so a 40-character reason keeps its first 35
// characters in a column of 35. Null is passed on as null and does not turn into an empty text.
Variant TextoCortado(const Variant& v, int tamanho)
{
    return v.isNullOrUnassigned() ? Variant::null() : Variant(v.toString().left(tamanho));
}

// Sets the display of the columns and ends by making the dataset read-only, so it has to be the
// last step after the fields exist and the rows are in.
void Exibir(TKyClientDataSet& Dados)
{
    Dados.FieldByName("Viagem_Saida").setDisplayFormat(QStringLiteral("dd/mm/yyyy hh:nn"));
    Dados.FieldByName("Baldeacao_Data").setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    // Changes the shown text alone: the field still holds the whole trip type, for code that reads
    // its value.
    Dados.FieldByName("Viagem_Tipo").OnGetText = [](Field& f, QString& texto, bool) { texto = f.AsString().left(1); };
    Dados.setReadOnly(true);
}

} // namespace pendenciaClassificacao

using namespace pendenciaClassificacao;

// The whole description has to match, apart from case; a longer text that merely contains these
// words is counted as pending.
bool TrocaVeiculoProgramada(const QString& Motivo)
{
    return Motivo.compare(QStringLiteral("TROCA DE VEÍCULO PROGRAMADA"), Qt::CaseInsensitive) == 0;
}

void PrepararPendenciasClassificacao(TKyClientDataSet& Dados)
{
    // The lock set by an earlier Exibir is lifted before the columns are built again.
    Dados.setReadOnly(false);
    Dados.Criar(CamposPendencia);
    Exibir(Dados);
}

// Returns a count that can be lower than the number of rows: with 10 rows of which 3 are
// programmed changes, all 10 are listed and the result is 7. When nothing matches, the dataset is
// still rebuilt, without rows, and the result is 0.
int CarregarPendenciasClassificacao(TKyClientDataSet& Dados, SqlConnection& Conexao,
                                    const TParametrosPendenciaClassificacao& P)
{
    const auto data = [](TDateTime d) { return Variant(d.toQDate().toString(QStringLiteral("yyyy-MM-dd"))); };
    // Turns an unassigned bound into a real null, the value that the "IS NULL OR" tests of the
    // query look for. Each of the two bounds can therefore be left open on its own.
    const auto vazio = [](const Variant& v) { return v.isNullOrUnassigned() ? Variant::null() : v; };
    // A row qualifies while its reason is marked PreAvaliacao and has no BaldeacaoItemMotivo row,
    // so classifying a reason takes it off the list at the next load. The departure time filter
    // compares the schedule's hour, whereas the rows show and sort by the trip's own DataSaida and
    // HoraSaida.
    auto q = KyOpenQuery(
        Conexao, QStringLiteral(R"(
        SELECT Pendencia.*
          FROM (
        SELECT Linha.Id AS Linha_Id, Linha.Codigo AS Linha_Codigo, Linha.Tipo AS Linha_Tipo,
               Viagem.Id AS Viagem_Id, Func_ViagemDescricao(Viagem.Id) AS Viagem_Descricao,
               Viagem.DataSaida AS Viagem_DataSaida, Viagem.HoraSaida AS Viagem_HoraSaida,
               Viagem.Tipo AS Viagem_Tipo, Viagem.VizoViagem AS Viagem_VizoViagem,
               Viagem.VizoEletronico AS Viagem_VizoEletronico, Horario.Sentido AS Horario_Sentido,
               Func_ViagemVeiculo_Descricao(1, Viagem.Id, ViagemItem.TempoTotal) AS Baldeacao_VeiculoCodigo,
               Baldeacao.Id AS Baldeacao_Id, Baldeacao.DataOperacao AS Baldeacao_Data,
               MotivoBaldeacao.Descricao AS Baldeacao_MotivoDescricao, BaldeacaoItem.Obs AS Baldeacao_MotivoObs,
               CONCAT(Seccionamento.Codigo, ' - ', Seccionamento.Nome) AS Baldeacao_Seccionamento
          FROM BaldeacaoItem
          JOIN Baldeacao ON Baldeacao.Id = BaldeacaoItem.Baldeacao_Id
          JOIN MotivoBaldeacao ON MotivoBaldeacao.Id = BaldeacaoItem.MotivoBaldeacao_Id
          JOIN ViagemVeiculo ON ViagemVeiculo.Id = Baldeacao.ViagemVeiculo_Id
          JOIN ViagemItem ON ViagemItem.Id = ViagemVeiculo.ViagemItem_Id
          JOIN ComplementoRota ON ComplementoRota.Id = ViagemItem.ComplementoRota_Id
          JOIN Seccionamento ON Seccionamento.Id = ComplementoRota.Seccionamento_Id
          JOIN Viagem ON Viagem.Id = ViagemItem.Viagem_Id
          JOIN Horario ON Horario.Id = Viagem.Horario_Id
          JOIN Linha ON Linha.Id = Horario.Linha_Id
         WHERE BaldeacaoItem.PreAvaliacao = 1
           AND Baldeacao.DataOperacao >= :DataInicial AND Baldeacao.DataOperacao <= :DataFinal
           AND (:EmTrecho IS NULL OR Baldeacao.EmTrecho = :EmTrecho)
           AND (:HoraSaida IS NULL OR Horario.HoraSaida = :HoraSaida)
           AND (:Linha IS NULL OR Linha.Codigo = :Linha)
           AND (:VizoInicial IS NULL OR Viagem.VizoViagem >= :VizoInicial)
           AND (:VizoFinal IS NULL OR Viagem.VizoViagem <= :VizoFinal)
           AND (:Motivo IS NULL OR BaldeacaoItem.MotivoBaldeacao_Id = :Motivo)
           AND NOT EXISTS (SELECT 1 FROM BaldeacaoItemMotivo
                            WHERE BaldeacaoItemMotivo.BaldeacaoItem_Id = BaldeacaoItem.Id)
           AND NOT EXISTS (SELECT 1 FROM ViagemVeiculoCancel
                            WHERE ViagemVeiculoCancel.ViagemVeiculo_Id = ViagemVeiculo.Id)
               ) AS Pendencia
         ORDER BY Pendencia.Viagem_DataSaida, Pendencia.Viagem_HoraSaida, Pendencia.Baldeacao_Id)"),
        {{"DataInicial", data(P.DataInicial)},
         {"DataFinal", data(P.DataFinal)},
         {"EmTrecho", P.EmTrecho < 0 ? Variant::null() : Variant(P.EmTrecho)},
         {"HoraSaida", P.HoraSaida.isNullOrUnassigned()
                           ? Variant::null()
                           : Variant(P.HoraSaida.toDateTime().toQTime().toString(QStringLiteral("hh:mm:ss")))},
         {"Linha", P.Linha_Codigo.trimmed().isEmpty() ? Variant::null() : Variant(P.Linha_Codigo.trimmed())},
         {"VizoInicial", vazio(P.VizoViagem_Inicial)},
         {"VizoFinal", vazio(P.VizoViagem_Final)},
         {"Motivo", P.MotivoBaldeacao_Id > 0 ? Variant(P.MotivoBaldeacao_Id) : Variant::null()}});
    std::vector<std::vector<Variant>> linhas;
    int contados = 0;
    // The vehicle that left, "code - plate", kept when its code is the one typed.
    const QString veiculo = P.Veiculo_Codigo.trimmed();
    for (q->First(); !q->Eof(); q->Next()) {
        // Compares the part before the first " - " as a whole: for "1234 - ABC1234" the typed code
        // 1234 matches and 123 does not. The test reads the query's text, before it is cut to the
        // column size.
        if (!veiculo.isEmpty()
            && q->FieldByName("Baldeacao_VeiculoCodigo").AsString().section(QStringLiteral(" - "), 0, 0) != veiculo)
            continue;
        const auto v = [&](const char* f) { return q->FieldByName(QLatin1String(f)).Value(); };
        std::vector<Variant> r(CamposPendencia.size(), Variant::null());
        // Every column starts as null and is then read from the query by its own name.
        // Viagem_Saida is passed over because the query has no such column.
        for (std::size_t i = 0; i < CamposPendencia.size(); ++i) {
            const TKyCampoMemoria& c = CamposPendencia[i];
            if (QLatin1String(c.Nome) == QLatin1String("Viagem_Saida"))
                continue;
            r[i] = c.Tipo == ftString ? TextoCortado(v(c.Nome), c.Tamanho) : v(c.Nome);
        }
        const TDateTime dia = q->FieldByName("Viagem_DataSaida").AsDateTime().datePart();
        const TDateTime hora = q->FieldByName("Viagem_HoraSaida").AsDateTime();
        // A TDateTime counts days, with the time as the fraction, so the day of the departure date
        // is added to the fraction of the hour. Subtracting the hour's own day part keeps a date
        // stored with the time from shifting the result: for 18:00 just 0.75 is added.
        r[3] = Variant(TDateTime(dia.value() + hora.value() - hora.datePart().value()));
        // Adds 1 unless the reason is a programmed change. It tests the full description of the
        // query, not the shortened copy in the row.
        contados += !TrocaVeiculoProgramada(q->FieldByName("Baldeacao_MotivoDescricao").AsString());
        linhas.push_back(std::move(r));
    }
    Dados.setReadOnly(false);
    // The rows are handed over by move, so linhas must not be used after this call.
    Dados.Criar(CamposPendencia, std::move(linhas));
    Exibir(Dados);
    Dados.First();
    return contados;
}
