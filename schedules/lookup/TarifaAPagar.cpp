#include "TarifaAPagar.h"

#include "DataModule.h"
#include "Formats.h"
#include "KyDescontoTS.h"
#include "KyNumberFormats.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyTarifaTS.h"
#include "uRegistros.h"

#include <optional>

namespace {

const QString SFormatoValor = QStringLiteral("#,##0.00");

QString Valor(Currency v)
{
    return FormatCurr(SFormatoValor, v);
}

// Cents, halves away from zero (the RoundDec rule), on the exact money.
Currency Centavos(Currency v)
{
    return v.rounded(2);
}

} // namespace

TTarifaAPagar::TTarifaAPagar(SqlConnection& Leitura)
    : FLeitura(Leitura), FTarifa(std::make_unique<TKyTarifaTS>()), FDesconto(std::make_unique<TKyDescontoBusca>())
{
    FDesconto->Connection = &FLeitura;
}

TTarifaAPagar::~TTarifaAPagar() = default;

void TTarifaAPagar::Preparar(const TTarifaAPagarParametros& Parametros)
{
    FParametros = Parametros;
    FDataVenda = TDateTime::today();
    if (!Parametros.DataViagem.isZero() && DM->VendaPorDataViagemVigencia(Parametros.DataViagem))
        FDataVenda = Parametros.DataViagem.datePart();
    FConsultarRestrito = DM->ActionList.Permitido("actConsultarTarifaHorarioRestrito");
}

bool TTarifaAPagar::VerificarRecursoLinha(const QString& Linha_Codigo, const QString& Sentido, TTrechoTarifa& Trecho)
{
    KyExecSQL(
        FLeitura, QStringLiteral("CALL Proc_VerificarRecurso(:Linha_Codigo, :Embarque_Codigo, :Desembarque_Codigo);"),
        {{"Linha_Codigo", Linha_Codigo}, {"Embarque_Codigo", Trecho.Origem}, {"Desembarque_Codigo", Trecho.Destino}});
    auto q = KyOpenQuery(FLeitura, QStringLiteral("SELECT Origem, Destino FROM Proc_VerificarRecurso"));
    if (q->Eof())
        return false;
    const QString origem = q->FieldByName("Origem").AsString();
    const QString destino = q->FieldByName("Destino").AsString();
    Trecho.Embarque = Trecho.Origem;
    Trecho.Desembarque = Trecho.Destino;
    const bool ida = Sentido == QLatin1String("Ida");
    Trecho.Origem = ida ? origem : destino;
    Trecho.Destino = ida ? destino : origem;
    return true;
}

bool TTarifaAPagar::VerificarRestricaoAgencia(const TTarifaAPagarLinha& Linha, const TTrechoTarifa& Trecho)
{
    KyExecSQL(FLeitura,
              QStringLiteral("CALL Proc_VerificarRestricao(:Horario_Id, :Viagem_Id, :DataSaida, :Origem, :Destino,"
                             " :Embarque, :Desembarque, :Poltrona, :TipoRestricao)"),
              {{"Horario_Id", Linha.Horario_Id},
               {"Viagem_Id", Linha.Viagem_Id},
               {"DataSaida", Linha.DataHoraSaida},
               {"Origem", Trecho.Origem},
               {"Destino", Trecho.Destino},
               {"Embarque", Trecho.Embarque},
               {"Desembarque", Trecho.Desembarque},
               {"Poltrona", Variant::null()},
               {"TipoRestricao", QStringLiteral("Agência")}});
    auto q =
        KyOpenQuery(FLeitura, QStringLiteral("SELECT BloquearAproveitamento, Mensagem FROM Proc_VerificarRestricao"));
    return !q->Eof() && !q->FieldByName("Mensagem").AsString().isEmpty();
}

QStringList TTarifaAPagar::Categorias(const QString& Lista)
{
    QStringList r;
    QString atual;
    bool aspas = false;
    bool teve = false;
    for (qsizetype i = 0; i < Lista.size(); ++i) {
        const QChar c = Lista.at(i);
        if (c == QLatin1Char('"')) {
            if (aspas && i + 1 < Lista.size() && Lista.at(i + 1) == QLatin1Char('"')) {
                atual += c;
                ++i;
            } else
                aspas = !aspas;
            teve = true;
        } else if (c == QLatin1Char(',') && !aspas) {
            r << atual.trimmed();
            atual.clear();
            teve = true;
        } else {
            atual += c;
            teve = true;
        }
    }
    if (teve)
        r << atual.trimmed();
    return r;
}

TTarifaAPagarResultado TTarifaAPagar::Calcular(const TTarifaAPagarLinha& Linha, const TTrechoTarifa& Trecho,
                                               bool RecursoEncontrado)
{
    TTarifaAPagarResultado r;
    if (Linha.Conexao_Id > 0) {
        r.Tarifa = CalcularTarifaConexao(Linha);
        return r;
    }
    if (!FConsultarRestrito && VerificarRestricaoAgencia(Linha, Trecho)) {
        r.Restrito = true;
        return r;
    }
    Currency maisAlta;
    FPromocional = Currency();
    FListaPoltrona.clear();
    const QStringList categorias = Categorias(Linha.CategoriaZVD_Lista);
    if (categorias.size() > 1 && DM->VerificarVendaMultiplasTarifas(Linha.Horario_Id)) {
        r.CategVisualizar = Linha.Categoria_DescricaoReduzida_Lista.isEmpty() ? Linha.CategoriaZVD_Lista
                                                                              : Linha.Categoria_DescricaoReduzida_Lista;
        for (qsizetype i = 0; i < categorias.size(); ++i) {
            CalcularTarifaCategoria(Linha, categorias.at(i), Trecho, RecursoEncontrado, maisAlta, r);
            r.TarifaVisualizar += (i == 0 ? QString() : QStringLiteral(" / ")) + Valor(r.Tarifa);
        }
    } else {
        r.CategVisualizar =
            Linha.Categoria_DescricaoReduzida.isEmpty() ? Linha.Categoria_Codigo : Linha.Categoria_DescricaoReduzida;
        CalcularTarifaCategoria(Linha, Linha.Categoria_Codigo, Trecho, RecursoEncontrado, maisAlta, r);
        r.TarifaVisualizar = Valor(r.Tarifa);
    }
    return r;
}

bool TTarifaAPagar::BuscarTarifa(const QString& Linha, const QString& Categoria, const TTrechoTarifa& Trecho)
{
    return BuscarTarifa(Linha, Categoria, Trecho, FDataVenda);
}

bool TTarifaAPagar::BuscarTarifa(const QString& Linha, const QString& Categoria, const TTrechoTarifa& Trecho,
                                 TDateTime DataOperacao)
{
    return FTarifa->Busca({.Connection = &FLeitura,
                           .Linha = Linha,
                           .Origem = Trecho.Origem,
                           .Destino = Trecho.Destino,
                           .Embarque = Trecho.Embarque,
                           .Desembarque = Trecho.Desembarque,
                           .Categoria = Categoria,
                           .DataOperacao = DataOperacao});
}

void TTarifaAPagar::BuscarDescontoEfetivo(const QString& Linha, const QString& Sentido, TDateTime Saida,
                                          const TTrechoTarifa& Trecho, bool ExclusivoConexao)
{
    BuscarDescontoEfetivo(Linha, Sentido, Saida, Trecho, ExclusivoConexao, FDataVenda, FParametros.DataViagem);
}

void TTarifaAPagar::BuscarDescontoEfetivo(const QString& Linha, const QString& Sentido, TDateTime Saida,
                                          const TTrechoTarifa& Trecho, bool ExclusivoConexao, TDateTime DataVenda,
                                          TDateTime DataViagem)
{
    TKyDescontoBusca& d = *FDesconto;
    d.Tipos = {dtEfetivo};
    d.DataVenda = DataVenda;
    d.DataViagem = DataViagem;
    d.Linha_Codigo = Linha;
    d.Horario_Sentido = Sentido;
    d.DataSaida = Saida.datePart();
    d.HoraSaida = Saida.timePart();
    d.Agencia_Codigo = FParametros.Agencia;
    d.Funcionario_Id = 0;
    d.TipoVeiculo_Id = FTarifa->TipoVeiculo();
    d.Tarifa = FTarifa->Tarifa() - FTarifa->DescontoRecurso();
    d.TarifaParcial = false;
    d.Poltrona = 0;
    d.TipoAproveitamento.clear();
    d.ExclusivoConexao = ExclusivoConexao;
    if (ExclusivoConexao) {
        d.Origem_Codigo = d.Embarque_Codigo = Trecho.Embarque;
        d.Destino_Codigo = d.Desembarque_Codigo = Trecho.Desembarque;
    } else {
        d.Origem_Codigo = Trecho.Origem;
        d.Destino_Codigo = Trecho.Destino;
        d.Embarque_Codigo = Trecho.Embarque;
        d.Desembarque_Codigo = Trecho.Desembarque;
    }
    d.Buscar();
}

void TTarifaAPagar::CalcularTarifaCategoria(const TTarifaAPagarLinha& Linha, const QString& Categoria,
                                            const TTrechoTarifa& Trecho, bool RecursoEncontrado,
                                            Currency& TarifaMaisAlta, TTarifaAPagarResultado& R)
{
    if (!BuscarTarifa(Linha.Linha_Codigo, Categoria, Trecho))
        return;
    const TKyTarifaTS& t = *FTarifa;
    const Currency acrescimos = t.Seguro() + t.Adicional() + t.TaxaEmbarque();
    const Currency cheia = t.Tarifa() - t.DescontoRecurso() + acrescimos;
    R.Tarifa = R.TarifaMax = cheia;
    if (TarifaMaisAlta == Currency())
        TarifaMaisAlta = cheia;
    if (RecursoEncontrado)
        return;
    BuscarDescontoEfetivo(Linha.Linha_Codigo, Linha.Sentido, Linha.DataHoraSaida, Trecho, false);
    const TKyDescontoRegra& regra = FDesconto->Efetivo();
    if (!regra.TipoTarifa.isEmpty()) {
        TDesctoProgressivo d;
        d.Tarifa = t.Tarifa();
        d.DescRecurso = t.DescontoRecurso();
        d.DesctoEfetivo.TipoTarifa = regra.TipoTarifa;
        d.DesctoEfetivo.Percentagem = regra.Percentagem;
        d.DesctoEfetivo.ValorTarifa = regra.ValorTarifa;
        d.DesctoEfetivo.ValorLiquido = regra.ValorLiquido;
        d.DesctoEfetivo.ValorCheio = regra.ValorCheio;
        DM->CalcularDesconto(d);
        const Currency comDesconto = d.Tarifa - d.DescRecurso + acrescimos - d.DescEfetivo;
        if (R.Tarifa > comDesconto) {
            R.TarifaPromocional = 1;
            R.TarifaPromocionalMsgVigencia = regra.MsgVigencia;
            FPromocional = comDesconto;
        }
        R.Tarifa = R.TarifaMax = comDesconto;
    }
    AplicarDescontoPoltrona(Linha, Categoria, Trecho, FPromocional, R);
    if (R.TarifaMax < TarifaMaisAlta)
        R.TarifaMax = TarifaMaisAlta;
}

void TTarifaAPagar::AplicarDescontoPoltrona(const TTarifaAPagarLinha& Linha, const QString& Categoria,
                                            const TTrechoTarifa& Trecho, Currency TarifaPromocional,
                                            TTarifaAPagarResultado& R)
{
    const TKySession& sessao = GetSession();
    KyExecSQL(FLeitura,
              QStringLiteral("CALL Proc_ConsDescontoPoltrona(:Desconto_Tipo, :DataVenda, :DataViagem, :Linha_Codigo,"
                             " :DataSaida, :HoraSaida, :Horario_Sentido, :Origem_Codigo, :Destino_Codigo,"
                             " :Embarque_Codigo, :Desembarque_Codigo, :Agencia_Codigo, :TipoVeiculo_Id,"
                             " :Funcionario_Id, 0)"),
              {{"Desconto_Tipo", QStringLiteral("Efetivo")},
               {"DataVenda", FDataVenda},
               {"DataViagem", FParametros.DataViagem},
               {"Linha_Codigo", Linha.Linha_Codigo},
               {"DataSaida", Linha.DataHoraSaida.datePart()},
               {"HoraSaida", Linha.DataHoraSaida.timePart()},
               {"Horario_Sentido", Linha.Sentido},
               {"Origem_Codigo", Trecho.Origem},
               {"Destino_Codigo", Trecho.Destino},
               {"Embarque_Codigo", Trecho.Embarque},
               {"Desembarque_Codigo", Trecho.Desembarque},
               {"Agencia_Codigo", sessao.GetAsString(QStringLiteral("Seccionamento_Codigo"))},
               {"TipoVeiculo_Id", DM->TipoVeiculo_Id(Categoria)},
               {"Funcionario_Id", sessao.GetAsInteger(QStringLiteral("Funcionario_Id"))}});
    auto q = KyOpenQuery(FLeitura, QStringLiteral("SELECT Desconto_Id, Desconto_TipoTarifa, Desconto_Poltrona,"
                                                  " Desconto_Percentagem FROM Proc_ConsDescontoPoltrona"));
    const TKyTarifaTS& t = *FTarifa;
    const TKyDescontoRegra& regra = FDesconto->Efetivo();
    const Currency base = t.Tarifa() - t.DescontoRecurso();
    std::optional<Currency> maisBarata;
    int poltrona = 0;
    for (; !q->Eof(); q->Next()) {
        Currency percentagem = q->FieldByName("Desconto_Percentagem").AsCurrency();
        if (regra.Progressivo == 1 && regra.Percentagem > Currency())
            percentagem = TDM::CalcularDescontoProgressivo(regra.Percentagem, percentagem);
        const Currency tarifaPoltrona =
            base - PercentOf(base, percentagem, 2) + t.Seguro() + t.Adicional() + t.TaxaEmbarque();
        const int numero = q->FieldByName("Desconto_Poltrona").AsInteger();
        if (!maisBarata || *maisBarata > tarifaPoltrona) {
            maisBarata = tarifaPoltrona;
            poltrona = numero;
        }
        if (TarifaPromocional > Currency() && TarifaPromocional < *maisBarata)
            maisBarata = TarifaPromocional;
        if (!FListaPoltrona.isEmpty())
            FListaPoltrona += QLatin1Char(';');
        FListaPoltrona += QStringLiteral("%1=%2&%3")
                              .arg(numero, 2, 10, QLatin1Char('0'))
                              .arg(Valor(tarifaPoltrona), Valor(percentagem));
    }
    if (poltrona == 0)
        return;
    const QString categoria = KyScalar(FLeitura,
                                       QStringLiteral("SELECT Func_ViagemVizoPoltrona_CategoriaDaPoltrona(:Viagem_Id,"
                                                      " :Poltrona)"),
                                       {{"Viagem_Id", Linha.Viagem_Id}, {"Poltrona", poltrona}})
                                  .toString();
    if (categoria.compare(Categoria, Qt::CaseInsensitive) == 0) {
        R.Tarifa = *maisBarata;
        R.TarifaPromocional = 1;
        R.ListaDescontoPoltrona = FListaPoltrona;
    }
}

Currency TTarifaAPagar::CalcularTarifaConexao(const TTarifaAPagarLinha& Linha)
{
    const auto idDe = [this](const QString& codigo) {
        return KyScalar(FLeitura, QStringLiteral("SELECT Id FROM Seccionamento WHERE Codigo = :Codigo"),
                        {{"Codigo", codigo}})
            .toInt();
    };
    KyExecSQL(FLeitura, QStringLiteral("CALL Proc_ConsHorariosConexoesViagens(:Conexao_Id, :Origem_Id, :Destino_Id);"),
              {{"Conexao_Id", Linha.Conexao_Id},
               {"Origem_Id", idDe(FParametros.Origem)},
               {"Destino_Id", idDe(FParametros.Destino)}});
    auto q = KyOpenQuery(FLeitura, QStringLiteral(R"(
        SELECT Horario_Sentido, Conexao_ViagemEmiteDescto, Viagem_Id, Viagem_DataHoraSaidaRef, Linha_Codigo,
               TipoVeiculo_Categoria, Origem_Codigo, Destino_Codigo
          FROM Proc_ConsHorariosConexoesViagens)"));
    IniciarConexao(Linha.Conexao_Id, FParametros.Embarque, FParametros.Desembarque);
    Currency soma;
    for (; !q->Eof(); q->Next()) {
        TTrechoConexao t;
        t.Viagem_Id = q->FieldByName("Viagem_Id").AsInteger();
        t.Linha_Codigo = q->FieldByName("Linha_Codigo").AsString();
        t.Sentido = q->FieldByName("Horario_Sentido").AsString();
        t.Categoria_Codigo = q->FieldByName("TipoVeiculo_Categoria").AsString();
        t.DataHoraSaida = q->FieldByName("Viagem_DataHoraSaidaRef").AsDateTime();
        t.DataViagem = FParametros.DataViagem;
        t.Embarque = q->FieldByName("Origem_Codigo").AsString();
        t.Desembarque = q->FieldByName("Destino_Codigo").AsString();
        t.EmiteDescto = q->FieldByName("Conexao_ViagemEmiteDescto").AsInteger() == t.Viagem_Id;
        soma += CalcularTrechoConexao(t, FDataVenda).Tarifa;
    }
    return Centavos(soma);
}

void TTarifaAPagar::IniciarConexao(int Conexao_Id, const QString& Origem, const QString& Destino)
{
    FConexao_Id = Conexao_Id;
    FConexaoTrecho = {Origem, Destino, Origem, Destino};
    FConexaoBuscada = false;
    FPercentagemConexao = Currency();
}

TDateTime TTarifaAPagar::DataOperacaoTrecho(TDateTime DataHoraViagem)
{
    if (!DataHoraViagem.isZero() && DM->VendaPorDataViagemVigencia(DataHoraViagem))
        return DataHoraViagem;
    return DM->Seccionamento_DataHora();
}

TTarifaTrechoConexao TTarifaAPagar::CalcularTrechoConexao(const TTrechoConexao& Trecho, TDateTime DataOperacao)
{
    TTarifaTrechoConexao r;
    const TTrechoTarifa proprio{Trecho.Embarque, Trecho.Desembarque, Trecho.Embarque, Trecho.Desembarque};
    if (!FConexaoBuscada && FConexao_Id > 0) {
        FConexaoBuscada = true;
        // The connection's own discount, asked once for the whole journey; the fare it works on is
        // the first leg's.
        BuscarTarifa(Trecho.Linha_Codigo, Trecho.Categoria_Codigo, proprio, DataOperacao);
        BuscarDescontoEfetivo(Trecho.Linha_Codigo, Trecho.Sentido, Trecho.DataHoraSaida, FConexaoTrecho, true,
                              DataOperacao, Trecho.DataViagem);
        if (FDesconto->Efetivo().Percentagem > Currency())
            FPercentagemConexao = FDesconto->Efetivo().Percentagem;
    }
    r.Trecho = proprio;
    VerificarRecursoLinha(Trecho.Linha_Codigo, Trecho.Sentido, r.Trecho);
    r.Encontrada = BuscarTarifa(Trecho.Linha_Codigo, Trecho.Categoria_Codigo, r.Trecho, DataOperacao);
    if (!r.Encontrada) {
        r.MsgErro = FTarifa->MsgErro();
        return r;
    }
    const TKyTarifaTS& t = *FTarifa;
    const Currency f = Centavos(t.Tarifa());
    const Currency recurso = Centavos(t.DescontoRecurso());
    Currency base;
    if (Trecho.EmiteDescto && FPercentagemConexao > Currency())
        base = f - PercentOf(f, FPercentagemConexao, 2);
    else {
        BuscarDescontoEfetivo(Trecho.Linha_Codigo, Trecho.Sentido, Trecho.DataHoraSaida, r.Trecho, false, DataOperacao,
                              Trecho.DataViagem);
        const TKyDescontoRegra& regra = FDesconto->Efetivo();
        // The rule's net and full values are fares (the net one and the one it was asked with), so
        // a fixed-fare rule takes off their difference; either kind of rule comes off once.
        Currency d;
        if (regra.ValorTarifa == Currency())
            d = PercentOf(f - recurso, regra.Percentagem, 2);
        else if (regra.ValorCheio > regra.ValorLiquido)
            d = regra.ValorCheio - regra.ValorLiquido;
        base = f - d;
    }
    r.Tarifa = Centavos(base + t.Seguro() + t.TaxaEmbarque() + t.Adicional() - recurso);
    return r;
}

QString TTarifaAPagar::MensagemPromocional(const TTarifaAPagarResultado& Resultado)
{
    QString texto =
        Resultado.TarifaMax > Resultado.Tarifa
            ? QStringLiteral("Tarifa promocional R$ %1 até %2.\r\r%3")
                  .arg(Valor(Resultado.Tarifa), Valor(Resultado.TarifaMax), Resultado.TarifaPromocionalMsgVigencia)
            : QStringLiteral("Tarifa promocional R$ %1.\r\r%2")
                  .arg(Valor(Resultado.Tarifa), Resultado.TarifaPromocionalMsgVigencia);
    texto.replace(QStringLiteral("Vigência"), QStringLiteral("\r\n\r\nVigência"));
    if (!Resultado.ListaDescontoPoltrona.isEmpty()) {
        QString lista = Resultado.ListaDescontoPoltrona;
        lista.replace(QLatin1Char('='), QStringLiteral(" = R$ "))
            .replace(QLatin1Char('&'), QStringLiteral(" ("))
            .replace(QLatin1Char(';'), QStringLiteral("%)\r\n"));
        if (texto.contains(QStringLiteral("Vigência")))
            texto += QStringLiteral("\r\n\r\n");
        texto += QStringLiteral("Poltronas com desconto:") + QStringLiteral("\r\n") + lista + QStringLiteral("%)");
    }
    return texto;
}
