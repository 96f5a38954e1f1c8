#include "KyDescontoTS.h"

#include "Formats.h"
#include "KyMessages.h"
#include "KyMotoresConsulta.h"
#include "KyZQuery.h"

#include <cmath>
#include <limits>

namespace {

const QString SAutorizadoNaoConfirmado = QStringLiteral("O desconto autorizado não foi confirmado.");
const QString SAutorizadoPara = QStringLiteral("Passagem com desconto autorizado para %s %s.");

using namespace MotoresConsulta;

// A date or time of the search as text; an undefined one as the empty text.
QString textoData(TDateTime v)
{
    return TKyDescontoBusca::Definida(v) ? DateToStr(v) : QString();
}

QString textoHora(TDateTime v)
{
    return TKyDescontoBusca::Definida(v) ? TimeToStr(v.timePart()) : QString();
}

} // namespace

void TKyDescontoRegra::Limpar()
{
    Id = 0;
    Descricao.clear();
    Percentagem = Currency();
    TipoTarifa = QStringLiteral("Cheia");
    MsgPassagem.clear();
    MsgVigencia.clear();
    ValorLiquido = ValorCheio = ValorTarifa = Currency();
    Progressivo = 0;
}

TKyDescontoBusca::TKyDescontoBusca()
    : DataViagem(Indefinida()), DataSaida(Indefinida()), HoraSaida(Indefinida()), FBilhete(std::make_unique<TKyDescontoBilhete>()),
      FEfetivo(std::make_unique<TKyDescontoRegra>()), FLimite(std::make_unique<TKyDescontoRegra>())
{
}

TKyDescontoBusca::~TKyDescontoBusca() = default;

bool TKyDescontoBusca::Definida(TDateTime Valor)
{
    return !std::isnan(Valor.value());
}

TDateTime TKyDescontoBusca::Indefinida()
{
    return TDateTime(std::numeric_limits<double>::quiet_NaN());
}

bool TKyDescontoBusca::Buscar()
{
    FEfetivo->Limpar();
    FLimite->Limpar();
    FAutorizado = Currency();
    if (Tipos.contains(dtEfetivo))
        consultarRegra(QStringLiteral("Efetivo"), *FEfetivo);
    if (Tipos.contains(dtLimite))
        consultarRegra(QStringLiteral("Limite"), *FLimite);
    if (Tipos.contains(dtAutorizado))
        consultarAutorizado();
    return FEfetivo->Percentagem > Currency() || FLimite->Percentagem > Currency() || FAutorizado > Currency()
        || FEfetivo->ValorTarifa > Currency();
}

void TKyDescontoBusca::consultarRegra(const QString& tipo, TKyDescontoRegra& regra)
{
    regra.Limpar();
    TKyZReadOnlyQuery chamada;
    chamada.setConnection(Connection);
    chamada.setSQL(QStringLiteral("CALL Proc_ConsDesconto(  :Desconto_Tipo,   :DataVenda,   :DataViagem,   :Linha_Codigo,"
                                  "   :DataSaida,   :HoraSaida,   :Horario_Sentido,   :Origem_Codigo,   :Destino_Codigo,"
                                  "   :Embarque_Codigo,   :Desembarque_Codigo,   :Agencia_Codigo,   :TipoVeiculo_Id,"
                                  "   :Funcionario_Id,   :Poltrona,   :Tarifa,   :ExclusivoWEB,   :ExclusivoConexao,"
                                  "   :TarifaParcial,   :TipoAproveitamento)"));
    param(chamada, "Desconto_Tipo").setAsString(tipo);
    param(chamada, "DataVenda").setAsDate(DataVenda);
    Param& viagem = param(chamada, "DataViagem");
    if (Definida(DataViagem) && !DataViagem.isZero())
        viagem.setAsDate(DataViagem);
    else
        viagem.Clear();
    param(chamada, "Linha_Codigo").setAsString(Linha_Codigo);
    // A departure is one date, time and direction together: a part missing sends none of them.
    Param& saida = param(chamada, "DataSaida");
    Param& hora = param(chamada, "HoraSaida");
    Param& sentido = param(chamada, "Horario_Sentido");
    if (Definida(DataSaida) && !DataSaida.isZero() && Definida(HoraSaida) && !Horario_Sentido.isEmpty()) {
        saida.setAsDate(DataSaida);
        hora.setAsTime(HoraSaida.timePart());
        sentido.setAsString(Horario_Sentido);
    } else {
        saida.Clear();
        hora.Clear();
        sentido.Clear();
    }
    param(chamada, "Origem_Codigo").setAsString(Origem_Codigo);
    param(chamada, "Destino_Codigo").setAsString(Destino_Codigo);
    param(chamada, "Embarque_Codigo").setAsString(Embarque_Codigo);
    param(chamada, "Desembarque_Codigo").setAsString(Desembarque_Codigo);
    param(chamada, "Agencia_Codigo").setAsString(Agencia_Codigo);
    param(chamada, "TipoVeiculo_Id").setAsInteger(TipoVeiculo_Id);
    param(chamada, "Funcionario_Id").setAsInteger(Funcionario_Id);
    Param& poltrona = param(chamada, "Poltrona");
    if (Poltrona > 0)
        poltrona.setAsInteger(Poltrona);
    else
        poltrona.Clear();
    param(chamada, "Tarifa").setAsCurrency(Tarifa);
    param(chamada, "ExclusivoWEB").setAsInteger(0);
    param(chamada, "ExclusivoConexao").setAsInteger(ExclusivoConexao ? 1 : 0);
    param(chamada, "TarifaParcial").setAsInteger(TarifaParcial ? 1 : 0);
    param(chamada, "TipoAproveitamento").setAsString(TipoAproveitamento);
    chamada.ExecSQL();

    TKyZReadOnlyQuery q;
    q.setConnection(Connection);
    q.setSQL(QStringLiteral("SELECT Desconto_Id, Desconto_Descricao, Desconto_Percentagem, Desconto_TipoTarifa, Desconto_MsgPassagem,"
                            " Desconto_MsgVigencia, Desconto_ValorLiquido, Desconto_ValorCheio, Desconto_ValorTarifa,"
                            " Desconto_Progressivo, Desconto_VendaCasada FROM Proc_ConsDesconto"));
    q.Open();
    // A rule for combined sales does not apply to a sale on its own.
    if (q.IsEmpty() || q.FieldByName(QStringLiteral("Desconto_VendaCasada")).AsInteger() != 0)
        return;
    regra.Id = q.FieldByName(QStringLiteral("Desconto_Id")).AsInteger();
    regra.Descricao = q.FieldByName(QStringLiteral("Desconto_Descricao")).AsString();
    regra.Percentagem = moeda(q, "Desconto_Percentagem");
    regra.TipoTarifa = q.FieldByName(QStringLiteral("Desconto_TipoTarifa")).AsString();
    regra.MsgPassagem = q.FieldByName(QStringLiteral("Desconto_MsgPassagem")).AsString();
    regra.MsgVigencia = q.FieldByName(QStringLiteral("Desconto_MsgVigencia")).AsString();
    regra.ValorLiquido = moeda(q, "Desconto_ValorLiquido");
    regra.ValorCheio = moeda(q, "Desconto_ValorCheio");
    regra.ValorTarifa = moeda(q, "Desconto_ValorTarifa");
    regra.Progressivo = q.FieldByName(QStringLiteral("Desconto_Progressivo")).AsInteger();
}

void TKyDescontoBusca::consultarAutorizado()
{
    TKyZReadOnlyQuery q;
    q.setConnection(Connection);
    q.setSQL(QStringLiteral(
        "SELECT DescontoAutorizado.Confirmado, Solicitante.Codigo AS Agencia_Codigo, DescontoAutorizado.ValorDescontoAutorizado,"
        " Origem.Codigo AS Origem_Codigo, Destino.Codigo AS Destino_Codigo, Embarque.Codigo AS Embarque_Codigo,"
        " Desembarque.Codigo AS Desembarque_Codigo, DescontoAutorizado.Viagem_Id, Linha.Codigo AS Linha_Codigo,"
        " Viagem.DataSaida, IFNULL(Viagem.HoraSaida, Horario.HoraSaida) AS HoraSaida"
        " FROM DescontoAutorizado"
        " JOIN ProdutoIndividual ON ProdutoIndividual.Id = DescontoAutorizado.ProdutoIndividual_Id"
        " JOIN Produto ON Produto.Id = ProdutoIndividual.Produto_Id"
        " JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Produto.Pessoa_Id_Empresa"
        " JOIN ProdutoImpresso ON ProdutoImpresso.Produto_Id = Produto.Id"
        " JOIN ModeloImpresso ON ModeloImpresso.Id = ProdutoImpresso.ModeloImpresso_Id"
        " JOIN SerieImpresso ON SerieImpresso.Id = ProdutoImpresso.SerieImpresso_Id"
        " LEFT JOIN Seccionamento AS Solicitante ON Solicitante.Id = DescontoAutorizado.Seccionamento_Id_Solicitante"
        " LEFT JOIN Seccionamento AS Origem ON Origem.Id = DescontoAutorizado.Seccionamento_Id_Origem"
        " LEFT JOIN Seccionamento AS Destino ON Destino.Id = DescontoAutorizado.Seccionamento_Id_Destino"
        " LEFT JOIN Seccionamento AS Embarque ON Embarque.Id = DescontoAutorizado.Seccionamento_Id_Embarque"
        " LEFT JOIN Seccionamento AS Desembarque ON Desembarque.Id = DescontoAutorizado.Seccionamento_Id_Desembarque"
        " LEFT JOIN Viagem ON Viagem.Id = DescontoAutorizado.Viagem_Id"
        " LEFT JOIN Horario ON Horario.Id = Viagem.Horario_Id"
        " LEFT JOIN Linha ON Linha.Id = Horario.Linha_Id"
        " WHERE DescontoAutorizado.DataCancelamento IS NULL AND ProdutoIndividual.Numero = :Numero"
        "   AND PessoaEmpresa.Codigo = :Empresa AND ModeloImpresso.Codigo = :Modelo AND SerieImpresso.Codigo = :Serie"
        " ORDER BY DescontoAutorizado.Id LIMIT 1"));
    param(q, "Numero").setAsInteger(FBilhete->Numero);
    param(q, "Empresa").setAsString(FBilhete->Empresa.trimmed());
    param(q, "Modelo").setAsString(FBilhete->Modelo.trimmed());
    param(q, "Serie").setAsString(FBilhete->Serie.trimmed());
    q.Open();
    if (q.IsEmpty())
        return;
    const auto texto = [&](const char* nome) { return q.FieldByName(QString::fromLatin1(nome)).AsString(); };
    const auto recusar = [](const char* onde, const QString& valor) {
        RaiseErrorFmt(SAutorizadoPara, {QString::fromUtf8(onde), valor});
    };
    if (q.FieldByName(QStringLiteral("Confirmado")).AsInteger() == 0)
        RaiseError(SAutorizadoNaoConfirmado);
    if (texto("Agencia_Codigo") != Agencia_Codigo)
        recusar("a agência", texto("Agencia_Codigo"));
    if (!q.FieldByName(QStringLiteral("Viagem_Id")).IsNull()) {
        if (texto("Linha_Codigo") != Linha_Codigo)
            recusar("a linha", texto("Linha_Codigo"));
        const TDateTime saida = q.FieldByName(QStringLiteral("DataSaida")).AsDateTime();
        if (DateToStr(saida) != textoData(DataSaida))
            recusar("saída em", DateToStr(saida));
        const TDateTime hora = q.FieldByName(QStringLiteral("HoraSaida")).AsDateTime();
        if (TimeToStr(hora.timePart()) != textoHora(HoraSaida))
            recusar("saída às", FormatDateTime(QStringLiteral("hh:nn"), hora));
    }
    if (texto("Origem_Codigo") != Origem_Codigo)
        recusar("origem em", texto("Origem_Codigo"));
    if (texto("Destino_Codigo") != Destino_Codigo)
        recusar("destino em", texto("Destino_Codigo"));
    if (texto("Embarque_Codigo") != Embarque_Codigo)
        recusar("embarque em", texto("Embarque_Codigo"));
    if (texto("Desembarque_Codigo") != Desembarque_Codigo)
        recusar("desembarque em", texto("Desembarque_Codigo"));
    FAutorizado = moeda(q, "ValorDescontoAutorizado").rounded(2);
}
