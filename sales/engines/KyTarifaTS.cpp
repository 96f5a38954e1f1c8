/*
 * Prices a stretch by calling a database routine and reading its result with a separate SELECT,
 * and does the same for the optional add-ons. A request first settles category and vehicle type as
 * a pair, from a look-up or from remembered answers, because both routines take the type. The
 * outputs are then cleared and filled from the fare row, whose line steers the first add-on read.
 * Queries, pair and remembered answers last as long as the engine and are shared by consecutive
 * requests.
 */
#include "KyTarifaTS.h"

#include "Exception.h"
#include "KyMessages.h"
#include "KyStrUtils.h"
#include "SqlConnection.h"

namespace {

const QString SCategoriaNaoCadastrada = QStringLiteral("Categoria não cadastrada: %s");
const QString STipoVeiculoNaoCadastrado = QStringLiteral("Tipo de veículo não cadastrado: %d");
const QString STarifaNaoDisponivel = QStringLiteral("Tarifa não disponível para origem x destino.");

} // namespace

// The base part is copied first. The cast is made on a pointer, so a source of a different class
// gives null and leaves the three values alone instead of throwing.
void TKyTarifaTSAdicional::Assign(const TKyObjectListItem& source)
{
    TKyObjectListItem::Assign(source);
    if (const auto* outro = dynamic_cast<const TKyTarifaTSAdicional*>(&source)) {
        Id = outro->Id;
        Descricao = outro->Descricao;
        Valor = outro->Valor;
    }
}

TKyTarifaTS::TKyTarifaTS(QObject* owner) : QObject(owner)
{
    qryCategoria.setSQL(QStringLiteral("SELECT Id FROM TipoVeiculo WHERE CategoriaZVD = :CategoriaZVD"));
    qryTipoVeiculo.setSQL(QStringLiteral("SELECT CategoriaZVD FROM TipoVeiculo WHERE Id = :Id"));
    qryTarifaChamada.setSQL(QStringLiteral(R"(
        CALL Proc_ConsTarifa(:Linha, :Origem, :Destino, :Embarque, :Desembarque, :TipoVeiculo, :DataOperacao,
                             :BuscarLinhaEstadual, :BuscarTarifaAdicional))"));
    // Add-on and toll are summed here under one name: 2.50 and 1.20 reach the engine as 3.70 and
    // can't be told apart afterwards.
    qryTarifa.setSQL(QStringLiteral(R"(
        SELECT Mensagem, Linha, TarifaCalc, Tarifa, TarifaReferencial, Seguro, TaxaEmbarque,
               Adicional + Pedagio AS Adicional, DescontoRecurso, KmTotal, KmRecurso, TarifaAntesDoRecurso, TipoRecurso
          FROM Proc_ConsTarifa)"));
    qryAdicionalChamada.setSQL(
        QStringLiteral("CALL Proc_ConsTarifaAdicional(:Linha, :Embarque, :Desembarque, :TipoVeiculo, :DataOperacao)"));
    qryAdicional.setSQL(QStringLiteral("SELECT Id, Descricao, Valor FROM Proc_ConsTarifaAdicional"));
    limpar();
}

TKyTarifaTS::~TKyTarifaTS() = default;

SqlConnection* TKyTarifaTS::Connection() const
{
    return qryCategoria.Connection();
}

void TKyTarifaTS::setConnection(SqlConnection* connection)
{
    // The queries move together, so that a CALL and the SELECT reading its result use the same
    // connection.
    for (TKyZReadOnlyQuery* q :
         {&qryCategoria, &qryTipoVeiculo, &qryTarifaChamada, &qryTarifa, &qryAdicionalChamada, &qryAdicional})
        q->setConnection(connection);
}

// Category and type change only once the look-up has succeeded, so a raise leaves the former pair
// whole. An unknown category is not remembered.
void TKyTarifaTS::setCategoria(const QString& v)
{
    if (v == FCategoria)
        return;
    if (const auto conhecida = FTiposPorCategoria.constFind(v); conhecida != FTiposPorCategoria.cend()) {
        FTipoVeiculo = *conhecida;
        FCategoria = v;
        return;
    }
    qryCategoria.Close();
    qryCategoria.bind({{"CategoriaZVD", v}});
    qryCategoria.Open();
    const bool achou = !qryCategoria.IsEmpty();
    // Only the first row counts, and the query sets no order: if types 3 and 5 both carry category
    // 01, whichever comes first is taken.
    const int id = achou ? qryCategoria.FieldAt(0).AsInteger() : 0;
    qryCategoria.Close();
    if (!achou)
        RaiseErrorFmt(SCategoriaNaoCadastrada, {v});
    FTiposPorCategoria.insert(v, id);
    FTipoVeiculo = id;
    FCategoria = v;
}

void TKyTarifaTS::setTipoVeiculo(int v)
{
    if (v == FTipoVeiculo)
        return;
    if (const auto conhecido = FCategoriasPorTipo.constFind(v); conhecido != FCategoriasPorTipo.cend()) {
        FCategoria = *conhecido;
        FTipoVeiculo = v;
        return;
    }
    qryTipoVeiculo.Close();
    qryTipoVeiculo.bind({{"Id", v}});
    qryTipoVeiculo.Open();
    const bool achou = !qryTipoVeiculo.IsEmpty();
    const QString categoria = achou ? qryTipoVeiculo.FieldAt(0).AsString() : QString();
    qryTipoVeiculo.Close();
    if (!achou)
        RaiseErrorFmt(STipoVeiculoNaoCadastrado, {v});
    // The answer is remembered in this direction only. Storing the type under its category too
    // could change which type setCategoria picks later.
    FCategoriasPorTipo.insert(v, categoria);
    FCategoria = categoria;
    FTipoVeiculo = v;
}

// Leaves category, type and the remembered look-ups alone, since Busca calls this after resolving
// the pair the routines need.
void TKyTarifaTS::limpar()
{
    FTarifaCalc = FTarifa = FTarifaReferencial = FSeguro = FTaxaEmbarque = FAdicional = FDescontoRecurso = FKmTotal =
        FKmRecurso = Currency();
    FLinhaTarifa.clear();
    FRecursoTipo.clear();
    FMsgErro.clear();
    FAdicionalLista.Clear();
}

// Appends to the add-on list without clearing it, so the caller must start from an empty one. The
// vehicle type comes from the engine's current state.
void TKyTarifaTS::lerAdicionais(const QString& linha, const QString& embarque, const QString& desembarque,
                                TDateTime dataOperacao)
{
    qryAdicional.Close();
    qryAdicionalChamada.bind({{"Linha", linha},
                              {"Embarque", embarque},
                              {"Desembarque", desembarque},
                              {"TipoVeiculo", FTipoVeiculo},
                              {"DataOperacao", dataOperacao, ftDate}});
    qryAdicionalChamada.ExecSQL();
    qryAdicional.Open();
    for (qryAdicional.First(); !qryAdicional.Eof(); qryAdicional.Next()) {
        TKyTarifaTSAdicional* a = FAdicionalLista.Add();
        a->Id = qryAdicional.FieldByName("Id").AsInteger();
        a->Descricao = qryAdicional.FieldByName("Descricao").AsString();
        a->Valor = qryAdicional.FieldByName("Valor").AsCurrency();
    }
    qryAdicional.Close();
}

bool TKyTarifaTS::Busca(const TConsultaTarifa& c)
{
    if (c.Connection)
        setConnection(c.Connection);
    // A category wins over a vehicle type given in the same request. With neither, the pair is
    // reset, so that no earlier request's type is reused, and the routines receive 0.
    if (!c.Categoria.isEmpty()) {
        setCategoria(c.Categoria);
    } else if (c.TipoVeiculo != 0) {
        setTipoVeiculo(c.TipoVeiculo);
    } else {
        FCategoria.clear();
        FTipoVeiculo = 0;
    }
    limpar();
    try {
        qryTarifa.Close();
        qryTarifaChamada.bind({{"Linha", c.Linha},
                               {"Origem", c.Origem},
                               {"Destino", c.Destino},
                               {"Embarque", c.Embarque},
                               {"Desembarque", c.Desembarque},
                               {"TipoVeiculo", FTipoVeiculo},
                               {"DataOperacao", c.DataOperacao, ftDate},
                               {"BuscarLinhaEstadual", c.BuscarLinhaEstadual ? 1 : 0},
                               {"BuscarTarifaAdicional", c.BuscarAdicionalLista ? 1 : 0}});
        qryTarifaChamada.ExecSQL();
        qryTarifa.Open();
        // A missing row is thrown with an empty message, which the handler below replaces with the
        // general text for an unavailable fare.
        if (qryTarifa.IsEmpty())
            throw Exception(QString());
        const QString mensagem = qryTarifa.FieldByName("Mensagem").AsString();
        if (!TextEquals(mensagem, QStringLiteral("OK")))
            throw Exception(mensagem);
        FLinhaTarifa = qryTarifa.FieldByName("Linha").AsString();
        FTarifaCalc = qryTarifa.FieldByName("TarifaCalc").AsCurrency();
        FTarifa = qryTarifa.FieldByName("Tarifa").AsCurrency();
        FTarifaReferencial = qryTarifa.FieldByName("TarifaReferencial").AsCurrency();
        FSeguro = qryTarifa.FieldByName("Seguro").AsCurrency();
        FTaxaEmbarque = qryTarifa.FieldByName("TaxaEmbarque").AsCurrency();
        FAdicional = qryTarifa.FieldByName("Adicional").AsCurrency();
        FDescontoRecurso = qryTarifa.FieldByName("DescontoRecurso").AsCurrency();
        FKmTotal = qryTarifa.FieldByName("KmTotal").AsCurrency();
        FKmRecurso = qryTarifa.FieldByName("KmRecurso").AsCurrency();
        FRecursoTipo = qryTarifa.FieldByName("TipoRecurso").AsString();
        qryTarifa.Close();

        if (c.BuscarAdicionalLista) {
            // The line the fare came from first; a state line without add-ons for the stops
            // gives way to the requested line's add-ons for origin and destination.
            // A second call with the very arguments of the first would read the same empty list
            // again: the fare's own line, boarding at the origin and alighting at the destination.
            lerAdicionais(FLinhaTarifa, c.Embarque, c.Desembarque, c.DataOperacao);
            if (FAdicionalLista.Count() == 0
                && (FLinhaTarifa != c.Linha || c.Embarque != c.Origem || c.Desembarque != c.Destino))
                lerAdicionais(c.Linha, c.Origem, c.Destino, c.DataOperacao);
        }
        return true;
    } catch (const Exception& e) {
        // The throw may come while either result is open, so both are closed. Fare values already
        // read stay set if the add-on read fails; callers must go by the return value.
        qryTarifa.Close();
        qryAdicional.Close();
        FMsgErro = e.message().isEmpty() ? STarifaNaoDisponivel : e.message();
        return false;
    }
}
