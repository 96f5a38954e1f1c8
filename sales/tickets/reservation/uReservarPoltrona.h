#pragma once

// "Reservar poltronas": seats of one departure held for named passengers until an expiry. The
// window drives the schedule-and-seat dialog for the departure and the seats, confirms the seats'
// holds, asks for the passenger of every seat on one page per seat and saves one reservation row
// per seat. A voucher line's screens set the voucher, the limits and OnGravar, which links each
// row to the line inside the saving transaction:
//
//     std::unique_ptr<TFReservarPoltrona> f(CreateForm<TFReservarPoltrona>());
//     f->PodeSobreporReserva = false; f->AlpTelevenda = true; f->NumAlpTelevenda = alp;
//     f->MaxReserva = restantes; f->Agencia = emitente; f->OnGravar = ...;
//     if (f->Executar()) ...   // rows saved
//
// The rules live beside it (ReservaPoltrona.h, GravacaoReserva.h); the window only drives them.

#include "DateTime.h"
#include "JanelaPoltronas.h"
#include "GravacaoReserva.h"
#include "uBaseAssMap.h"

#include <QObject>
#include <QString>

#include <functional>
#include <vector>

class QLabel;
class QTimer;
class TFConsHorarioDlg;
class TKyClientDataSet;
class TKyDataSource;
class TKyDBComboBox;
class TKyDBEdit;

// The default passenger of every new row, owned by the window; used when its name is not blank.
class TReservaPassageiro : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    QString Nome;
    QString Telefone;
    QString Identidade;
    QString OrgaoExpedidor;
};

// Called for every row written, inside the saving transaction; an error rolls it all back. Off a
// connection the last three are 0, empty and empty.
using TReservaGravar = std::function<void(QObject* Sender, int Reserva_Id, int ConexaoViagem_Id,
                                          const QString& ConexaoEmbarque, const QString& ConexaoDesembarque)>;

class TFReservarPoltrona : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFReservarPoltrona(QWidget* AOwner = nullptr);
    ~TFReservarPoltrona() override;

    // Set before Executar; the four section codes are the dialog's after it.
    QString Origem;
    QString Destino;
    QString Embarque;
    QString Desembarque;
    QString Agencia;
    int MinReserva = 1;
    // 0: no limit, and the standalone behaviour (the dialog ends with Cancel after the window).
    int MaxReserva = 0;
    bool PodeSobreporReserva = false;
    bool MarcacaoIdosoParcial = false;
    bool AlpTelevenda = false;
    int NumAlpTelevenda = 0;
    QString CategoriaZVD;
    int CategoriaZVD_ValidarPelaReservaAnterior = 0;
    QString Empresa_Nome;
    TReservaPassageiro* Passageiro() const { return FPassageiro; }
    TReservaGravar OnGravar;
    // The last row written; its key on a voucher line only (Modelo "RESERVA", Serie untrimmed).
    int Id = 0;
    QString Empresa_Codigo;
    QString Modelo;
    QString Serie;
    QString Bilhete;

    // The whole reservation; true when rows were saved.
    bool Executar();

    void FormCreate() override;
    void Preparar() override;
    void FormShow() override;
    void FormCloseQuery(bool& CanClose) override;
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;
    void AssistenteActivePageChanged() override;

    // The dialog's hooks: before each seat is marked (raises to refuse), and on its finish.
    void ValidarMarcacao(QObject* Sender);
    void ConfirmarMarcacao();
    // The close with OK.
    void GravarReserva();
    // The selected row of the dialog is a connection.
    bool EhConexao() const;

    // The hold countdown; the clock is the workstation's unless a test sets Relogio.
    void TimerSemaforoTimer();
    std::function<TDateTime()> Relogio;
    TDateTime HoraSemaforoFinal() const { return FContagem->Final(); }

    TFConsHorarioDlg* ConsHorario() const { return FConsHorario; }
    // The passenger pages, first to last (pagMestre first).
    const std::vector<WizardPage*>& Paginas() const { return FPaginas; }

    QWidget* pnlReserva = nullptr;
    TKyDBEdit* edtLinha_Codigo = nullptr;
    TKyDBEdit* edtLinha_Descricao = nullptr;
    TKyDBEdit* edtEmpresa_Codigo = nullptr;
    TKyDBEdit* edtCategoria_Codigo = nullptr;
    TKyDBEdit* edtOrigem_Nome = nullptr;
    TKyDBEdit* edtDestino_Nome = nullptr;
    TKyDBEdit* edtEmbarque_Nome = nullptr;
    TKyDBEdit* edtDesembarque_Nome = nullptr;
    TKyDBEdit* edtDataSaida = nullptr;
    TKyDBEdit* edtHoraSaida = nullptr;
    TKyDBEdit* edtDataViagem = nullptr;
    TKyDBEdit* edtHoraViagem = nullptr;
    TKyDBEdit* edtPoltrona = nullptr;
    TKyDBEdit* edtPassageiro_Nome = nullptr;
    TKyDBEdit* edtPassageiro_Telefone = nullptr;
    TKyDBComboBox* cbxPassageiro_OrgaoExpedidor = nullptr;
    TKyDBEdit* edtPassageiro_Identidade = nullptr;
    QLabel* lblTimerSemaforo = nullptr;
    QTimer* TimerSemaforo = nullptr;

    TKyClientDataSet* cdsReserva = nullptr;
    TKyDataSource* dtsReserva = nullptr;

private:
    void CriarPaginas();
    void LiberarPaginas();
    void IniciarContagem();
    void PararContagem();
    TEstadoReserva estado() const;
    bool perguntarExpiracao(const TExpiracaoReserva& Limites, TDateTime& Valor);

    TReservaPassageiro* FPassageiro = nullptr;
    TFConsHorarioDlg* FConsHorario = nullptr;
    TContagemSemaforo* FContagem = nullptr;
    std::vector<WizardPage*> FPaginas;
    bool FGravou = false;
    bool FFechando = false;
};

// The standalone opener: plain reservations of the session's agency, unless it may not reserve.
void ExibirReservarPoltrona();

// Registers ExibirReservarPoltrona by name for the screens that offer it.
void RegistrarReserva();
