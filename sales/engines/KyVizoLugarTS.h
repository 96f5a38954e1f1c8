#pragma once

// The seat-map engine: for one departure (a trip, or a schedule on a date) and one requested
// stretch, the state of every seat of the coach among 22, from the departure's stops, the seat map
// in force on the stretch, the markings of the seats (loaded by a subclass), the quotas, the
// drivers' beds and the special seats; the seats free on the stretch but occupied elsewhere are
// graded by the database. Nothing is written.
//
//   TKyVizoLugarRoDaz v; v.Connection = &DM->Connection;
//   v.setHorario_Id(h); v.setViagem_Id(t); v.DataViagem = ...; v.Embarque = ...; v.Executar();

#include "Currency.h"
#include "DateTime.h"
#include "KyObjectList.h"

#include <QString>
#include <QStringList>

#include <map>
#include <memory>

class SqlConnection;
class TKyVizoLugar;

// The stops of schedule :Horario_Id in force on :DataSaida, in the line's kilometre order in its
// direction (Id, Codigo, Nome, KmPercurso, HorarioItem_Id): the stop list of the seat map in
// schedule mode and the stops the sale checks place.
extern const QString SKyParadasHorario;

enum TKyVizoLugarSentido { mlIda, mlVolta };

enum TKyVizoLugarMarcacaoTipo { mlVenda, mlReserva, mlIgnorar };

// Ordinals fixed: the legacy terminal and the seat-map frame read them.
enum TKyVizoLugarPoltronaSituacao {
    mlLivre,
    mlCota,
    mlCamaMotorista,
    mlAprovOtimo,
    mlAprovBom,
    mlAprovMedio,
    mlAprovMinimo,
    mlVendida,
    mlPassIdoso,
    mlPassDeficiente,
    mlPassJovem,
    mlPassAcoesPromocionais,
    mlALPReserva,
    mlResDisp,
    mlResNaoDisp,
    mlReservaJovem,
    mlReservaIdoso,
    mlEspacoMulher,
    mlReservaDeficiente,
    mlReservaAcaoPromocional,
    mlPoltronaEspacoEspecial,
    mlBloqueada
};

// A stop of the departure; its index in the list is its position.
class TKyVizoLugarSecc : public TKyObjectListItem {
public:
    explicit TKyVizoLugarSecc(TKyObjectList* list) : TKyObjectListItem(list) {}
    QString Codigo;
    QString Nome;
    void Assign(const TKyObjectListItem& source) override;
};

class TKyVizoLugarSeccLista : public TKyObjectList {
public:
    TKyVizoLugarSeccLista() : TKyObjectList(ItemClassOf<TKyVizoLugarSecc>()) {}
    TKyVizoLugarSecc* GetItem(int index) const { return ItemsAs<TKyVizoLugarSecc>(index); }
    TKyVizoLugarSecc* Add() { return static_cast<TKyVizoLugarSecc*>(TKyObjectList::Add()); }
    // The first stop with the code (exact), or none.
    TKyVizoLugarSecc* BuscarCodigo(const QString& Codigo) const;
    // Zero-based index of the first stop with the code, -1 when absent.
    int PosicaoCodigo(const QString& Codigo) const;
};

struct TKyVizoLugarPassageiro {
    QString Nome;
    QString NumDoc;
    QString OrgExp;
};

struct TKyVizoLugarBilhete {
    QString Codigo;
    QString Modelo;
    QString Serie;
    QString Numero;
    QString Tipo;
    QString TipoVendaBilhete;
    QString TipoExtra;
    // 1 when the reservation is tied to an agency voucher.
    int TipoALP = 0;
    Currency Tarifa;
};

class TKyVizoLugarMarcacaoLista;

// A marking of a seat: a sold ticket, a reservation (also the pseudo markings of beds, special
// seats and quotas) or the ticket being edited.
class TKyVizoLugarMarcacao : public TKyObjectListItem {
public:
    explicit TKyVizoLugarMarcacao(TKyObjectList* list) : TKyObjectListItem(list) {}
    int Poltrona = 0;
    TKyVizoLugarMarcacaoTipo Tipo = mlVenda;
    QString Agencia;
    QString Embarque;
    QString Desembarque;
    TKyVizoLugarPassageiro Passageiro;
    TKyVizoLugarBilhete Bilhete;
    TDateTime DataViagem;
    TDateTime HoraViagem;

    TKyVizoLugarMarcacaoLista* MarcacaoLista() const;
    TKyVizoLugar* VizoLugar() const;
    // The stop lies strictly between the marking's boarding and alighting stops.
    bool ContemCodigo(const QString& Codigo) const;
    void Assign(const TKyObjectListItem& source) override;
};

class TKyVizoLugarMarcacaoLista : public TKyObjectList {
public:
    explicit TKyVizoLugarMarcacaoLista(TKyVizoLugar* VizoLugar)
        : TKyObjectList(ItemClassOf<TKyVizoLugarMarcacao>()), FVizoLugar(VizoLugar)
    {
    }
    TKyVizoLugarMarcacao* GetItem(int index) const { return ItemsAs<TKyVizoLugarMarcacao>(index); }
    TKyVizoLugarMarcacao* Add() { return static_cast<TKyVizoLugarMarcacao*>(TKyObjectList::Add()); }
    TKyVizoLugar* VizoLugar() const { return FVizoLugar; }

private:
    TKyVizoLugar* FVizoLugar;
};

// A seat of an agency's quota on the schedule.
class TKyVizoLugarCota : public TKyObjectListItem {
public:
    explicit TKyVizoLugarCota(TKyObjectList* list) : TKyObjectListItem(list) {}
    QString Codigo;
    QString Nome;
    int Poltrona = 0;
    void Assign(const TKyObjectListItem& source) override;
};

class TKyVizoLugarCotaLista : public TKyObjectList {
public:
    TKyVizoLugarCotaLista() : TKyObjectList(ItemClassOf<TKyVizoLugarCota>()) {}
    TKyVizoLugarCota* GetItem(int index) const { return ItemsAs<TKyVizoLugarCota>(index); }
    TKyVizoLugarCota* Add() { return static_cast<TKyVizoLugarCota*>(TKyObjectList::Add()); }
};

// A seat of a seat map with its place on the drawing and its state.
class TKyVizoLugarVizoPoltronaItem : public TKyObjectListItem {
public:
    explicit TKyVizoLugarVizoPoltronaItem(TKyObjectList* list) : TKyObjectListItem(list) {}
    int Numero = 0;
    int Linha = 0;
    int Coluna = 0;
    int Andar = 0;
    TKyVizoLugarPoltronaSituacao Situacao = mlLivre;
    QString TipoVendaBilhete;
    // Copies the number and place only: a copied seat starts free.
    void Assign(const TKyObjectListItem& source) override;
    // Free, graded, the seller's own reservation or a special seat.
    bool Disponivel() const;
    // One of the four graded states.
    bool Aproveitamento() const;
};

class TKyVizoLugarVizoPoltronaItemLista : public TKyObjectList {
public:
    TKyVizoLugarVizoPoltronaItemLista() : TKyObjectList(ItemClassOf<TKyVizoLugarVizoPoltronaItem>()) {}
    TKyVizoLugarVizoPoltronaItem* GetItem(int index) const { return ItemsAs<TKyVizoLugarVizoPoltronaItem>(index); }
    TKyVizoLugarVizoPoltronaItem* Add() { return static_cast<TKyVizoLugarVizoPoltronaItem*>(TKyObjectList::Add()); }
    // The first seat with the number, or none.
    TKyVizoLugarVizoPoltronaItem* Buscar(int Numero) const;
    bool Existe(int Numero) const { return Buscar(Numero) != nullptr; }
    // The largest seat number, 0 for no seat.
    int MaiorNumero() const;
};

struct TKyVizoLugarTipoVeiculo {
    int Id = 0;
    QString DescricaoEmpresa;
    QString CategoriaZVD;
};

// A vehicle type of the seats from PoltronaInicial up to the next range's first seat.
class TKyVizoLugarVizoPoltronaTipoVeiculo : public TKyObjectListItem {
public:
    explicit TKyVizoLugarVizoPoltronaTipoVeiculo(TKyObjectList* list) : TKyObjectListItem(list) {}
    TKyVizoLugarTipoVeiculo TipoVeiculo;
    int PoltronaInicial = 0;
    void Assign(const TKyObjectListItem& source) override;
};

class TKyVizoLugarVizoPoltronaTipoVeiculoLista : public TKyObjectList {
public:
    TKyVizoLugarVizoPoltronaTipoVeiculoLista() : TKyObjectList(ItemClassOf<TKyVizoLugarVizoPoltronaTipoVeiculo>()) {}
    TKyVizoLugarVizoPoltronaTipoVeiculo* GetItem(int index) const
    {
        return ItemsAs<TKyVizoLugarVizoPoltronaTipoVeiculo>(index);
    }
    TKyVizoLugarVizoPoltronaTipoVeiculo* Add()
    {
        return static_cast<TKyVizoLugarVizoPoltronaTipoVeiculo*>(TKyObjectList::Add());
    }
    // The vehicle type of the range with the greatest first seat from 1 up to the number (the
    // first such range on equal starts); none below every range.
    const TKyVizoLugarTipoVeiculo* BuscarCategoria(int Poltrona) const;
};

class TKyVizoLugarVizoPoltrona {
public:
    int Id = 0;
    QString Descricao;
    bool TipoVeiculoMisto = false;
    TKyVizoLugarVizoPoltronaItemLista ItemLista;
    TKyVizoLugarVizoPoltronaTipoVeiculoLista TipoVeiculoLista;

    void Clear();
    void Assign(const TKyVizoLugarVizoPoltrona& Source);
};

// A vehicle that serves the trip from one of its stops on.
class TKyVizoLugarVeiculo : public TKyObjectListItem {
public:
    explicit TKyVizoLugarVeiculo(TKyObjectList* list) : TKyObjectListItem(list) {}
    int Id = 0;
    QString Codigo;
    QString Placa;
    int AnoChassi = 0;
    QString Secc_Codigo;
    TKyVizoLugarVizoPoltrona VizoPoltrona;
    void Assign(const TKyObjectListItem& source) override;
};

class TKyVizoLugarVeiculoLista : public TKyObjectList {
public:
    TKyVizoLugarVeiculoLista() : TKyObjectList(ItemClassOf<TKyVizoLugarVeiculo>()) {}
    TKyVizoLugarVeiculo* GetItem(int index) const { return ItemsAs<TKyVizoLugarVeiculo>(index); }
    TKyVizoLugarVeiculo* Add() { return static_cast<TKyVizoLugarVeiculo*>(TKyObjectList::Add()); }
    TKyVizoLugarVeiculo* BuscarId(int Id) const;
};

// A stretch on which a driver's bed is taken.
class TKyVizoLugarItinerario : public TKyObjectListItem {
public:
    explicit TKyVizoLugarItinerario(TKyObjectList* list) : TKyObjectListItem(list) {}
    QString Embarque;
    QString Desembarque;
    void Assign(const TKyObjectListItem& source) override;
};

class TKyVizoLugarItinerarioLista : public TKyObjectList {
public:
    TKyVizoLugarItinerarioLista() : TKyObjectList(ItemClassOf<TKyVizoLugarItinerario>()) {}
    TKyVizoLugarItinerario* GetItem(int index) const { return ItemsAs<TKyVizoLugarItinerario>(index); }
    TKyVizoLugarItinerario* Add() { return static_cast<TKyVizoLugarItinerario*>(TKyObjectList::Add()); }
};

// A driver's bed: for the whole trip when it has no stretch.
class TKyVizoLugarCamaMotorista : public TKyObjectListItem {
public:
    explicit TKyVizoLugarCamaMotorista(TKyObjectList* list) : TKyObjectListItem(list) {}
    int Poltrona = 0;
    TKyVizoLugarItinerarioLista ItinerarioLista;
    void Assign(const TKyObjectListItem& source) override;
};

class TKyVizoLugarCamaMotoristaLista : public TKyObjectList {
public:
    TKyVizoLugarCamaMotoristaLista() : TKyObjectList(ItemClassOf<TKyVizoLugarCamaMotorista>()) {}
    TKyVizoLugarCamaMotorista* GetItem(int index) const { return ItemsAs<TKyVizoLugarCamaMotorista>(index); }
    TKyVizoLugarCamaMotorista* Add() { return static_cast<TKyVizoLugarCamaMotorista*>(TKyObjectList::Add()); }
};

// Special seats of one kind with their numbers (as texts).
class TKyVizoLugarPoltronaEspecial : public TKyObjectListItem {
public:
    explicit TKyVizoLugarPoltronaEspecial(TKyObjectList* list) : TKyObjectListItem(list) {}
    QString Tipo;
    int Quantidade = 0;
    QStringList Poltrona;
    QString TipoBilhete_Codigo;
    QString TipoBilhete_Descricao;
    void Assign(const TKyObjectListItem& source) override;
};

class TKyVizoLugarPoltronaEspecialLista : public TKyObjectList {
public:
    TKyVizoLugarPoltronaEspecialLista() : TKyObjectList(ItemClassOf<TKyVizoLugarPoltronaEspecial>()) {}
    TKyVizoLugarPoltronaEspecial* GetItem(int index) const { return ItemsAs<TKyVizoLugarPoltronaEspecial>(index); }
    TKyVizoLugarPoltronaEspecial* Add() { return static_cast<TKyVizoLugarPoltronaEspecial*>(TKyObjectList::Add()); }
    // The quantity of the first item of the kind (exact), 0 when none.
    int BuscarQuantidade(const QString& Tipo) const;
};

// Blocked seats of one kind; no step of the engine fills their list.
class TKyVizoLugarPoltronaBloqueada : public TKyObjectListItem {
public:
    explicit TKyVizoLugarPoltronaBloqueada(TKyObjectList* list) : TKyObjectListItem(list) {}
    QString Tipo;
    int Quantidade = 0;
    QStringList Poltrona;
    void Assign(const TKyObjectListItem& source) override;
};

class TKyVizoLugarPoltronaBloqueadaLista : public TKyObjectList {
public:
    TKyVizoLugarPoltronaBloqueadaLista() : TKyObjectList(ItemClassOf<TKyVizoLugarPoltronaBloqueada>()) {}
    TKyVizoLugarPoltronaBloqueada* GetItem(int index) const { return ItemsAs<TKyVizoLugarPoltronaBloqueada>(index); }
    TKyVizoLugarPoltronaBloqueada* Add() { return static_cast<TKyVizoLugarPoltronaBloqueada*>(TKyObjectList::Add()); }
    int BuscarQuantidade(const QString& Tipo) const;
};

class TKyVizoLugar {
public:
    TKyVizoLugar();
    virtual ~TKyVizoLugar();
    TKyVizoLugar(const TKyVizoLugar&) = delete;
    TKyVizoLugar& operator=(const TKyVizoLugar&) = delete;

    SqlConnection* Connection = nullptr;
    // The selling agency: its quotas are not applied and its reservations may be its own.
    QString Agencia;
    QString Embarque;
    QString Desembarque;
    int Horario_Id() const { return FHorario_Id; }
    // Also clears the trip.
    void setHorario_Id(int Value);
    int Viagem_Id() const { return FViagem_Id; }
    // Clears the schedule when a trip was already set; a trip goes before a schedule.
    void setViagem_Id(int Value);
    // The passenger's journey date (validity of promotional special seats).
    TDateTime DataViagem;
    // Input in schedule mode; the trip's in trip mode.
    TDateTime DataSaida;
    TDateTime HoraSaida;
    // The ticket being edited: its marking does not occupy its seat.
    int Passagem_Id = 0;
    int VendaMultiplasTarifas = 0;
    QString Empresa;
    QString Linha;
    // Free text of the legacy seat-map text.
    QString Mensagem;
    TKyVizoLugarSentido Sentido = mlIda;

    const TKyVizoLugarTipoVeiculo& TipoVeiculo() const { return FTipoVeiculo; }
    TKyVizoLugarSeccLista& SeccLista() { return FSeccLista; }
    const TKyVizoLugarSeccLista& SeccLista() const { return FSeccLista; }
    TKyVizoLugarVeiculoLista& VeiculoLista() { return FVeiculoLista; }
    const TKyVizoLugarVeiculoLista& VeiculoLista() const { return FVeiculoLista; }
    TKyVizoLugarVizoPoltrona& VizoPoltrona() { return FVizoPoltrona; }
    const TKyVizoLugarVizoPoltrona& VizoPoltrona() const { return FVizoPoltrona; }
    TKyVizoLugarMarcacaoLista& MarcacaoLista() { return FMarcacaoLista; }
    const TKyVizoLugarMarcacaoLista& MarcacaoLista() const { return FMarcacaoLista; }
    TKyVizoLugarCotaLista& CotaLista() { return FCotaLista; }
    const TKyVizoLugarCotaLista& CotaLista() const { return FCotaLista; }
    TKyVizoLugarCamaMotoristaLista& CamaMotoristaLista() { return FCamaMotoristaLista; }
    const TKyVizoLugarCamaMotoristaLista& CamaMotoristaLista() const { return FCamaMotoristaLista; }
    TKyVizoLugarPoltronaEspecialLista& PoltronaEspecialLista() { return FPoltronaEspecialLista; }
    const TKyVizoLugarPoltronaEspecialLista& PoltronaEspecialLista() const { return FPoltronaEspecialLista; }
    const TKyVizoLugarPoltronaBloqueadaLista& PoltronaBloqueada() const { return FPoltronaBloqueada; }

    // Fills MarcacaoLista with the departure's markings.
    virtual void CarregarMarcacoes() = 0;
    // Grades the seats in an mlAprov state.
    virtual void CarregarAproveitamento();
    // Loads and computes everything; configuration and database errors are raised.
    virtual void Executar();

    // Seats free or graded.
    int QuantidadePoltronaLivre() const;
    // The request fills the seat's free gap on both sides: it boards at the first stop or where a
    // marking of the seat alights, and alights at the last stop or where one boards.
    bool AprovIdeal(int Poltrona) const;
    // The fixed-width seat-map text of the legacy sales terminal.
    QString RetornoZVD() const;
    // Whether a marking from one stop to another overlaps the requested stretch, by the positions
    // in SeccLista (a marking's unknown boarding counts as the first stop, its unknown alighting
    // as the last; touching at a stop is no overlap).
    bool Sobrepoe(const QString& MarcacaoEmbarque, const QString& MarcacaoDesembarque) const;

protected:
    void CarregarHorario();
    void CarregarViagem();
    void CarregarVeiculos();
    void CarregarTipoVeiculo(int Id);
    void CarregarVizoPoltrona(int Id, TKyVizoLugarVizoPoltrona& Destino);
    void AplicarVizoTrecho();
    void CarregarCotas();
    void CarregarCamasMotorista();
    void CarregarPoltronasEspeciais();
    void CalcularSituacoes();

private:
    int FHorario_Id = 0;
    int FViagem_Id = 0;
    TKyVizoLugarTipoVeiculo FTipoVeiculo;
    TKyVizoLugarSeccLista FSeccLista;
    TKyVizoLugarVeiculoLista FVeiculoLista;
    TKyVizoLugarVizoPoltrona FVizoPoltrona;
    TKyVizoLugarMarcacaoLista FMarcacaoLista;
    TKyVizoLugarCotaLista FCotaLista;
    TKyVizoLugarCamaMotoristaLista FCamaMotoristaLista;
    TKyVizoLugarPoltronaEspecialLista FPoltronaEspecialLista;
    TKyVizoLugarPoltronaBloqueadaLista FPoltronaBloqueada;
    // Seat maps read in this run, by id: vehicles often share one.
    std::map<int, std::unique_ptr<TKyVizoLugarVizoPoltrona>> FVizoCache;
};
