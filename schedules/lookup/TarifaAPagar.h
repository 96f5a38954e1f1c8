#pragma once

// The fare a passenger would pay on the departures of the lookup, worked out for the whole list
// of rows at once: the fare of each vehicle category of a departure lowered by the effective
// discount rule and by the per-seat discounts, or the sum of the legs of a connection. The fare
// of a line, category and stretch is looked up once per search; the restrictions, the discount
// rules, their arithmetic, the seat discounts and the connections' legs of all rows are each one
// statement for the list. Widget-free: the lookup fills its grid rows from the results, the tests
// call it directly.
//   TTarifaAPagar t(DM->ConnectionLeitura);
//   t.Preparar(parametros);                       // once per search: the sale date
//   TTrechoTarifa trecho = parametros.Trecho();   // per row
//   bool recurso = linha.Linha_Recurso && t.VerificarRecursoLinha(linha.Linha_Codigo, linha.Sentido, trecho);
//   std::vector<TTarifaAPagarResultado> r = t.CalcularLista({{linha, trecho, recurso}, ...});

#include "Currency.h"
#include "DateTime.h"

#include <QString>
#include <QStringList>

#include <QHash>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class SqlConnection;
class TKyTarifaTS;
class TKyDescontoBusca;
class TKyDescontoRegra;
struct TKyDescontoPedido;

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

// A row of a list with the stretch its fare is asked for and whether a resource sells it.
struct TTarifaAPagarPedido {
    TTarifaAPagarLinha Linha;
    TTrechoTarifa Trecho;
    bool RecursoEncontrado = false;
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
    // The fare columns of every row of a list, in its order, each as Calcular gives it.
    std::vector<TTarifaAPagarResultado> CalcularLista(const std::vector<TTarifaAPagarPedido>& Pedidos);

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
    // A fare look-up's outcome, kept for the search.
    struct Tarifa {
        bool Encontrada = false;
        QString MsgErro;
        int TipoVeiculo = 0;
        Currency Valor;
        Currency DescontoRecurso;
        Currency Seguro;
        Currency Adicional;
        Currency TaxaEmbarque;
    };
    // A resource's stretch for a line, origin and destination, kept for the search.
    struct Recurso {
        bool Encontrado = false;
        QString Origem;
        QString Destino;
    };
    // What a vehicle category of a row is priced with: its fare, the effective rule with its
    // arithmetic, and the discounted seats.
    struct Categoria;

    const Tarifa& BuscarTarifa(const QString& Linha, const QString& Categoria, const TTrechoTarifa& Trecho,
                               TDateTime DataOperacao);
    struct TKyDescontoPedido PedidoDesconto(const QString& Linha, const QString& Sentido, TDateTime Saida,
                                            const TTrechoTarifa& Trecho, bool ExclusivoConexao, TDateTime DataVenda,
                                            TDateTime DataViagem, const Tarifa& T) const;
    void BuscarDescontoEfetivo(const QString& Linha, const QString& Sentido, TDateTime Saida,
                               const TTrechoTarifa& Trecho, bool ExclusivoConexao, TDateTime DataVenda,
                               TDateTime DataViagem, const Tarifa& T);
    std::vector<bool> VerificarRestricoesAgencia(const std::vector<TTarifaAPagarPedido>& Pedidos,
                                                 const std::vector<std::size_t>& Linhas);
    std::vector<bool> VendasMultiplasTarifas(const std::vector<TTarifaAPagarPedido>& Pedidos,
                                             const std::vector<std::size_t>& Linhas);
    // The categories of a row in turn; CategoriaDaPoltrona answers the seat map's category of a
    // seat of the row's trip.
    void CalcularCategorias(const TTarifaAPagarLinha& Linha, std::vector<Categoria>& Categorias,
                            TTarifaAPagarResultado& R,
                            const std::function<QString(int Viagem_Id, int Poltrona)>& CategoriaDaPoltrona) const;
    void CalcularConexoes(const std::vector<TTarifaAPagarPedido>& Pedidos, const std::vector<std::size_t>& Linhas,
                          std::vector<TTarifaAPagarResultado>& Resultados);
    // A leg's fare from its fare and the discount it gets.
    static Currency PrecoTrechoConexao(const Tarifa& T, bool PercentagemConexao, Currency Percentagem,
                                       const TKyDescontoRegra& Regra);
    int TipoVeiculo_Id(const QString& Categoria);
    int Seccionamento_Id(const QString& Codigo);

    SqlConnection& FLeitura;
    TTarifaAPagarParametros FParametros;
    TDateTime FDataVenda;
    bool FConsultarRestrito = false;
    std::unique_ptr<TKyTarifaTS> FTarifa;
    std::unique_ptr<TKyDescontoBusca> FDesconto;
    // By line, category, stretch and date; its entries stay where they are as it grows.
    std::map<QString, Tarifa> FTarifas;
    QHash<QString, Recurso> FRecursos;
    QHash<QString, int> FTiposVeiculo;
    QHash<QString, int> FSeccionamentos;
    // The connection being priced leg by leg.
    int FConexao_Id = 0;
    TTrechoTarifa FConexaoTrecho;
    bool FConexaoBuscada = false;
    Currency FPercentagemConexao;
};
