#pragma once

// The fare a passenger would pay on a departure of the lookup, computed once per result row: the
// fare of each vehicle category of the departure lowered by the effective discount rule and by the
// per-seat discounts, or the sum of the legs of a connection. Widget-free: the lookup fills its
// grid row from the result, the tests call it directly.
//   TTarifaAPagar t(DM->ConnectionLeitura);
//   t.Preparar(parametros);                       // once per search: the sale date
//   TTrechoTarifa trecho = parametros.Trecho();   // per row
//   bool recurso = linha.Linha_Recurso && t.VerificarRecursoLinha(linha.Linha_Codigo, linha.Sentido, trecho);
//   TTarifaAPagarResultado r = t.Calcular(linha, trecho, recurso);

#include "Currency.h"
#include "DateTime.h"

#include <QString>
#include <QStringList>

#include <memory>

class SqlConnection;
class TKyTarifaTS;
class TKyDescontoBusca;
class TKyDescontoRegra;

// The four codes the fare is asked for: the parameters' stretch unless a resource replaced it.
struct TTrechoTarifa {
    QString Origem;
    QString Destino;
    QString Embarque;
    QString Desembarque;
};

// The lookup's parameters page.
struct TTarifaAPagarParametros {
    QString Origem;
    QString Destino;
    QString Embarque;
    QString Desembarque;
    QString Agencia;
    TDateTime DataViagem;

    TTrechoTarifa Trecho() const { return {Origem, Destino, Embarque, Desembarque}; }
};

// A result row, by the lookup grid's field names.
struct TTarifaAPagarLinha {
    int Horario_Id = 0;
    int Viagem_Id = 0;
    int Conexao_Id = 0;
    QString Linha_Codigo;
    QString Sentido;
    // Departure at the schedule's reference section (DataHoraSaida).
    TDateTime DataHoraSaida;
    QString Categoria_Codigo;
    QString Categoria_DescricaoReduzida;
    QString CategoriaZVD_Lista;
    QString Categoria_DescricaoReduzida_Lista;
};

// The fare columns of the row.
struct TTarifaAPagarResultado {
    Currency Tarifa;
    Currency TarifaMax;
    int TarifaPromocional = 0;
    QString TarifaPromocionalMsgVigencia;
    QString ListaDescontoPoltrona;
    QString TarifaVisualizar;
    QString CategVisualizar;
    // The agency restriction refused the stretch: nothing was computed.
    bool Restrito = false;
};

// One leg of a connection as Proc_ConsHorariosConexoesViagens lists it: its trip, line and
// category, the trip's departure, the leg's own boarding and alighting, and whether its trip bears
// the connection's discount.
struct TTrechoConexao {
    int Viagem_Id = 0;
    QString Linha_Codigo;
    QString Sentido;
    QString Categoria_Codigo;
    TDateTime DataHoraSaida;
    // The travel date given to the discount searches.
    TDateTime DataViagem;
    QString Embarque;
    QString Desembarque;
    bool EmiteDescto = false;
};

// What a leg is priced as: the fare stretch (a resource's origin and destination when one sells
// it), the fare found or the engine's message, and the leg's fare in cents.
struct TTarifaTrechoConexao {
    TTrechoTarifa Trecho;
    bool Encontrada = false;
    QString MsgErro;
    Currency Tarifa;
};

class TTarifaAPagar {
public:
    // Every look-up runs on this (read) connection; the discount arithmetic goes through TDM.
    explicit TTarifaAPagar(SqlConnection& Leitura);
    ~TTarifaAPagar();
    TTarifaAPagar(const TTarifaAPagar&) = delete;
    TTarifaAPagar& operator=(const TTarifaAPagar&) = delete;

    // Takes the parameters of a search and decides its sale date: the travel date while a
    // sale-by-travel-date rule is in force on it, else today.
    void Preparar(const TTarifaAPagarParametros& Parametros);
    TDateTime DataVenda() const { return FDataVenda; }

    // The line's resource for the stretch: when found, the fare origin and destination become the
    // resource's (the other way round for "Volta") and boarding and alighting the stretch's own.
    bool VerificarRecursoLinha(const QString& Linha_Codigo, const QString& Sentido, TTrechoTarifa& Trecho);
    // Whether the agency restriction refuses the row's fare stretch.
    bool VerificarRestricaoAgencia(const TTarifaAPagarLinha& Linha, const TTrechoTarifa& Trecho);

    // The fare columns of a row. A resource found leaves every discount out; a connection row sums
    // its legs (the texts stay empty). Raises the fare look-up's message for an unknown category.
    TTarifaAPagarResultado Calcular(const TTarifaAPagarLinha& Linha, const TTrechoTarifa& Trecho,
                                    bool RecursoEncontrado);

    // The legs of one connection, in their order: IniciarConexao, then every leg. The first leg of
    // a connection looks its own discount up once, for the journey from Origem to Destino; the leg
    // whose trip bears it gets that percentage, every other leg its ordinary effective discount.
    void IniciarConexao(int Conexao_Id, const QString& Origem, const QString& Destino);
    TTarifaTrechoConexao CalcularTrechoConexao(const TTrechoConexao& Trecho, TDateTime DataOperacao);
    // A leg's operation date: its travel moment while a sale-by-travel-date rule holds on it, else
    // the local time of the session's section.
    static TDateTime DataOperacaoTrecho(TDateTime DataHoraViagem);

    // The categories of a multiple-fare list: comma-separated, '"' quoting, blanks trimmed.
    static QStringList Categorias(const QString& Lista);
    // The promotional memo's text of a row.
    static QString MensagemPromocional(const TTarifaAPagarResultado& Resultado);

private:
    bool BuscarTarifa(const QString& Linha, const QString& Categoria, const TTrechoTarifa& Trecho);
    bool BuscarTarifa(const QString& Linha, const QString& Categoria, const TTrechoTarifa& Trecho,
                      TDateTime DataOperacao);
    void BuscarDescontoEfetivo(const QString& Linha, const QString& Sentido, TDateTime Saida,
                               const TTrechoTarifa& Trecho, bool ExclusivoConexao);
    void BuscarDescontoEfetivo(const QString& Linha, const QString& Sentido, TDateTime Saida,
                               const TTrechoTarifa& Trecho, bool ExclusivoConexao, TDateTime DataVenda,
                               TDateTime DataViagem);
    void CalcularTarifaCategoria(const TTarifaAPagarLinha& Linha, const QString& Categoria, const TTrechoTarifa& Trecho,
                                 bool RecursoEncontrado, Currency& TarifaMaisAlta, TTarifaAPagarResultado& R);
    void AplicarDescontoPoltrona(const TTarifaAPagarLinha& Linha, const QString& Categoria, const TTrechoTarifa& Trecho,
                                 Currency TarifaPromocional, TTarifaAPagarResultado& R);
    Currency CalcularTarifaConexao(const TTarifaAPagarLinha& Linha);

    SqlConnection& FLeitura;
    TTarifaAPagarParametros FParametros;
    TDateTime FDataVenda;
    bool FConsultarRestrito = false;
    // Kept across the categories of one row: the promotional fare and the seat list.
    Currency FPromocional;
    QString FListaPoltrona;
    std::unique_ptr<TKyTarifaTS> FTarifa;
    std::unique_ptr<TKyDescontoBusca> FDesconto;
    // The connection being priced leg by leg.
    int FConexao_Id = 0;
    TTrechoTarifa FConexaoTrecho;
    bool FConexaoBuscada = false;
    Currency FPercentagemConexao;
};
