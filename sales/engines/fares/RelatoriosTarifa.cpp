/*
 * Supplies the fare reports with their definitions, parameters and rows. Both computed lists take
 * the same path: a filter goes to one itinerary query, and for each row it returns the fare and
 * the effective discount are looked up and the amounts written to an in-memory dataset. The
 * dataset has to be created by the matching Preparar function first, because the loaders write its
 * fields by name. The two loaders differ when a journey has no fare: the synthetic and analytic
 * list stops with an error, while the computed table keeps the row with its money columns empty.
 */
#include "RelatoriosTarifa.h"

#include "DataModule.h"
#include "Exception.h"
#include "Formats.h"
#include "KyDBClient.h"
#include "KyMessages.h"
#include "KyNumberFormats.h"
#include "KyQuery.h"
#include "KyStrUtils.h"
#include "KyTarifaTS.h"
#include "Params.h"
#include "uRegistros.h"

#include <QHash>

#include <array>

namespace {

// The rows must stand in the order of the enum's values, since DefRelTarifa uses the type as an
// index and does not search by the first column.
const std::array<TDefRelTarifa, 5> Defs = {{
    {rtTarifa, "rtTarifa", "Relatório de tarifas", 360, 33, 66},
    {rtTarifaAgencia, "rtTarifaAgencia", "Relatório de tarifas para agência", 360, 34, 65},
    {rtTarifaTurismo, "rtTarifaTurismo", "Relatório de tarifas para agência de turismo", 500, 35, 62},
    {rtTarifaManualResumo, "rtTarifaManualResumo", "Relatório de tarifas manuais - resumo", 360, 36, 79},
    {rtTarifaManualCompleto, "rtTarifaManualCompleto", "Relatório de tarifas manuais - completo", 360, 0, 67},
}};

// The itinerary query tests each optional value with "IS NULL OR", so a NULL switches the
// condition off, whereas an empty text would be compared with the codes and match no ordinary one.
Variant textoOuNulo(const QString& texto)
{
    return texto.isEmpty() ? Variant::null() : Variant(texto);
}

// The fields of one direction of the computed table, in the order of its columns.
const char* const CamposSentido[] = {"TarifaCalc",      "TarifaLiquida",   "DifPercentual", "Tarifa",
                                     "TaxaEmbarque",    "Seguro",          "Adicional",     "SubTotal",
                                     "DescontoRecurso", "DescontoEfetivo", "Total"};

} // namespace

// ---- The stored fare reports

std::span<const TDefRelTarifa> DefsRelTarifa()
{
    // The span points into the constant table, which lives as long as the program, so callers may
    // keep it.
    return Defs;
}

const TDefRelTarifa& DefRelTarifa(TTipoRelTarifa Tipo)
{
    // A value outside the table raises std::out_of_range instead of reading past its end.
    return Defs.at(std::size_t(Tipo));
}

// Rebuilds the parameter list from nothing on each call, so values of a former report do not
// linger. Optional filters that are not given are left out altogether rather than sent empty or
// null.
void ParametrosRelTarifa(TTipoRelTarifa Tipo, const TFiltroRelTarifa& Filtro, Params& Parametros)
{
    Parametros.Clear();
    if (Tipo == rtTarifaTurismo)
        Parametros.Add(QStringLiteral("Contrato_id")).setAsInteger(Filtro.Contrato_Id);
    Parametros.Add(QStringLiteral("Ida")).setAsInteger(Filtro.Ida ? 1 : 0);
    Parametros.Add(QStringLiteral("Linha_Codigo")).setAsString(Filtro.Linha_Codigo);
    // The date travels as text with the year first, for example 2024-03-05, so its meaning does
    // not depend on regional date settings.
    Parametros.Add(QStringLiteral("DataVigencia"))
        .setAsString(FormatDateTime(QStringLiteral("yyyy-mm-dd"), Filtro.DataVigencia));
    if (!Filtro.SeccOrigem_Codigo.isEmpty())
        Parametros.Add(QStringLiteral("SeccOrigem_Codigo")).setAsString(Filtro.SeccOrigem_Codigo);
    if (!Filtro.SeccDestino_Codigo.isEmpty())
        Parametros.Add(QStringLiteral("SeccDestino_Codigo")).setAsString(Filtro.SeccDestino_Codigo);
    // Presence decides here, not the value: a type that is given is sent whatever its number.
    if (Filtro.TipoVeiculo_Id)
        Parametros.Add(QStringLiteral("TipoVeiculo_Id")).setAsInteger(*Filtro.TipoVeiculo_Id);
    // The percentage belongs to the summary of manual fares alone, and a value of 0 counts as not
    // given.
    if (Tipo == rtTarifaManualResumo && Filtro.Percentual != Currency())
        Parametros.Add(QStringLiteral("Percentual")).setAsCurrency(Filtro.Percentual);
}

// ---- The itineraries

std::unique_ptr<TKyZReadOnlyQuery> ConsultarItinerariosTarifa(SqlConnection& Conexao,
                                                              const TFiltroItinerariosTarifa& Filtro)
{
    // A stop that closes one route piece and opens the next is met twice: its position is its
    // first distance in the direction, so it yields one row, not two. Only an active resource
    // gives a row another journey, as only an active one changes the fare the engine finds.
    return KyOpenQuery(
        Conexao, QStringLiteral(R"(
        WITH Posicao AS (
            SELECT ComplementoRota.Seccionamento_Id, MIN(LinhaKmTempo.KmPercurso) AS KmPercurso
              FROM Linha
              JOIN ItinerarioLinhaRota ON ItinerarioLinhaRota.Linha_Id = Linha.Id
              JOIN LinhaKmTempo ON LinhaKmTempo.ItinerarioLinhaRota_Id = ItinerarioLinhaRota.Id
                               AND LinhaKmTempo.Sentido = :Sentido
              JOIN ComplementoRota ON ComplementoRota.Id = LinhaKmTempo.ComplementoRota_Id
                                  AND ComplementoRota.Rota_Id = ItinerarioLinhaRota.Rota_Id
             WHERE Linha.Codigo = :Linha_Codigo
             GROUP BY ComplementoRota.Seccionamento_Id)
        SELECT CONCAT(Linha.Codigo, ' - ', OrigemLinha.Nome, ' x ', DestinoLinha.Nome) AS Linha_Descricao,
               CONCAT(PessoaEmpresa.Codigo, ' - ', Pessoa.Nome) AS Empresa_Descricao,
               Linha.Codigo AS Linha_Codigo,
               TipoVeiculo.Id AS TipoVeiculo_Id,
               TipoVeiculo.CategoriaZVD,
               TipoVeiculo.Descricao_Empresa AS TipoVeiculo_Descricao,
               IFNULL(PrefixoLinha.PrefixoANTT, PrefixoLinha.Prefixo) AS Prefixo,
               Origem.Codigo AS Origem_Codigo, Origem.Nome AS Origem_Nome,
               Embarque.Codigo AS Embarque_Codigo, Embarque.Nome AS Embarque_Nome,
               Destino.Codigo AS Destino_Codigo, Destino.Nome AS Destino_Nome,
               Desembarque.Codigo AS Desembarque_Codigo, Desembarque.Nome AS Desembarque_Nome,
               CONCAT(Origem.Codigo, :Separador, Origem.Nome,
                      IF(Origem.Id = Embarque.Id, '', CONCAT(' ', Embarque.Codigo))) AS Origem_Descricao,
               CONCAT(Embarque.Codigo, ' ', Embarque.Nome) AS Embarque_Descricao,
               CONCAT(Destino.Codigo, :Separador, Destino.Nome,
                      IF(Destino.Id = Desembarque.Id, '', CONCAT(' ', Desembarque.Codigo))) AS Destino_Descricao,
               IFNULL((SELECT SUM(IFNULL(KmPisoTrecho.Km, 0)) FROM KmPisoTrecho
                        WHERE KmPisoTrecho.ItinerarioLinha_Id = I.Id), 0) AS KmTotal,
               IF(Origem.Id = Embarque.Id AND Destino.Id = Desembarque.Id, 0, 1) AS Recurso
          FROM (SELECT ItinerarioLinha.Id, ItinerarioLinha.Linha_Id,
                       IF(:Sentido = 'Ida', ItinerarioLinha.SeccionamentoInicial_Id,
                          ItinerarioLinha.SeccionamentoFinal_Id) AS Embarque_Id,
                       IF(:Sentido = 'Ida', ItinerarioLinha.SeccionamentoFinal_Id,
                          ItinerarioLinha.SeccionamentoInicial_Id) AS Desembarque_Id
                  FROM Linha
                  JOIN ItinerarioLinha ON ItinerarioLinha.Linha_Id = Linha.Id
                 WHERE Linha.Codigo = :Linha_Codigo) AS I
          JOIN Linha ON Linha.Id = I.Linha_Id
          LEFT JOIN Seccionamento AS OrigemLinha
                 ON OrigemLinha.Id = IF(:TrocarLinha <> 0 AND :Sentido <> 'Ida', Linha.SeccionamentoDestino_Id,
                                        Linha.SeccionamentoOrigem_Id)
          LEFT JOIN Seccionamento AS DestinoLinha
                 ON DestinoLinha.Id = IF(:TrocarLinha <> 0 AND :Sentido <> 'Ida', Linha.SeccionamentoOrigem_Id,
                                         Linha.SeccionamentoDestino_Id)
          JOIN Seccionamento AS Embarque ON Embarque.Id = I.Embarque_Id
          JOIN Seccionamento AS Desembarque ON Desembarque.Id = I.Desembarque_Id
          LEFT JOIN LinhaRecurso
                 ON LinhaRecurso.Id = (
                        SELECT Recurso.Id FROM LinhaRecurso AS Recurso
                         WHERE Recurso.Linha_Id = I.Linha_Id AND Recurso.Ativo = 1
                           AND ((Recurso.Seccionamento_Id_Embarque = I.Embarque_Id
                                 AND Recurso.Seccionamento_Id_Desembarque = I.Desembarque_Id)
                                OR (Recurso.Seccionamento_Id_Embarque = I.Desembarque_Id
                                    AND Recurso.Seccionamento_Id_Desembarque = I.Embarque_Id))
                         ORDER BY Recurso.Id
                         LIMIT 1)
          JOIN Seccionamento AS Origem
            ON Origem.Id = IF(LinhaRecurso.Id IS NULL, I.Embarque_Id,
                              IF(LinhaRecurso.Seccionamento_Id_Embarque = I.Embarque_Id,
                                 LinhaRecurso.Seccionamento_Id_Origem, LinhaRecurso.Seccionamento_Id_Destino))
          JOIN Seccionamento AS Destino
            ON Destino.Id = IF(LinhaRecurso.Id IS NULL, I.Desembarque_Id,
                               IF(LinhaRecurso.Seccionamento_Id_Desembarque = I.Desembarque_Id,
                                  LinhaRecurso.Seccionamento_Id_Destino, LinhaRecurso.Seccionamento_Id_Origem))
          JOIN Posicao AS PosicaoEmbarque ON PosicaoEmbarque.Seccionamento_Id = I.Embarque_Id
          JOIN Posicao AS PosicaoDesembarque ON PosicaoDesembarque.Seccionamento_Id = I.Desembarque_Id
          JOIN VeiculoPoderConcedente ON VeiculoPoderConcedente.PoderConcedente_Id = Linha.PoderConcedente_Id
          JOIN TipoVeiculo ON TipoVeiculo.Id = VeiculoPoderConcedente.TipoVeiculo_Id
          JOIN PrefixoLinha
            ON PrefixoLinha.Id = (
                   SELECT Prefixo.Id FROM PrefixoLinha AS Prefixo
                    WHERE Prefixo.Linha_Id = Linha.Id AND Prefixo.VeiculoPoderConcedente_Id = VeiculoPoderConcedente.Id
                    ORDER BY Prefixo.Ativo DESC, Prefixo.Id
                    LIMIT 1)
          LEFT JOIN (Pessoa JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Pessoa.Id) ON Pessoa.Id = Linha.Pessoa_Id
         WHERE (:Origem_Codigo IS NULL OR Origem.Codigo = :Origem_Codigo)
           AND (:Destino_Codigo IS NULL OR Destino.Codigo = :Destino_Codigo)
           AND (:Embarque_Codigo IS NULL OR Embarque.Codigo = :Embarque_Codigo)
           AND (:Desembarque_Codigo IS NULL OR Desembarque.Codigo = :Desembarque_Codigo)
           AND (:TipoVeiculo_Id IS NULL OR TipoVeiculo.Id = :TipoVeiculo_Id)
           AND (:Recurso IS NULL OR IF(Origem.Id = Embarque.Id AND Destino.Id = Desembarque.Id, 0, 1) = :Recurso)
         ORDER BY PosicaoEmbarque.KmPercurso, PosicaoDesembarque.KmPercurso, I.Id, TipoVeiculo.Id)"),
        {{"Linha_Codigo", Filtro.Linha_Codigo},
         {"Sentido", Filtro.Sentido},
         {"TrocarLinha", Filtro.LinhaNoSentido ? 1 : 0},
         {"Separador", Filtro.Separador},
         {"Origem_Codigo", textoOuNulo(Filtro.Origem_Codigo), ftString},
         {"Destino_Codigo", textoOuNulo(Filtro.Destino_Codigo), ftString},
         {"Embarque_Codigo", textoOuNulo(Filtro.Embarque_Codigo), ftString},
         {"Desembarque_Codigo", textoOuNulo(Filtro.Desembarque_Codigo), ftString},
         {"TipoVeiculo_Id", Filtro.TipoVeiculo_Id ? Variant(*Filtro.TipoVeiculo_Id) : Variant::null(), ftInteger},
         {"Recurso", Filtro.Recurso ? Variant(*Filtro.Recurso) : Variant::null(), ftInteger}});
}

// ---- The synthetic and analytic fare list

void PrepararCdsTarifa(TKyClientDataSet& Cds)
{
    // CarregarTarifas and CalcularTotais find these fields by name, so a renamed or removed one
    // breaks them at run time and not at compile time. The hidden fields carry what is common to a
    // group of rows, such as line, company and vehicle.
    Cds.Criar({
        {"Linha_Descricao", ftString, 30, "Linha", 30, coOculto},
        {"Empresa_Descricao", ftString, 30, "Empresa", 30, coOculto},
        {"TipoVeiculo_Descricao", ftString, 30, "Veículo", 20, coOculto},
        {"Prefixo", ftString, 15, "Prefixo", 15, coOculto},
        {"Embarque_Nome", ftString, 30, "Emb.", 30, coOculto},
        {"Sentido", ftString, 30, "Sentido", 5, coOculto},
        {"DataVenda", ftDate, 0, "Data venda", 10, coOculto},
        {"Origem_Descricao", ftString, 30, "Origem", 30},
        {"Destino_Descricao", ftString, 30, "Destino", 30},
        {"KmTotal", ftCurrency, 0, "Km total", 10},
        {"Tarifa", ftCurrency, 0, "Tarifa", 8},
        {"TaxaEmbarque", ftCurrency, 0, "Taxa emb.", 8},
        {"Seguro", ftCurrency, 0, "Seguro", 8},
        {"Adicional", ftCurrency, 0, "Adicionais", 8},
        {"SubTotal", ftCurrency, 0, "SubTotal", 8},
        {"DescontoRecurso", ftCurrency, 0, "Recurso", 8},
        {"DescontoEfetivo", ftCurrency, 0, "Efetivo", 8},
        {"Total", ftCurrency, 0, "Total", 8},
        {"Percentual", ftCurrency, 0, "Percentual", 10},
        {"Diferenca", ftCurrency, 0, "Diferença", 8},
    });
    Cds.FieldByName("KmTotal").setDisplayFormat(FmtNumber1);
    for (const char* c : {"Tarifa", "TaxaEmbarque", "Seguro", "Adicional", "SubTotal", "DescontoRecurso",
                          "DescontoEfetivo", "Total", "Diferenca"})
        Cds.FieldByName(c).setDisplayFormat(FmtNumber2);
    Cds.FieldByName("Percentual").setDisplayFormat(FmtPercent2);
}

// Chooses the date that prices the report. The travel date counts when it is given and the data
// module says that fares in force on it go by travel date; in other cases the sale date does.
TDateTime DataOperacaoRelTarifa(TDM& Dm, const TParamRelTarifa& Param)
{
    // A missing travel date comes in two forms, the search's undefined mark and zero, and both
    // have to be ruled out before the data module is asked about it.
    const bool viagem = TKyDescontoBusca::Definida(Param.DataViagem) && !Param.DataViagem.isZero();
    return viagem && Dm.VendaPorDataViagemVigencia(Param.DataViagem) ? Param.DataViagem : Param.DataVenda;
}

// Derives the four result fields from the amounts already in the current row, which must be in
// insert or edit state. With a fare of 100, tax 5, insurance 3, additional 2, resource discount 10
// and effective discount 9, SubTotal is 110, Total is 91 and Diferenca is -9.
void CalcularTotais(DataSet& Cds)
{
    const auto valor = [&](const char* c) { return Cds.FieldByName(c).AsCurrency(); };
    const Currency tarifa = valor("Tarifa");
    const Currency subTotal = tarifa + valor("TaxaEmbarque") + valor("Seguro") + valor("Adicional");
    const Currency total = subTotal - valor("DescontoRecurso") - valor("DescontoEfetivo");
    Cds.FieldByName("SubTotal").setAsCurrency(subTotal);
    Cds.FieldByName("Total").setAsCurrency(total);
    // A fare of 0 has no percentage: the cell stays empty.
    if (const std::optional<Currency> percentual = PercentChange(tarifa, total))
        Cds.FieldByName("Percentual").setAsCurrency(*percentual);
    else
        Cds.FieldByName("Percentual").Clear();
    Cds.FieldByName("Diferenca").setAsCurrency(total - tarifa);
}

// Adds one row per itinerary and vehicle type to Cds. The first journey without a fare raises an
// error that ends the load, and the rows posted before it stay in Cds.
void CarregarTarifas(TDM& Dm, const TParamRelTarifa& Param, DataSet& Cds, const std::function<void()>& Passo)
{
    SqlConnection& conexao = Dm.Connection;
    TFiltroItinerariosTarifa filtro;
    filtro.Linha_Codigo = Param.Linha_Codigo;
    filtro.Sentido = Param.Sentido;
    filtro.Origem_Codigo = Param.Origem_Codigo;
    filtro.Destino_Codigo = Param.Destino_Codigo;
    filtro.Embarque_Codigo = Param.Embarque_Codigo;
    filtro.Desembarque_Codigo = Param.Desembarque_Codigo;
    // Left unset, the vehicle type is bound as NULL and the query returns a row for each type that
    // the line has a prefix for.
    if (Param.TipoVeiculo_Id)
        filtro.TipoVeiculo_Id = Param.TipoVeiculo_Id;
    // In any direction but Ida the line's description then names its ends in reverse, so the
    // heading reads the way the journey runs.
    filtro.LinhaNoSentido = true;
    // Rows come by distance of the boarding stop and then of the alighting stop. An itinerary
    // whose stops have no distance recorded in this direction yields no row.
    const auto q = ConsultarItinerariosTarifa(conexao, filtro);
    // The date is the same for the whole report, so it is settled once, ahead of the loop, and
    // serves both the fare and the discount search.
    const TDateTime operacao = DataOperacaoRelTarifa(Dm, Param);

    TKyTarifaTS tarifa;
    TKyDescontoBusca desconto;
    desconto.Connection = &conexao;
    // Just the effective discount is searched; the resource discount comes with the fare from
    // TKyTarifaTS.
    desconto.Tipos = {dtEfetivo};
    desconto.DataVenda = operacao;
    // A zero travel date is passed on as undefined, so that the search does not take it for a real
    // day.
    desconto.DataViagem = Param.DataViagem.isZero() ? TKyDescontoBusca::Indefinida() : Param.DataViagem;
    desconto.Horario_Sentido = Param.Sentido;
    desconto.DataSaida = Param.DataSaida;
    desconto.HoraSaida = Param.HoraSaida;

    const QString sentido = Param.Sentido.toUpper();
    const auto texto = [&](const char* c) { return q->FieldByName(c).AsString(); };
    for (q->First(); !q->Eof(); q->Next()) {
        // The progress callback is optional, and calling an empty std::function would throw. It
        // runs before the row's look-ups, so it is also called for a journey that then fails.
        if (Passo)
            Passo();
        const QString linha = texto("Linha_Codigo"), origem = texto("Origem_Codigo"), destino = texto("Destino_Codigo"),
                      embarque = texto("Embarque_Codigo"), desembarque = texto("Desembarque_Codigo");
        // The search object is reused for all rows, so its getters speak of the latest journey
        // found. On failure its message is raised together with the four stop codes, which tell
        // the user which journey lacks a fare.
        if (!tarifa.Busca({.Connection = &conexao,
                           .Linha = linha,
                           .Origem = origem,
                           .Destino = destino,
                           .Embarque = embarque,
                           .Desembarque = desembarque,
                           .Categoria = texto("CategoriaZVD"),
                           .DataOperacao = operacao}))
            RaiseError(QStringLiteral("%1\n\nOrigem x destino: %2 x %3\nEmbarque x desembarque: %4 x %5")
                           .arg(tarifa.MsgErro(), origem, destino, embarque, desembarque));

        // The journey changes with each row, while the dates, direction and schedule set before
        // the loop stay. These fields must be complete before Buscar runs.
        desconto.Linha_Codigo = linha;
        desconto.Origem_Codigo = origem;
        desconto.Destino_Codigo = destino;
        desconto.Embarque_Codigo = embarque;
        desconto.Desembarque_Codigo = desembarque;
        desconto.TipoVeiculo_Id = q->FieldByName("TipoVeiculo_Id").AsInteger();
        // The effective discount applies to what is left after the resource discount: a fare of
        // 100 with 10 off is searched with 90. This needs the fare search above to have run for
        // the same row.
        desconto.Tarifa = tarifa.Tarifa() - tarifa.DescontoRecurso();
        desconto.Buscar();

        // The row is opened after both look-ups, so an error raised by a missing fare does not
        // leave a half-filled record in insert state.
        Cds.Append();
        for (const char* c : {"Linha_Descricao", "Empresa_Descricao", "TipoVeiculo_Descricao", "Prefixo",
                              "Origem_Descricao", "Destino_Descricao"})
            Cds.FieldByName(c).setAsString(texto(c));
        Cds.FieldByName("KmTotal").setAsCurrency(q->FieldByName("KmTotal").AsCurrency());
        // Despite the field's name, the text is the stop's code followed by its name.
        Cds.FieldByName("Embarque_Nome").setAsString(texto("Embarque_Descricao"));
        Cds.FieldByName("Sentido").setAsString(sentido);
        // The sale date is shown even where the travel date priced the row.
        Cds.FieldByName("DataVenda").setAsDateTime(Param.DataVenda.datePart());
        // With the tax switched off the field holds zero, which also keeps it out of SubTotal and
        // Total in CalcularTotais.
        Cds.FieldByName("TaxaEmbarque").setAsCurrency(Param.TaxaEmbarque ? tarifa.TaxaEmbarque() : Currency());
        Cds.FieldByName("Seguro").setAsCurrency(tarifa.Seguro());
        Cds.FieldByName("Adicional").setAsCurrency(tarifa.Adicional());
        Cds.FieldByName("DescontoRecurso").setAsCurrency(tarifa.DescontoRecurso());

        TDesctoProgressivo progressivo;
        // Fare and resource discount go to the discount calculation in whole cents, 45.6789 as
        // 45.68, and the row shows that rounded fare when no rule applies.
        progressivo.Tarifa = tarifa.Tarifa().rounded(2);
        progressivo.DescRecurso = tarifa.DescontoRecurso().rounded(2);
        // This zero is what the row shows when no rule is found and the calculation is skipped.
        progressivo.DescEfetivo = Currency();
        // Without a rule the database's discount would give the fare back unchanged: no call.
        const TKyDescontoRegra& efetivo = desconto.Efetivo();
        // Both an id and a fare type are required; a rule that lacks either is treated as no rule.
        if (efetivo.Id != 0 && !efetivo.TipoTarifa.isEmpty()) {
            progressivo.DesctoEfetivo.TipoTarifa = efetivo.TipoTarifa;
            progressivo.DesctoEfetivo.Percentagem = efetivo.Percentagem;
            progressivo.DesctoEfetivo.ValorTarifa = efetivo.ValorTarifa;
            progressivo.DesctoEfetivo.ValorLiquido = efetivo.ValorLiquido;
            progressivo.DesctoEfetivo.ValorCheio = efetivo.ValorCheio;
            Dm.CalcularDesconto(progressivo);
        }
        // Fare and discount are read from progressivo and not from the search object, so that
        // whatever the calculation changed in them reaches the row.
        Cds.FieldByName("Tarifa").setAsCurrency(progressivo.Tarifa);
        Cds.FieldByName("DescontoEfetivo").setAsCurrency(progressivo.DescEfetivo);
        // The totals read the row's own fields, so this has to follow the last amount written and
        // precede Post.
        CalcularTotais(Cds);
        Cds.Post();
    }
    // Appending leaves the cursor on the last row; the reader of the list starts from the first.
    Cds.First();
}

// ---- The computed fare table

QString TextoSentidoTabela(TSentidoTabela Sentido)
{
    // There is no default, so a compiler can warn about a new direction without a case. stAmbos
    // leaves the switch for the final return.
    switch (Sentido) {
    case stIda: return QStringLiteral("Ida");
    case stVolta: return QStringLiteral("Volta");
    case stAmbos: break;
    }
    return QStringLiteral("Ambos");
}

// Builds one column set per direction from the same eleven names, Tarifa giving Tarifa_Ida and
// Tarifa_Volta. BlocoTabela composes the same names when it writes, so the suffixes must agree in
// both places.
void PrepararCdsResultado(TKyClientDataSet& Cds)
{
    std::vector<TKyCampoMemoria> campos = {
        {"DataOperacao", ftDate, 0, "Data", 10, coOculto},
        {"Empresa_Descricao", ftString, 50, "Empresa", 40, coOculto},
        {"Linha_Descricao", ftString, 50, "Linha", 40, coOculto},
        {"Descricao", ftString, 40, "Descrição", 40},
        {"Quebra", ftInteger, 0, nullptr, 0, coOculto},
        {"Origem_Descricao", ftString, 30, "Origem", 30, coOculto},
        {"Destino_Descricao", ftString, 30, "Destino", 30, coOculto},
        {"Sentido", ftString, 7, "Sentido", 8, coOculto},
        {"TipoVeiculo_Descricao", ftString, 40, "Veículo", 30, coOculto},
        {"Prefixo", ftString, 15, "Prefixo", 15, coOculto},
        {"KmTotal", ftCurrency, 0, "Km", 8},
    };
    // Captions and widths run parallel to CamposSentido, entry by entry; adding or moving a name
    // there requires the same change here.
    const struct {
        const char* rotulo;
        int largura;
    } colunas[] = {
        {"Tarifa calculada", 12}, {"Tarifa liquida", 10}, {"Dif %", 7},   {"Tarifa", 8},  {"Tx emb", 8}, {"Seguro", 8},
        {"Adicional", 8},         {"SubTotal", 8},        {"Recurso", 8}, {"Efetivo", 8}, {"Total", 8}};
    // The names must outlive Criar's table, which keeps pointers only.
    static const std::vector<QByteArray> nomes = [] {
        // The outer loop is the direction, so the eleven _Ida names come first and the eleven
        // _Volta names after them.
        std::vector<QByteArray> n;
        for (const char* sufixo : {"_Ida", "_Volta"})
            for (const char* c : CamposSentido)
                n.push_back(QByteArray(c) + sufixo);
        return n;
    }();
    for (std::size_t i = 0; i < nomes.size(); ++i) {
        // The remainder starts the captions again for the second direction: index 14 is
        // Tarifa_Volta, and 14 modulo 11 is 3, the entry "Tarifa".
        const auto& coluna = colunas[i % std::size(colunas)];
        campos.push_back({nomes[i].constData(), ftCurrency, 0, coluna.rotulo, coluna.largura});
    }
    // These hidden codes identify the journey behind a row, which the visible descriptions show
    // just as joined text.
    for (const char* c :
         {"Linha_Codigo", "Origem_Codigo", "Destino_Codigo", "Embarque_Codigo", "Desembarque_Codigo", "CategoriaZVD"})
        campos.push_back({c, ftString, 8, nullptr, 0, coOculto});
    Cds.Criar(campos);
    Cds.FieldByName("KmTotal").setDisplayFormat(FmtNumber1);
    for (const QByteArray& n : nomes)
        Cds.FieldByName(QString::fromLatin1(n)).setDisplayFormat(FmtNumber2);
}

namespace {

// One direction of a data row: the fare and the effective rule of the journey, and the blocks
// written from them.
class BlocoTabela {
public:
    // Both arguments are kept by reference and must outlive the object. The operation date serves
    // as sale date and travel date alike, and for a table of both directions the search receives
    // "Ambos" in each of its two look-ups.
    BlocoTabela(TDM& Dm, const TParamTabelaTarifa& Param) : FDm(Dm), FParam(Param)
    {
        FDesconto.Connection = &Dm.Connection;
        FDesconto.Tipos = {dtEfetivo};
        FDesconto.DataVenda = Param.DataOperacao;
        FDesconto.DataViagem = Param.DataOperacao;
        FDesconto.Horario_Sentido = TextoSentidoTabela(Param.Sentido);
    }

    // The look-ups of the journey; false when it has no fare.
    bool Buscar(const QString& Linha, const QString& Origem, const QString& Destino, const QString& Embarque,
                const QString& Desembarque, const QString& Categoria)
    {
        // On failure the discount search is skipped and still holds the rule of an earlier
        // journey, so Escrever may follow only a call that returned true.
        if (!FTarifa.Busca({.Connection = &FDm.Connection,
                            .Linha = Linha,
                            .Origem = Origem,
                            .Destino = Destino,
                            .Embarque = Embarque,
                            .Desembarque = Desembarque,
                            .Categoria = Categoria,
                            .DataOperacao = FParam.DataOperacao}))
            return false;
        FDesconto.Linha_Codigo = Linha;
        FDesconto.Origem_Codigo = Origem;
        FDesconto.Destino_Codigo = Destino;
        FDesconto.Embarque_Codigo = Embarque;
        FDesconto.Desembarque_Codigo = Desembarque;
        FDesconto.TipoVeiculo_Id = tipoVeiculo(Categoria);
        // The rule's percentage is what matters here; Escrever turns it into an amount, so no fare
        // is handed to the search.
        FDesconto.Buscar();
        return true;
    }

    // Writes the journey last found by Buscar into the columns of one direction. An agency table
    // leaves the comparison columns empty, a comparative one leaves the fare's composition empty,
    // and other types fill both groups.
    void Escrever(DataSet& Cds, const char* Sufixo) const
    {
        // The suffix picks the direction: "Tarifa" with "_Volta" is the field Tarifa_Volta.
        const auto campo = [&](const char* c) -> Field& {
            return Cds.FieldByName(QLatin1String(c) + QLatin1String(Sufixo));
        };
        const Currency recurso = FTarifa.DescontoRecurso();
        // The percentage falls on the fare less the resource discount: with a fare of 100, a
        // resource discount of 10 and a rule of 5 %, it is taken from 90 and gives 4.50.
        const Currency efetivo = PercentOf(FTarifa.Tarifa() - recurso, FDesconto.Efetivo().Percentagem, 2);
        if (FParam.Tipo != tcAgencia) {
            const Currency calculada = FTarifa.TarifaCalc();
            // With the same numbers the net fare is 100 less 14.50, which is 85.50.
            const Currency liquida = FTarifa.Tarifa() - (efetivo + recurso);
            campo("TarifaCalc").setAsCurrency(calculada);
            campo("TarifaLiquida").setAsCurrency(liquida);
            // A computed fare of 0 gives no difference: the cell stays empty.
            if (const auto dif = calculada > Currency() ? PercentChange(calculada, liquida) : std::nullopt)
                campo("DifPercentual").setAsCurrency(*dif);
        }
        if (FParam.Tipo != tcComparativo) {
            Currency tarifa = FTarifa.Tarifa();
            // Taken before a net rule can lower the local fare below, so the order of these lines
            // matters.
            const Currency subTotal = tarifa + FTarifa.TaxaEmbarque() + FTarifa.Seguro() + FTarifa.Adicional();
            Currency descontoEfetivo = efetivo;
            // A net rule puts the discount into the fare; the subtotal stays the full one.
            if (TextEquals(FDesconto.Efetivo().TipoTarifa, QStringLiteral("Líquida"))) {
                tarifa -= descontoEfetivo;
                descontoEfetivo = Currency();
            }
            campo("Tarifa").setAsCurrency(tarifa);
            campo("TaxaEmbarque").setAsCurrency(FTarifa.TaxaEmbarque());
            campo("Seguro").setAsCurrency(FTarifa.Seguro());
            campo("Adicional").setAsCurrency(FTarifa.Adicional());
            campo("SubTotal").setAsCurrency(subTotal);
            campo("DescontoRecurso").setAsCurrency(recurso);
            campo("DescontoEfetivo").setAsCurrency(descontoEfetivo);
            campo("Total").setAsCurrency(subTotal - recurso - descontoEfetivo);
        }
    }

private:
    // The vehicle type of a category, read once per category.
    int tipoVeiculo(const QString& Categoria)
    {
        // Rows repeat a few categories many times, and the data module is asked once for each. The
        // answers live as long as this object, which is one load of the table.
        auto it = FTipos.constFind(Categoria);
        if (it == FTipos.cend())
            it = FTipos.insert(Categoria, FDm.TipoVeiculo_Id(Categoria));
        return *it;
    }

    TDM& FDm;
    const TParamTabelaTarifa& FParam;
    // Fare and rule hold the result of the latest Buscar, so a second look-up replaces the first
    // before anything else can read it.
    TKyTarifaTS FTarifa;
    TKyDescontoBusca FDesconto;
    QHash<QString, int> FTipos;
};

} // namespace

// Adds two kinds of row, told apart by Quebra: 1 for a heading with nothing but the origin's
// description, 0 for a journey with its amounts. Code that sums or counts rows has to skip the
// headings.
void CarregarTabelaTarifa(TDM& Dm, const TParamTabelaTarifa& Param, DataSet& Cds, const std::function<void()>& Passo)
{
    // A table of both directions runs the query for Ida; the return fares come from reversing each
    // pair of stops, not from a second query.
    const QString sentido = Param.Sentido == stVolta ? QStringLiteral("Volta") : QStringLiteral("Ida");
    TFiltroItinerariosTarifa filtro;
    filtro.Linha_Codigo = Param.Linha_Codigo;
    filtro.Sentido = sentido;
    filtro.Origem_Codigo = Param.Origem_Codigo;
    filtro.Destino_Codigo = Param.Destino_Codigo;
    filtro.Embarque_Codigo = Param.Embarque_Codigo;
    filtro.Desembarque_Codigo = Param.Desembarque_Codigo;
    if (Param.TipoVeiculo_Id)
        filtro.TipoVeiculo_Id = Param.TipoVeiculo_Id;
    // Zero keeps the itineraries whose origin is the boarding stop and whose destination is the
    // alighting stop. Left unset, those with a resource are returned as well.
    if (!Param.ItinerarioRecurso)
        filtro.Recurso = 0;
    filtro.Separador = QStringLiteral(" - ");
    const auto q = ConsultarItinerariosTarifa(Dm.Connection, filtro);
    BlocoTabela bloco(Dm, Param);
    const auto texto = [&](const char* c) { return q->FieldByName(c).AsString(); };
    QString quebra;
    for (q->First(); !q->Eof(); q->Next()) {
        if (Passo)
            Passo();
        const QString origemDescricao = texto("Origem_Descricao");
        // The comparison is with the previous row alone, so the grouping relies on the query's
        // order by boarding distance. The empty initial value makes the first origin open a
        // heading.
        if (origemDescricao != quebra) {
            Cds.Append();
            Cds.FieldByName("Descricao").setAsString(origemDescricao);
            Cds.FieldByName("Quebra").setAsInteger(1);
            Cds.Post();
            quebra = origemDescricao;
        }
        const QString linha = texto("Linha_Codigo"), origem = texto("Origem_Codigo"), destino = texto("Destino_Codigo"),
                      embarque = texto("Embarque_Codigo"), desembarque = texto("Desembarque_Codigo"),
                      categoria = texto("CategoriaZVD");
        // The row is opened before the look-ups, so a journey without a fare is still listed, with
        // its distance and descriptions.
        Cds.Append();
        Cds.FieldByName("DataOperacao").setAsDateTime(Param.DataOperacao.datePart());
        for (const char* c : {"Empresa_Descricao", "Linha_Descricao", "Origem_Descricao", "Destino_Descricao",
                              "TipoVeiculo_Descricao", "Prefixo"})
            Cds.FieldByName(c).setAsString(texto(c));
        // Five spaces set the destination under its origin's heading in the same column.
        Cds.FieldByName("Descricao").setAsString(QStringLiteral("     ") + texto("Destino_Descricao"));
        Cds.FieldByName("Quebra").setAsInteger(0);
        Cds.FieldByName("Sentido").setAsString(sentido);
        Cds.FieldByName("KmTotal").setAsCurrency(q->FieldByName("KmTotal").AsCurrency());
        // The _Ida columns hold the queried direction, so a table of Volta alone is found here
        // too. They must be written before the reversed look-up, which overwrites the fare and
        // rule in bloco.
        if (bloco.Buscar(linha, origem, destino, embarque, desembarque, categoria))
            bloco.Escrever(Cds, "_Ida");
        // The reversed journey in the other direction's columns.
        if (Param.Sentido == stAmbos && bloco.Buscar(linha, destino, origem, desembarque, embarque, categoria))
            bloco.Escrever(Cds, "_Volta");
        // The codes are those of the queried direction, even when the _Volta columns were filled
        // with the stops exchanged.
        for (const char* c : {"Linha_Codigo", "Origem_Codigo", "Destino_Codigo", "Embarque_Codigo",
                              "Desembarque_Codigo", "CategoriaZVD"})
            Cds.FieldByName(c).setAsString(texto(c));
        Cds.Post();
    }
    // Leaves the cursor on the first row, which is the heading of the first origin when Cds was
    // empty at the start.
    Cds.First();
}
