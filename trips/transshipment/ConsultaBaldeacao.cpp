/*
 * Builds the transshipment report as one SQL query and supplies the code lookups for its filters.
 * Filter values are turned into bound parameters, where null switches a condition off; the stop
 * list alone goes into the SQL as text. The caller gets back an opened query with a row per
 * distinct transshipment reason, showing the vehicles and drivers before and after the stop. The
 * remaining functions keep no state: one fills a row of the stop list from a typed code, the
 * others describe how a vehicle, line or reason code is looked up and what to say when it is not
 * found.
 */
#include "ConsultaBaldeacao.h"

#include "Exception.h"
#include "KyDBClient.h"
#include "KyQuery.h"
#include "KyStrUtils.h"
#include "ListaAgencias.h"

#include <QStringList>

namespace consBaldeacao {

// Gives a typed filter the form the query expects: the trimmed text, or null when nothing but
// blanks was typed. Null matters because the conditions read ":X IS NULL OR ..."; an empty string
// would be compared as a code instead of switching the filter off.
Variant TextoFiltroBaldeacao(const QString& s)
{
    return s.trimmed().isEmpty() ? Variant::null() : Variant(s.trimmed());
}

// "%code%" with the code taken literally.
QString PadraoContendo(const QString& texto)
{
    // The pattern relies on the ESCAPE '!' of the query's LIKE; changing the escape character in
    // one place means changing it in the other. The text is not trimmed here, and an empty one
    // would give "%%".
    QString s = texto;
    // The "!" has to be doubled first. Done last, it would also double the ones just put before
    // "%" and "_", turning "%" into "!!%", a literal "!" followed by a live wildcard. In this
    // order "A_1%" becomes "A!_1!%", and the result "%A!_1!%%".
    s.replace(QLatin1Char('!'), QStringLiteral("!!"))
        .replace(QLatin1Char('%'), QStringLiteral("!%"))
        .replace(QLatin1Char('_'), QStringLiteral("!_"));
    return QLatin1Char('%') + s + QLatin1Char('%');
}

} // namespace consBaldeacao

using namespace consBaldeacao;

// Example for the vehicles: with assignments A at minute 0, B at 120 and C at 300, AV gives A the
// next minute 120, B 300 and C null. A stop at 120 then has A before (0 < 120, next >= 120) and B
// after (120 <= 120, next > 120). If two assignments share minute 120, the one with the higher Id
// counts as the vehicle after. Drivers follow the same bounds: one from 0 to 120 arrives, one from
// 120 to 300 leaves, and one from 0 to 300 is in both lists.
std::unique_ptr<TKyZReadOnlyQuery> AbrirConsBaldeacao(SqlConnection& Conexao, const TParametrosConsBaldeacao& P)
{
    // The stop list is made of integers only; every other value is bound.
    const QString secoes =
        P.Seccionamentos.isEmpty()
            ? QString()
            : QStringLiteral(" AND ComplementoRota.Seccionamento_Id IN (%1)").arg(ListaInteiros(P.Seccionamentos));
    // Set-based: the filtered items (B); the stops of the period's transshipments (PB, read from
    // the operation dates alone, as it is read more than once); once per trip, its vehicle
    // assignments each with the stop minutes of the next one (AV), so that the vehicle before and
    // after a stop is a range join (PV), the rule of Func_ViagemVeiculo_Descricao without a routine
    // call per row; once per stop, the drivers who arrived at it and who left it (PM).
    QString sql = QStringLiteral(R"(
        WITH B AS (
        SELECT Viagem.Id AS Viagem_Id, ViagemItem.TempoTotal,
               Viagem.DataSaida AS DataViagem, Horario.HoraSaida AS Horario,
               CONCAT(Seccionamento.Codigo, ' - ', Seccionamento.Nome) AS Seccionamento_Nome,
               CONCAT(Linha.Codigo, ' - ', LinhaOrigem.Nome, ' x ', LinhaDestino.Nome) AS Linha_Descricao,
               CONCAT(LPAD(MotivoBaldeacao.Id, 2, '0'), ' - ', MotivoBaldeacao.Descricao) AS MotivoBaldeacao_Descricao,
               BaldeacaoItem.Obs,
               Autorizacao.Nome AS PessoaAutorizacao_Nome,
               Viagem.VizoViagem,
               Baldeacao.DataOperacao
          FROM BaldeacaoItem
          JOIN Baldeacao ON Baldeacao.Id = BaldeacaoItem.Baldeacao_Id
          JOIN ViagemVeiculo ON ViagemVeiculo.Id = Baldeacao.ViagemVeiculo_Id
          JOIN ViagemItem ON ViagemItem.Id = ViagemVeiculo.ViagemItem_Id
          JOIN ComplementoRota ON ComplementoRota.Id = ViagemItem.ComplementoRota_Id
          JOIN Seccionamento ON Seccionamento.Id = ComplementoRota.Seccionamento_Id
          JOIN Veiculo ON Veiculo.Id = ViagemVeiculo.Veiculo_Id
          JOIN MotivoBaldeacao ON MotivoBaldeacao.Id = BaldeacaoItem.MotivoBaldeacao_Id
          JOIN Pessoa AS Autorizacao ON Autorizacao.Id = Baldeacao.Pessoa_Id_Autorizacao
          JOIN Viagem ON Viagem.Id = ViagemItem.Viagem_Id
          JOIN Horario ON Horario.Id = Viagem.Horario_Id
          JOIN Linha ON Linha.Id = Horario.Linha_Id
          JOIN Seccionamento AS LinhaOrigem ON LinhaOrigem.Id = Linha.SeccionamentoOrigem_Id
          JOIN Seccionamento AS LinhaDestino ON LinhaDestino.Id = Linha.SeccionamentoDestino_Id
         WHERE (:HoraSaida IS NULL OR Horario.HoraSaida = :HoraSaida)
           AND (:Motivo IS NULL OR BaldeacaoItem.MotivoBaldeacao_Id = :Motivo){secoes}
           AND (:EmTrecho IS NULL OR Baldeacao.EmTrecho = :EmTrecho)
           AND (:Encomendas IS NULL OR Veiculo.Encomendas = :Encomendas)
           AND (:Linha IS NULL OR Linha.Codigo = :Linha)
           AND (:VizoInicial IS NULL OR Viagem.VizoViagem >= :VizoInicial)
           AND (:VizoFinal IS NULL OR Viagem.VizoViagem <= :VizoFinal)
           AND Baldeacao.DataOperacao >= :DataInicial AND Baldeacao.DataOperacao <= :DataFinal
           AND NOT EXISTS (SELECT 1 FROM ViagemVeiculoCancel
                            WHERE ViagemVeiculoCancel.ViagemVeiculo_Id = ViagemVeiculo.Id)
           AND (:Motorista IS NULL OR EXISTS (
                   SELECT 1
                     FROM ViagemMotorista AS FM
                     JOIN ViagemItem AS FMO ON FMO.Id = FM.ViagemItem_Id_Origem
                     JOIN ViagemItem AS FMD ON FMD.Id = FM.ViagemItem_Id_Destino
                     JOIN PessoaFuncionario AS FMF ON FMF.Pessoa_Id = FM.Pessoa_Id_Motorista
                    WHERE FMO.Viagem_Id = Viagem.Id AND FMF.Codigo = :Motorista
                      AND FMO.TempoTotal <= ViagemItem.TempoTotal AND FMD.TempoTotal >= ViagemItem.TempoTotal
                      AND NOT EXISTS (SELECT 1 FROM ViagemMotoristaCancel
                                       WHERE ViagemMotoristaCancel.ViagemMotorista_Id = FM.Id)))),
        PB AS (
        SELECT DISTINCT ViagemItem.Viagem_Id, ViagemItem.TempoTotal
          FROM Baldeacao
          JOIN ViagemVeiculo ON ViagemVeiculo.Id = Baldeacao.ViagemVeiculo_Id
          JOIN ViagemItem ON ViagemItem.Id = ViagemVeiculo.ViagemItem_Id
         WHERE Baldeacao.DataOperacao >= :DataInicial AND Baldeacao.DataOperacao <= :DataFinal),
        AV AS (
        SELECT ViagemItem.Viagem_Id, ViagemItem.TempoTotal,
               CONCAT(Veiculo.Codigo, ' - ', IFNULL(Veiculo.Placa, '')) AS Descricao,
               LEAD(ViagemItem.TempoTotal) OVER (PARTITION BY ViagemItem.Viagem_Id
                                                 ORDER BY ViagemItem.TempoTotal, ViagemVeiculo.Id) AS Proxima
          FROM (SELECT DISTINCT Viagem_Id FROM PB) AS VB
          JOIN ViagemItem ON ViagemItem.Viagem_Id = VB.Viagem_Id AND ViagemItem.TempoTotal IS NOT NULL
          JOIN ViagemVeiculo ON ViagemVeiculo.ViagemItem_Id = ViagemItem.Id
          JOIN Veiculo ON Veiculo.Id = ViagemVeiculo.Veiculo_Id
         WHERE NOT EXISTS (SELECT 1 FROM ViagemVeiculoCancel
                            WHERE ViagemVeiculoCancel.ViagemVeiculo_Id = ViagemVeiculo.Id)),
        PV AS (
        SELECT DISTINCT PB.Viagem_Id, PB.TempoTotal, Antes.Descricao AS VeiculoBaldeado, Depois.Descricao AS VeiculoEntrou
          FROM PB
          LEFT JOIN AV AS Antes ON Antes.Viagem_Id = PB.Viagem_Id AND Antes.TempoTotal < PB.TempoTotal
                AND (Antes.Proxima IS NULL OR Antes.Proxima >= PB.TempoTotal)
          LEFT JOIN AV AS Depois ON Depois.Viagem_Id = PB.Viagem_Id AND Depois.TempoTotal <= PB.TempoTotal
                AND (Depois.Proxima IS NULL OR Depois.Proxima > PB.TempoTotal)),
        PM AS (
        SELECT PB.Viagem_Id, PB.TempoTotal,
               LEFT(GROUP_CONCAT(IF(VMO.TempoTotal < PB.TempoTotal AND VMD.TempoTotal >= PB.TempoTotal,
                                    CONCAT(IFNULL(VMF.Codigo, ''), ' - ', IFNULL(VMP.NomeUsual, '')), NULL)
                                 ORDER BY VMO.TempoTotal, VMD.TempoTotal SEPARATOR ', '), 250) AS MotoristaChegada,
               LEFT(GROUP_CONCAT(IF(VMO.TempoTotal <= PB.TempoTotal AND VMD.TempoTotal > PB.TempoTotal,
                                    CONCAT(IFNULL(VMF.Codigo, ''), ' - ', IFNULL(VMP.NomeUsual, '')), NULL)
                                 ORDER BY VMO.TempoTotal, VMD.TempoTotal SEPARATOR ', '), 250) AS MotoristaSaida
          FROM PB
          JOIN ViagemItem AS VMO ON VMO.Viagem_Id = PB.Viagem_Id AND VMO.TempoTotal <= PB.TempoTotal
          JOIN ViagemMotorista AS VM ON VM.ViagemItem_Id_Origem = VMO.Id
          JOIN ViagemItem AS VMD ON VMD.Id = VM.ViagemItem_Id_Destino AND VMD.TempoTotal >= PB.TempoTotal
          JOIN Pessoa AS VMP ON VMP.Id = VM.Pessoa_Id_Motorista
          LEFT JOIN PessoaFuncionario AS VMF ON VMF.Pessoa_Id = VMP.Id
         WHERE NOT EXISTS (SELECT 1 FROM ViagemMotoristaCancel WHERE ViagemMotoristaCancel.ViagemMotorista_Id = VM.Id)
         GROUP BY PB.Viagem_Id, PB.TempoTotal)
        SELECT Consulta.*
          FROM (
        SELECT DISTINCT
               CONCAT(DATE_FORMAT(:DataInicial, '%d/%m/%Y'), ' até ', DATE_FORMAT(:DataFinal, '%d/%m/%Y')) AS Periodo,
               PV.VeiculoBaldeado,
               PV.VeiculoEntrou,
               B.DataViagem,
               B.Horario,
               B.Seccionamento_Nome,
               B.Linha_Descricao,
               B.MotivoBaldeacao_Descricao,
               B.Obs,
               B.PessoaAutorizacao_Nome,
               B.VizoViagem,
               B.DataOperacao,
               PM.MotoristaChegada,
               PM.MotoristaSaida,
               B.Viagem_Id,
               B.TempoTotal
          FROM B
          JOIN PV ON PV.Viagem_Id = B.Viagem_Id AND PV.TempoTotal <=> B.TempoTotal
          LEFT JOIN PM ON PM.Viagem_Id = B.Viagem_Id AND PM.TempoTotal = B.TempoTotal
               ) AS Consulta
         WHERE (:Veiculo IS NULL OR Consulta.VeiculoBaldeado LIKE :Veiculo ESCAPE '!')
         ORDER BY Consulta.Viagem_Id, Consulta.TempoTotal, Consulta.DataOperacao)");
    // The marker sits right after a complete condition, so the fragment brings its own leading "
    // AND ". With no stops chosen it is replaced by nothing, since an empty "IN ()" is not valid
    // SQL.
    sql.replace(QStringLiteral("{secoes}"), secoes);
    // Dates are bound as ISO text without their time part. B and PB must keep the same period: PB
    // ignores the other filters, so it holds the stop of each row in B, and the inner join to PV
    // drops none of them. A stop without minutes survives too, because that join uses the
    // null-safe "<=>".
    const auto data = [](TDateTime d) { return Variant(d.toQDate().toString(QStringLiteral("yyyy-MM-dd"))); };
    // Trimmed and tested before the pattern is built. A blank turned into "%%" would still be a
    // filter: LIKE is not true for null, so transshipments with no earlier vehicle would vanish
    // from the report.
    const QString veiculo = P.Veiculo_Codigo.trimmed();
    // Each filter has its own "not set" value: a reason of 0 or less, a negative EmTrecho, a
    // TipoVeiculo other than 1 or 2, a null variant or a blank text. TipoVeiculo is shifted by
    // one, 1 asking for Encomendas = 0 and 2 for Encomendas = 1. That filter tests the vehicle of
    // the transshipment's own assignment, while Veiculo searches the description of the vehicle
    // before the stop, so part of a plate matches as well as part of a code.
    return KyOpenQuery(
        Conexao, sql,
        {{"DataInicial", data(P.DataOperacao_Inicial)},
         {"DataFinal", data(P.DataOperacao_Final)},
         {"HoraSaida", P.HoraSaida.isNullOrUnassigned()
                           ? Variant::null()
                           : Variant(P.HoraSaida.toDateTime().toQTime().toString(QStringLiteral("hh:mm:ss")))},
         {"Motivo", P.MotivoBaldeacao_Id > 0 ? Variant(P.MotivoBaldeacao_Id) : Variant::null()},
         {"EmTrecho", P.EmTrecho < 0 ? Variant::null() : Variant(P.EmTrecho)},
         {"Encomendas", P.TipoVeiculo == 1   ? Variant(0)
                        : P.TipoVeiculo == 2 ? Variant(1)
                                             : Variant::null()},
         {"Linha", TextoFiltroBaldeacao(P.Linha_Codigo)},
         {"VizoInicial", P.VizoViagem_Inicial.isNullOrUnassigned() ? Variant::null() : P.VizoViagem_Inicial},
         {"VizoFinal", P.VizoViagem_Final.isNullOrUnassigned() ? Variant::null() : P.VizoViagem_Final},
         {"Motorista", TextoFiltroBaldeacao(P.Motorista_Codigo)},
         {"Veiculo", veiculo.isEmpty() ? Variant::null() : Variant(PadraoContendo(veiculo))}});
}

// SeccionamentoBaldeacaoPorCodigo writes Id, Codigo, Nome, Localidade, UF and Pais by name, so the
// list prepared here has to carry those fields.
void PrepararSeccionamentosBaldeacao(TKyClientDataSet& Lista)
{
    PrepararListaAgencias(Lista, false);
}

// Fills the list's current row from a typed stop code. A blank code clears the row, an unknown one
// throws, and a known one overwrites the row with what the database holds.
void SeccionamentoBaldeacaoPorCodigo(TKyClientDataSet& Lista, SqlConnection& Conexao, const QString& Codigo)
{
    const QString typed = Codigo.trimmed();
    if (typed.isEmpty()) {
        // Clears the whole row, Id included, so that no stop stays selected behind an emptied
        // code.
        for (int i = 0; i < Lista.FieldCount(); ++i)
            Lista.ForceValue(Lista.FieldAt(i).FieldName(), Variant::null());
        return;
    }
    // This four-wide form is used for the search, the error message and the stored Codigo alike,
    // so the row shows the very key that was found.
    const QString codigo = StrZero(typed, 4);
    // The place tables are left joined, so a stop without a city, state or country is still found.
    auto q = KyOpenQuery(Conexao, QStringLiteral(R"(
        SELECT Seccionamento.Id, Seccionamento.Nome, Localidade.Nome AS Localidade, UF.Sigla AS UF, Pais.Nome AS Pais
          FROM Seccionamento
          LEFT JOIN Localidade ON Localidade.Id = Seccionamento.Localidade_Id
          LEFT JOIN UF ON UF.Id = Localidade.UF_Id
          LEFT JOIN Pais ON Pais.Id = UF.Pais_Id
         WHERE Seccionamento.Codigo = :Codigo
         LIMIT 1)"),
                         {{"Codigo", codigo}});
    // Thrown before the first write, so a failed lookup leaves the row's previous values as they
    // were.
    if (q->IsEmpty())
        throw Exception(QStringLiteral("Seccionamento não cadastrado ou indisponível: %1").arg(codigo));
    Lista.ForceValue(QStringLiteral("Id"), q->FieldByName("Id").Value());
    Lista.ForceValue(QStringLiteral("Codigo"), codigo);
    // Each text is cut to the size of the list's own field, as the database column may be longer.
    for (const char* f : {"Nome", "Localidade", "UF", "Pais"})
        Lista.ForceValue(QString::fromLatin1(f), q->FieldByName(f).AsString().left(Lista.FieldByName(f).Size()));
}

// The company is left joined, so a vehicle without one is still found by its code.
TKyLigacaoCodigo LigacaoVeiculoBaldeacao()
{
    return {.Consulta = R"(
        SELECT Veiculo.Placa, Empresa.NomeUsual, Veiculo.Id
          FROM Veiculo
          LEFT JOIN Pessoa AS Empresa ON Empresa.Id = Veiculo.Pessoa_Id_Empresa
         WHERE Veiculo.Codigo = :Codigo
         LIMIT 1)",
            .Buscar = buscaCodigo::Veiculo(),
            .Mensagem = "Veículo não cadastrado ou indisponível: %s"};
}

// The description is origin " x " destination. IFNULL keeps a line with one end missing readable,
// as in "Centro x ", where CONCAT would otherwise return null for the whole text.
TKyLigacaoCodigo LigacaoLinhaBaldeacao()
{
    return {.Consulta = R"(
        SELECT CONCAT(IFNULL(Origem.Nome, ''), ' x ', IFNULL(Destino.Nome, ''))
          FROM Linha
          LEFT JOIN Seccionamento AS Origem ON Origem.Id = Linha.SeccionamentoOrigem_Id
          LEFT JOIN Seccionamento AS Destino ON Destino.Id = Linha.SeccionamentoDestino_Id
         WHERE Linha.Codigo = :Codigo
         LIMIT 1)",
            .Buscar = buscaCodigo::Linha(),
            .Mensagem = "Linha não cadastrada ou indisponível: %s"};
}

// Here the code is the reason's numeric Id, hence the %d in the message where the other lookups
// have %s. With SoAtivos an inactive reason gives no row, just like an Id that does not exist;
// without it, inactive reasons are still found.
TKyLigacaoCodigo LigacaoMotivoBaldeacao(bool SoAtivos)
{
    return {.Consulta = SoAtivos ? "SELECT Descricao FROM MotivoBaldeacao WHERE Id = :Codigo AND Ativo = 1"
                                 : "SELECT Descricao FROM MotivoBaldeacao WHERE Id = :Codigo",
            .Buscar = buscaCodigo::MotivoBaldeacao(false),
            .Mensagem = "Motivo da baldeação não cadastrado ou indisponível: %d"};
}
