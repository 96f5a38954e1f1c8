#pragma once

// "Confirmar passagens": an agency records a ticket against a trip and a seat. Three uses, given
// by the opener: the confirmation of a ticket written by hand on a printed form (the form's key is
// typed on the parameters page), the sale of a reservation flow, and the sale in BP-e
// contingency. The flow: parameters page, then the departure lookup owned by the screen (the
// seat-marking rules run as seats are marked, the ticket lines are built when they are
// confirmed), then one page per marked seat, then Finish, which writes everything. The rules
// live in the engines beside this file; the screen only drives them.

#include "DateTime.h"
#include "JanelaPoltronas.h"
#include "GravacaoConfirmacao.h"
#include "LinhasPassagem.h"
#include "uBaseAssMap.h"
#include "uRegistros.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QTimer;
class TFConsHorarioDlg;
class TFrameVizoPoltrona;
class TKyClientDataSet;
class TKyComboBox;
class TKyComboEdit;
class TKyDataSource;
class TKyDBComboBox;
class TKyDBComboEdit;
class TKyDBEdit;
class TKyEdit;
class TIdentificacaoPassageiro;
struct TMarcacaoLinha;

class TFConfirmarPassagem : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFConfirmarPassagem(QWidget* AOwner = nullptr);
    ~TFConfirmarPassagem() override;

    // What the opener gives.
    void Configurar(TConfirmarTipo ConfirmarTipo, TTipoAtendimento TipoAtendimento, int AlpPassagem_Id,
                    const QString& AgenciaEmitente, const TConsultaDeHorario& ConsultaHorario);

    void FormCreate() override;
    void Preparar() override;
    void FormCloseQuery(bool& CanClose) override;
    // F2: the holder's dependants; F3: the trip motive (on the ticket pages).
    void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;
    void AssistenteActivePageChanged() override;
    void AtualizarBotoes() override;

    // Parameters page.
    void edtEmpresa_CodigoValidate();
    void edtEmpresa_CodigoButtonClick();
    void edtModeloValidate();
    void edtSerieValidate();
    void edtAgencia_CodigoValidate();
    void edtAgencia_CodigoButtonClick();
    void cbxTipoBilheteChange();
    // "Tem taxa emb.?" at "Sim", editable only where the boarding fee may be waived.
    void AplicarRegraTaxaEmbarque();
    void CarregarTiposBilhete();
    // Leaving the parameters page in the confirmation kind, in order; raises the first refusal.
    void ValidarParametros();

    // The lookup prepared for the ticket at hand and shown; returns only when seats were
    // confirmed (the silent abort otherwise).
    void AbrirConsultaHorario();
    // The lookup's events: before each seat is marked, and when the seats are confirmed.
    void ConsHorarioMarcarPoltrona(QObject* Sender);
    void ConsHorarioConfirmar();

    // Asks, then releases the seats held, hides the countdown and resets the ticket type; No
    // raises the silent abort.
    void CancelarAtendimento();
    // Finish on the last ticket page.
    void Gravar();
    void edtPassageiro_CPFButtonClick();

    // The seat-hold countdown; the clock is the workstation's unless a test sets Relogio.
    void TimerSemaforoTimer();
    void IniciarContagem();
    void PararContagem();
    std::function<TDateTime()> Relogio;
    TDateTime HoraSemaforoFinal() const { return FContagem->Final(); }

    const TEstadoConfirmacao& Estado() const { return FEstado; }
    bool OperacaoConcluida() const { return FOperacaoConcluida; }
    TFConsHorarioDlg* ConsHorario() const { return FConsHorario; }
    // The ticket pages, first to last.
    const std::vector<WizardPage*>& PaginasPassagem() const { return FPaginas; }

    // Parameters page.
    TKyComboEdit* edtEmpresa_Codigo = nullptr;
    TKyEdit* edtEmpresa_Nome = nullptr;
    TKyEdit* edtModelo = nullptr;
    TKyEdit* edtSerie = nullptr;
    TKyEdit* edtBilheteInicial = nullptr;
    TKyComboEdit* edtAgencia_Codigo = nullptr;
    TKyEdit* edtAgencia_Nome = nullptr;
    TKyEdit* edtPassagem_DataVenda = nullptr;
    TKyComboEdit* edtAgente_CodigoZVD = nullptr;
    TKyEdit* edtAgente_Nome = nullptr;
    TKyComboBox* cbxTipoBilhete = nullptr;
    TKyComboBox* cbxTemTaxaEmbarque = nullptr;
    TKyComboBox* cbxTemSeguro = nullptr;
    TKyComboBox* cbxTemAdicional = nullptr;

    // The ticket pages: the first one, and the panel that moves onto the active one.
    WizardPage* pagPassagem = nullptr;
    QWidget* pnlPassagem = nullptr;
    TKyDBEdit* edtBilhete_Numero = nullptr;
    TKyDBEdit* edtLinha_Descricao = nullptr;
    TKyDBEdit* edtSentido = nullptr;
    TKyDBEdit* edtOrigem_Nome = nullptr;
    TKyDBEdit* edtDestino_Nome = nullptr;
    TKyDBEdit* edtEmbarque_Nome = nullptr;
    TKyDBEdit* edtDesembarque_Nome = nullptr;
    TKyDBEdit* edtDataHoraViagem = nullptr;
    TKyDBEdit* edtPoltrona = nullptr;
    TKyDBEdit* edtPassagem_DataVendaLinha = nullptr;
    TKyDBComboEdit* edtPassageiro_CPF = nullptr;
    TKyDBEdit* edtPassageiro_Nome = nullptr;
    TKyDBComboBox* cbxPassageiro_OrgaoExp = nullptr;
    TKyDBEdit* edtPassageiro_RG = nullptr;
    TKyDBEdit* edtPassageiro_Telefone = nullptr;
    TKyDBEdit* edtMotivoViagem = nullptr;
    TKyDBEdit* edtTarifaTela = nullptr;
    TKyDBEdit* edtDescontoRecurso = nullptr;
    TKyDBEdit* edtDescontoEfetivo = nullptr;
    TKyDBEdit* edtDescontoAutorizado = nullptr;
    TKyDBEdit* edtDescontoLimite = nullptr;
    TKyDBEdit* edtTarifaLiquida = nullptr;
    TKyDBEdit* edtSeguro = nullptr;
    TKyDBEdit* edtTaxaEmbarque = nullptr;
    TKyDBEdit* edtAdicional = nullptr;
    TKyDBEdit* edtTotal = nullptr;
    QLabel* lblTeclas = nullptr;
    QLabel* lblTarifaPromocional = nullptr;
    // Below the pages.
    QLabel* lblTempoSemaforo = nullptr;
    QTimer* TimerSemaforo = nullptr;

    TKyClientDataSet* cdsPassagem = nullptr;
    TKyDataSource* dtsPassagem = nullptr;

private:
    void criarParametros();
    void criarPassagem();
    // The parameters page and the lookup into the state the engines read.
    void atualizarEstado();
    void criarPaginas();
    void liberarPaginas();
    void ativarPaginaPassagem();
    void habilitarPassageiro(bool Editavel);
    void aplicarCamposTarifa();
    void exibirTarifaPromocional();
    void resetarTipoBilhete();
    void chaveLinha(const TMarcacaoLinha& Marcacao, TChaveLinha& Chave);
    void definirParada(class TKyComboEdit* Codigo, const QString& Valor);
    void cpfSetText(class Field& Sender, const QString& Text);
    void voltarParametros();
    // Contingency: one box per ticket written, in seat order, each until the user says the agency
    // has the data.
    void repassarReservas(const struct TResultadoGravacao& Resultado);
    bool linhaConexao() const;
    TFrameVizoPoltrona* frameAtual() const;

    TFConsHorarioDlg* FConsHorario = nullptr;
    TEstadoConfirmacao FEstado;
    TConsultaDeHorario FConsultaHorario;
    std::unique_ptr<TIdentificacaoPassageiro> FIdentificacao;
    // Contingency: the number reserved for each line, by the line's key.
    std::vector<std::pair<TChaveLinha, TBPeContingencia>> FReservasBPe;
    bool FOperacaoConcluida = false;
    bool FPodeDigitarTarifa = false;
    bool FPodeDescontoLimite = false;
    bool FAssumirMarcacaoUnica = false;
    int FBilheteInicial = 0;
    bool FPassagemRequisitada = false;
    TContagemSemaforo* FContagem = nullptr;
    bool FTipoBilheteFixo = false;
    std::vector<WizardPage*> FPaginas;
    std::vector<bool> FCPFEditavel;
};

// Creates the screen for the kind, service kind, voucher line, issuing agency and chosen
// departure, and runs it modally; the contingency and sale kinds go straight to the departure
// lookup, and nothing shows when it is cancelled. The screen is freed when it closes.
void AbrirConfirmarPassagem(TConfirmarTipo ConfirmarTipo, TTipoAtendimento TipoAtendimento, int AlpPassagem_Id,
                            const QString& AgenciaEmitente, const TConsultaDeHorario& ConsultaHorario);
