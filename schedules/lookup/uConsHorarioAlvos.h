#pragma once

// The screens of other subsystems that the departure lookup's menus open pre-filled from the
// selected departure or marking. Each is an interface registered by the subsystem that owns the
// screen (TServico<I>::Registrar, under the screen's class name where one interface serves
// several); while it is missing the lookup's item is hidden and disabled.

#include "DateTime.h"
#include "uDetalhePassagem.h"
#include "uServicos.h"

#include <QString>

// A registry of another subsystem opened on the rows of a filter ("Viagem.Id = 10"), as
// TFBaseAssDB::ClassExibir does; registered under the registry's class name ("TFCadViagem").
class TExibirCadastroFiltrado {
public:
    virtual ~TExibirCadastroFiltrado() = default;
    virtual void Exibir(const QString& Filtro) = 0;
};

// The movement sheet of a trip: true when its load found drivers and it was shown modally.
class TAbrirFichaMovimentacao {
public:
    virtual ~TAbrirFichaMovimentacao() = default;
    virtual bool Abrir(int Viagem_Id) = 0;
};

// The passengers-by-schedule ("TFDemoPasHorario", page pagDemo) and by-stretch ("TFDemoPasTrecho",
// page pagGraficoPasTrecho) statements, modal, for the departures of one schedule in a period.
class TAbrirDemoPassagens {
public:
    virtual ~TAbrirDemoPassagens() = default;
    virtual void Abrir(const QString& Linha_Codigo, const QString& Sentido, TDateTime DataSaidaInicial,
                       TDateTime DataSaidaFinal, TDateTime HoraSaida) = 0;
};

// The crew and vehicle scale, modal on its scale page, for one trip in a period of departures.
class TAbrirViagemEscala {
public:
    virtual ~TAbrirViagemEscala() = default;
    virtual void Abrir(TDateTime DataSaidaInicial, TDateTime DataSaidaFinal, int Viagem_Id) = 0;
};

// The vehicle-in-transit query, modal, parameters cleared and then these, the order box on its
// first entry, on its result page.
class TAbrirConsCarroTransito {
public:
    virtual ~TAbrirConsCarroTransito() = default;
    virtual void Abrir(const QString& Linha_Codigo, const QString& Linha_Descricao, const QString& Sentido,
                       TDateTime DataSaida, TDateTime HoraSaida) = 0;
};

// The fare query's parameters (all its code edits validated before it shows).
struct TConsTarifaParametros {
    QString Linha_Codigo{};
    QString Sentido{};
    TDateTime DataSaida{};
    QString HoraSaida{}; // "hh:mm:ss"
    QString Origem_Codigo{};
    QString Destino_Codigo{};
    QString Embarque_Codigo{};
    QString Desembarque_Codigo{};
    int TipoVeiculo_Id = 0;
    TDateTime DataVenda{};
    TDateTime DataViagem{};
    bool TaxaEmbarque = true;
    QString CategoriaZVD_Lista{};
    bool MostrarMultiplasTarifas = false;
};

class TAbrirConsTarifa {
public:
    virtual ~TAbrirConsTarifa() = default;
    // Modal, parameters cleared and then these.
    virtual void Abrir(const TConsTarifaParametros& Parametros) = 0;
};

// The trip summary, modal, loaded for the trip.
class TAbrirResumoViagem {
public:
    virtual ~TAbrirResumoViagem() = default;
    virtual void Abrir(int Viagem_Id) = 0;
};

// The tickets of one schedule, modeless and single, parameters filled and its result page shown.
class TConsultarPassagensHorario {
public:
    virtual ~TConsultarPassagensHorario() = default;
    virtual void Abrir(const QString& Linha_Codigo, const QString& Sentido, const QString& HoraSaida,
                       TDateTime DataSaidaInicial, TDateTime DataSaidaFinal, bool SomenteNormais) = 0;
};

// The trip times per section of one trip.
class TAbrirTrechosTemposViagem {
public:
    virtual ~TAbrirTrechosTemposViagem() = default;
    virtual void Abrir(int Viagem_Id) = 0;
};

// The effective discount rule query's parameters.
struct TConsDescontoParametros {
    QString Linha_Codigo{};
    QString Linha_Descricao{};
    TDateTime DataSaida{};
    TDateTime HoraSaida{};
    int Sentido = 0; // 0 "Ida", 1 "Volta"
    TDateTime DataVenda{};
    TDateTime DataViagem{};
    QString Origem_Codigo{}, Origem_Nome{};
    QString Destino_Codigo{}, Destino_Nome{};
    QString Embarque_Codigo{}, Embarque_Nome{};
    QString Desembarque_Codigo{}, Desembarque_Nome{};
    QString Agencia_Codigo{}, Agencia_Nome{};
    int TipoVeiculo_Id = 0;
    QString Funcionario_Codigo{}, Funcionario_NomeUsual{};
};

class TAbrirConsDesconto {
public:
    virtual ~TAbrirConsDesconto() = default;
    // Modal, parameters cleared and then these.
    virtual void Abrir(const TConsDescontoParametros& Parametros) = 0;
};

// The ticket dialogs of one marking, modal, parameters cleared and then the ticket's keys (model
// and series trimmed): the reservation cancel ("TFCancelarReservaDlg", on its second page with the
// first disabled) and the passenger data ("TFPassagemPassageiroDlg", on its next page); true when
// the ticket changed (OK).
class TAbrirDialogoPassagem {
public:
    virtual ~TAbrirDialogoPassagem() = default;
    virtual bool Abrir(const TChavePassagem& Passagem) = 0;
};

// The crew and vehicle scale, modal on its scale page, for the trips of the map number of one trip
// departing on a date; refused with "Número do vizo não definido para esta viagem." when the trip
// has none.
class TAbrirViagemEscalaVizo {
public:
    virtual ~TAbrirViagemEscalaVizo() = default;
    virtual void Abrir(int Viagem_Id, TDateTime DataSaida) = 0;
};
