#include "KyTarifaTS.h"

#include "Exception.h"
#include "KyMessages.h"
#include "KyMotoresConsulta.h"
#include "KyStrUtils.h"
#include "SqlConnection.h"

namespace {

const QString SCategoriaNaoCadastrada = QStringLiteral("Categoria não cadastrada: %s");
const QString STipoVeiculoNaoCadastrado = QStringLiteral("Tipo de veículo não cadastrado: %d");
const QString STarifaNaoDisponivel = QStringLiteral("Tarifa não disponível para origem x destino.");

using namespace MotoresConsulta;

} // namespace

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
    qryTarifaChamada.setSQL(QStringLiteral("CALL Proc_ConsTarifa(  :Linha,   :Origem,   :Destino,   :Embarque,   :Desembarque,"
                                           "   :TipoVeiculo,   :DataOperacao,   :BuscarLinhaEstadual,   :BuscarTarifaAdicional)"));
    qryTarifa.setSQL(QStringLiteral("SELECT Mensagem, Linha, TarifaCalc, Tarifa, TarifaReferencial, Seguro, TaxaEmbarque,"
                                    " Adicional + Pedagio AS Adicional, DescontoRecurso, KmTotal, KmRecurso, TarifaAntesDoRecurso,"
                                    " TipoRecurso FROM Proc_ConsTarifa"));
    qryAdicionalChamada.setSQL(QStringLiteral("CALL Proc_ConsTarifaAdicional(  :Linha,   :Embarque,   :Desembarque,   :TipoVeiculo,"
                                              "   :DataOperacao)"));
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
    for (TKyZReadOnlyQuery* q : {&qryCategoria, &qryTipoVeiculo, &qryTarifaChamada, &qryTarifa, &qryAdicionalChamada, &qryAdicional})
        q->setConnection(connection);
}

void TKyTarifaTS::setCategoria(const QString& v)
{
    if (v == FCategoria)
        return;
    qryCategoria.Close();
    param(qryCategoria, "CategoriaZVD").setAsString(v);
    qryCategoria.Open();
    const bool achou = !qryCategoria.IsEmpty();
    const int id = achou ? qryCategoria.FieldAt(0).AsInteger() : 0;
    qryCategoria.Close();
    if (!achou)
        RaiseErrorFmt(SCategoriaNaoCadastrada, {v});
    FTipoVeiculo = id;
    FCategoria = v;
}

void TKyTarifaTS::setTipoVeiculo(int v)
{
    if (v == FTipoVeiculo)
        return;
    qryTipoVeiculo.Close();
    param(qryTipoVeiculo, "Id").setAsInteger(v);
    qryTipoVeiculo.Open();
    const bool achou = !qryTipoVeiculo.IsEmpty();
    const QString categoria = achou ? qryTipoVeiculo.FieldAt(0).AsString() : QString();
    qryTipoVeiculo.Close();
    if (!achou)
        RaiseErrorFmt(STipoVeiculoNaoCadastrado, {v});
    FCategoria = categoria;
    FTipoVeiculo = v;
}

void TKyTarifaTS::limpar()
{
    FTarifaCalc = FTarifa = FTarifaReferencial = FSeguro = FTaxaEmbarque = FAdicional = FDescontoRecurso = FKmTotal = FKmRecurso =
        Currency();
    FLinhaTarifa.clear();
    FRecursoTipo.clear();
    FMsgErro.clear();
    FAdicionalLista.Clear();
}

void TKyTarifaTS::lerAdicionais(const QString& linha, const QString& embarque, const QString& desembarque)
{
    qryAdicional.Close();
    param(qryAdicionalChamada, "Linha").setAsString(linha);
    param(qryAdicionalChamada, "Embarque").setAsString(embarque);
    param(qryAdicionalChamada, "Desembarque").setAsString(desembarque);
    param(qryAdicionalChamada, "TipoVeiculo").setAsInteger(FTipoVeiculo);
    param(qryAdicionalChamada, "DataOperacao").setAsDate(FDataOperacao);
    qryAdicionalChamada.ExecSQL();
    qryAdicional.Open();
    for (qryAdicional.First(); !qryAdicional.Eof(); qryAdicional.Next()) {
        TKyTarifaTSAdicional* a = FAdicionalLista.Add();
        a->Id = qryAdicional.FieldByName(QStringLiteral("Id")).AsInteger();
        a->Descricao = qryAdicional.FieldByName(QStringLiteral("Descricao")).AsString();
        a->Valor = moeda(qryAdicional, "Valor");
    }
    qryAdicional.Close();
}

bool TKyTarifaTS::Busca()
{
    limpar();
    try {
        qryTarifa.Close();
        param(qryTarifaChamada, "Linha").setAsString(FLinha);
        param(qryTarifaChamada, "Origem").setAsString(FOrigem);
        param(qryTarifaChamada, "Destino").setAsString(FDestino);
        param(qryTarifaChamada, "Embarque").setAsString(FEmbarque);
        param(qryTarifaChamada, "Desembarque").setAsString(FDesembarque);
        param(qryTarifaChamada, "TipoVeiculo").setAsInteger(FTipoVeiculo);
        param(qryTarifaChamada, "DataOperacao").setAsDate(FDataOperacao);
        param(qryTarifaChamada, "BuscarLinhaEstadual").setAsInteger(FBuscarLinhaEstadual ? 1 : 0);
        param(qryTarifaChamada, "BuscarTarifaAdicional").setAsInteger(FBuscarAdicionalLista ? 1 : 0);
        qryTarifaChamada.ExecSQL();
        qryTarifa.Open();
        if (qryTarifa.IsEmpty())
            throw Exception(QString());
        const QString mensagem = qryTarifa.FieldByName(QStringLiteral("Mensagem")).AsString();
        if (!TextEquals(mensagem, QStringLiteral("OK")))
            throw Exception(mensagem);
        FLinhaTarifa = qryTarifa.FieldByName(QStringLiteral("Linha")).AsString();
        FTarifaCalc = moeda(qryTarifa, "TarifaCalc");
        FTarifa = moeda(qryTarifa, "Tarifa");
        FTarifaReferencial = moeda(qryTarifa, "TarifaReferencial");
        FSeguro = moeda(qryTarifa, "Seguro");
        FTaxaEmbarque = moeda(qryTarifa, "TaxaEmbarque");
        FAdicional = moeda(qryTarifa, "Adicional");
        FDescontoRecurso = moeda(qryTarifa, "DescontoRecurso");
        FKmTotal = moeda(qryTarifa, "KmTotal");
        FKmRecurso = moeda(qryTarifa, "KmRecurso");
        FRecursoTipo = qryTarifa.FieldByName(QStringLiteral("TipoRecurso")).AsString();
        qryTarifa.Close();

        if (FBuscarAdicionalLista) {
            // The line the fare came from first; a state line without add-ons for the stops
            // gives way to the requested line's add-ons for origin and destination.
            lerAdicionais(FLinhaTarifa, FEmbarque, FDesembarque);
            if (FAdicionalLista.Count() == 0)
                lerAdicionais(FLinha, FOrigem, FDestino);
        }
        return true;
    } catch (const std::exception& e) {
        qryTarifa.Close();
        qryAdicional.Close();
        const auto* ex = dynamic_cast<const Exception*>(&e);
        FMsgErro = ex ? ex->message() : QString::fromLocal8Bit(e.what());
        if (FMsgErro.isEmpty())
            FMsgErro = STarifaNaoDisponivel;
        return false;
    }
}
