#pragma once

// The schedule search and the sale checks. TKyHorarioBusca lists the departures between two stops
// on a travel date (from the database's schedule search) with their special seats, vias and
// situations; TKyHorarioVerifica decides whether one departure may be sold now, running its tests
// in a fixed order and answering False with the reason in MsgErro.

#include "Currency.h"
#include "DateTime.h"
#include "Exception.h"
#include "KyObjectList.h"

#include <QString>
#include <QStringList>

#include <bitset>
#include <initializer_list>

class SqlConnection;

enum TKyHorarioValidacao {
    hvParalisacao,
    hvBloqueio,
    hvCancelamento,
    hvConclusao,
    hvFrequencia,
    hvDesativacao,
    hvCategoria
};

// A set of TKyHorarioValidacao.
class TKyHorarioValidacaoLista {
public:
    TKyHorarioValidacaoLista() = default;
    TKyHorarioValidacaoLista(std::initializer_list<TKyHorarioValidacao> membros)
    {
        for (TKyHorarioValidacao m : membros)
            FBits.set(std::size_t(m));
    }
    static TKyHorarioValidacaoLista Todas()
    {
        return {hvParalisacao, hvBloqueio, hvCancelamento, hvConclusao, hvFrequencia, hvDesativacao, hvCategoria};
    }
    bool contains(TKyHorarioValidacao m) const { return FBits.test(std::size_t(m)); }
    bool empty() const { return FBits.none(); }
    TKyHorarioValidacaoLista with(TKyHorarioValidacao m, bool on = true) const
    {
        TKyHorarioValidacaoLista r = *this;
        r.FBits.set(std::size_t(m), on);
        return r;
    }
    friend bool operator==(const TKyHorarioValidacaoLista&, const TKyHorarioValidacaoLista&) = default;

private:
    std::bitset<7> FBits;
};

enum TKyHorarioVerificaMetodo { hvDataSaida, hvDataViagem };

// A failed sale check; Executar turns it into MsgErro.
class EKyHorarioVerifica : public Exception {
public:
    using Exception::Exception;
};

// A time of day as "hhnn" (or "hhnnss" with seconds); blanks for an undefined (not-a-number) time.
QString FormatarHora(bool ComSegundos, TDateTime Hora);

// Raises when the line's resource between the origin and destination asks to sell from its own
// endpoints, with those stops as boarding and alighting.
void VerificarRecurso(SqlConnection& Connection, const QString& Linha, const QString& Sentido, const QString& Origem,
                      const QString& Destino);

struct TKyHorarioLinha {
    int Id = 0;
    QString Codigo;
    QString Descricao;
    QString Tipo;
    int Recurso = 0;
};

struct TKyHorarioEmpresa {
    QString Codigo;
    QString Nome;
};

struct TKyHorarioTipoVeiculo {
    int Id = 0;
    QString DescricaoEmpresa;
    QString DescricaoReduzida;
    QString CategoriaZVD;
    QString CategoriaZVD_Lista;
    QString Categoria_DescricaoReduzida;
    QString Categoria_DescricaoReduzida_Lista;
};

class TKyHorarioPoltronaEspecial : public TKyObjectListItem {
public:
    explicit TKyHorarioPoltronaEspecial(TKyObjectList* list) : TKyObjectListItem(list) {}
    QString Tipo;
    int Quantidade = 0;
    void Assign(const TKyObjectListItem& source) override;
};

class TKyHorarioPoltronaEspecialLista : public TKyObjectList {
public:
    TKyHorarioPoltronaEspecialLista() : TKyObjectList(ItemClassOf<TKyHorarioPoltronaEspecial>()) {}
    TKyHorarioPoltronaEspecial* GetItem(int index) const { return ItemsAs<TKyHorarioPoltronaEspecial>(index); }
    TKyHorarioPoltronaEspecial* Add() { return static_cast<TKyHorarioPoltronaEspecial*>(TKyObjectList::Add()); }
    // The quantity of the first item of the kind (exact), 0 when none.
    int BuscarQuantidade(const QString& Tipo) const;
    // The quantities of every "Ação promocional" item added up; the argument is not used.
    int BuscarQuantidadeAcaoPromocional(const QString& Tipo) const;
};

// One departure found by the search.
class TKyHorario : public TKyObjectListItem {
public:
    explicit TKyHorario(TKyObjectList* list) : TKyObjectListItem(list) {}

    int Id = 0;
    int Viagem_Id = 0;
    int Conexao_Id = 0;
    QString Tipo;
    QString Sentido() const { return FSentido; }
    // Only empty, "Ida" or "Volta" (ignoring case).
    void setSentido(const QString& Value);
    QString Descricao;
    TKyHorarioLinha& Linha() { return FLinha; }
    const TKyHorarioLinha& Linha() const { return FLinha; }
    TKyHorarioEmpresa& Empresa() { return FEmpresa; }
    const TKyHorarioEmpresa& Empresa() const { return FEmpresa; }
    TKyHorarioTipoVeiculo& TipoVeiculo() { return FTipoVeiculo; }
    const TKyHorarioTipoVeiculo& TipoVeiculo() const { return FTipoVeiculo; }
    QStringList Via;
    QStringList PoltronaEspecialIdoso;
    QStringList PoltronaEspecialJovem;
    QStringList PoltronaEspecialDeficiente;
    QStringList PoltronaEspecialAcaoPromocional;
    TKyHorarioPoltronaEspecialLista& PoltronaEspecialLista() { return FPoltronaEspecialLista; }
    const TKyHorarioPoltronaEspecialLista& PoltronaEspecialLista() const { return FPoltronaEspecialLista; }
    TDateTime DataSaidaRef;
    TDateTime HoraSaidaRef;
    TDateTime DataSaidaInicial;
    TDateTime HoraSaidaInicial;
    TDateTime HoraViagem;
    TDateTime DataChegada;
    TDateTime HoraChegada;
    int TempoViagem = 0;
    int RecNo = 0;
    QString Viagem_Situacao;
    QString Viagem_TipoBloqueio;
    bool Horario_Paralisado = false;
    // A trip's receipts (its valid tickets), its parcels' receipts and its km from its first to its
    // last active stop, read when the search is asked for them (0 otherwise).
    Currency ReceitaTotal;
    Currency ReceitaEncomendas;
    Currency KmTotal;

    // Copies the departure's identity, line, company, vehicle type, vias, dates and times; not the
    // special seats, the situations, the line's resource or the category lists.
    void Assign(const TKyObjectListItem& source) override;

private:
    QString FSentido;
    TKyHorarioLinha FLinha;
    TKyHorarioEmpresa FEmpresa;
    TKyHorarioTipoVeiculo FTipoVeiculo;
    TKyHorarioPoltronaEspecialLista FPoltronaEspecialLista;
};

class TKyHorarioLista : public TKyObjectList {
public:
    TKyHorarioLista() : TKyObjectList(ItemClassOf<TKyHorario>()) {}
    TKyHorario* GetItem(int index) const { return ItemsAs<TKyHorario>(index); }
    TKyHorario* Add() { return static_cast<TKyHorario*>(TKyObjectList::Add()); }
    // The first departure of the line and direction (exact) leaving its reference section then.
    TKyHorario* BuscarHorario(const QString& ALinha, const QString& ASentido, TDateTime ADataSaida,
                              TDateTime AHoraSaida) const;
};

class TKyHorarioBusca {
public:
    TKyHorarioBusca();

    SqlConnection* Connection = nullptr;
    TKyHorarioLista& Horarios() { return FHorarios; }
    const TKyHorarioLista& Horarios() const { return FHorarios; }
    QString Origem;
    QString Destino;
    // Empty: the origin and destination.
    QString Embarque;
    QString Desembarque;
    TDateTime DataViagem;
    // Empty: any line.
    QString Linha;
    // Undefined (not a number): any time.
    TDateTime HoraSaida;
    QString Sentido() const { return FSentido; }
    void setSentido(const QString& Value);
    // Which departures the database leaves out.
    TKyHorarioValidacaoLista Validacao{hvCancelamento, hvConclusao, hvFrequencia};
    bool IncluirCarroDigitado = false;
    bool IgnoraHorarioConexao = false;
    bool MostrarSomenteHorarioFretamento = false;
    bool MostrarSomenteHorarioEncomenda = false;
    // Also reads every trip's receipts and km, in one statement for all of them.
    bool LerReceitas = false;

    // Fills Horarios, sorted by HoraViagem; whether any departure was found.
    bool Executar();

    static TDateTime Indefinida();
    static bool Definida(TDateTime Valor);

private:
    TKyHorarioLista FHorarios;
    QString FSentido;
};

// One departure and stretch to check for sale.
struct TVerificaHorario {
    SqlConnection* Connection = nullptr;
    QString Linha{};
    // Only empty, "Ida" or "Volta" (ignoring case); another one is raised.
    QString Sentido{};
    QString Origem{};
    QString Destino{};
    // Empty: the origin (destination).
    QString Embarque{};
    QString Desembarque{};
    TDateTime DataSaida{};
    TDateTime HoraSaida{};
    TDateTime DataViagem{};
    // The date at which the trip's and schedule's situations are read; must be set.
    TDateTime DataRef{};
    QString Categoria{};
    int Poltrona = 0;
    bool VerificaRestricao = false;
    bool ConsultaTarifa = false;
    bool IgnoraHorarioConexao = false;
    TKyHorarioVerificaMetodo Metodo = hvDataSaida;
    TKyHorarioValidacaoLista Validacao = TKyHorarioValidacaoLista::Todas();

    QString EmbarqueOuOrigem() const { return Embarque.isEmpty() ? Origem : Embarque; }
    QString DesembarqueOuDestino() const { return Desembarque.isEmpty() ? Destino : Desembarque; }
};

// The sale checks of one request at a time; the engine keeps the last one, so that another seat
// of the same departure reads only the restriction again.
//   TKyHorarioVerifica v;
//   if (!v.Executar({.Connection = &DM->Connection, .Linha = ..., .DataRef = hoje}))
//       RaiseError(v.MsgErro());
class TKyHorarioVerifica {
public:
    // The request last checked; with the travel-date method, its departure date, direction and
    // category are the found departure's.
    const TVerificaHorario& Pedido() const { return FPedido; }
    QString MsgErro() const { return FMsgErro; }
    bool CategHorarioDifCategVizo() const { return FCategHorarioDifCategVizo; }
    int Horario_Id() const { return FHorario_Id; }
    int Viagem_Id() const { return FViagem_Id; }
    int Conexao_Id() const { return FConexao_Id; }

    // True when the departure may be sold; False with MsgErro. The direction, the reference date,
    // the line resource, the restriction and database errors are raised.
    bool Executar(const TVerificaHorario& Pedido);
    // The check again for another seat of the same departure and stretch: after Executar answered
    // True only the restriction, which is given the seat, is read again; otherwise Executar.
    bool ExecutarPoltrona(int NovaPoltrona);

private:
    bool executar();
    void encontrarPorDataViagem();
    void encontrarPorDataSaida();
    void lerSituacoes();
    void verificarTrecho();
    void verificarRestricao();

    TVerificaHorario FPedido;
    QString FMsgErro;
    bool FCategHorarioDifCategVizo = false;
    int FHorario_Id = 0;
    int FViagem_Id = 0;
    int FConexao_Id = 0;
    bool FNaGrade = true;
    bool FVerificado = false; // the last Executar answered True
    QString FViagemSituacao;
    QString FViagemTipoBloqueio;
    QString FHorarioSituacao;
    QString FHorarioTipoBloqueio;
};
