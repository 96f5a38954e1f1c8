#pragma once

// "Transferir passagens": the first of a run of consecutive tickets checked on the parameters page,
// the schedule dialog restricted to its line for the departure and the new seats, one page per
// ticket paired with a seat, and Finish writing the transfer through TTransferenciaPassagem. The
// holds the dialog took are counted down under the pages. The checks live beside it
// (CargaTransferencia.h); the wizard only reads its widgets and drives them.

#include "CargaTransferencia.h"
#include "KyEventos.h"
#include "TransferenciaPassagem.h"
#include "uBaseAssMap.h"

#include <functional>
#include <vector>

class QLabel;
class QTimer;
class TContagemSemaforo;
class TFConsHorarioDlg;
class TKyCheckBox;
class TKyClientDataSet;
class TKyComboEdit;
class TKyDataSource;
class TKyDBEdit;
class TKyEdit;

class TFTransferirPassagem : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFTransferirPassagem(QWidget* AOwner = nullptr);
    ~TFTransferirPassagem() override;

    void Preparar() override;
    void FormShow() override;
    void FormCloseQuery(bool& CanClose) override;
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;
    void AssistenteActivePageChanged() override;

    void VerificarParametros();
    // The ticket checked, the schedule dialog set up and shown; false when it was not confirmed.
    bool CarregarPassagem();
    void VerificarMarcacaoPoltrona(QObject* Sender);
    void ConfirmarPoltronas();
    void Transferir();

    // The wizard's clock (the countdown's); the workstation's unless a test sets it.
    std::function<TDateTime()> Relogio;
    // The checks and the write, whose clocks and questions a test may set.
    transferenciaPassagem::TCargaTransferencia& Carga() { return FCarga; }
    transferenciaPassagem::TTransferenciaPassagem& Gravacao() { return FGravacao; }

    TFConsHorarioDlg* ConsHorario() const { return FConsHorario; }
    const transferenciaPassagem::TPassagemCarregada& Passagem() const { return FPassagem; }
    bool OperacaoConcluida() const { return FOperacaoConcluida; }
    TDateTime HoraSemaforoFinal() const;
    // The ticket pages, first to last (pagPassagem first).
    const std::vector<WizardPage*>& Paginas() const { return FPaginas; }

    // Parameters page.
    TKyComboEdit* edtEmpresa_Codigo = nullptr;
    TKyEdit* edtEmpresa_NomeUsual = nullptr;
    TKyEdit* edtModelo = nullptr;
    TKyEdit* edtSerie = nullptr;
    TKyEdit* edtBilheteInicial = nullptr;
    TKyCheckBox* chkAlterarPoltrona = nullptr;
    TKyCheckBox* chkAlterarEmbarqueDesembarque = nullptr;

    // Ticket pages: the departure chosen, then the ticket's record.
    WizardPage* pagPassagem = nullptr;
    QWidget* pnlPassagem = nullptr;
    TKyEdit* edtLinha = nullptr;
    TKyEdit* edtDescricao = nullptr;
    TKyEdit* edtEmpresa = nullptr;
    TKyEdit* edtCategoria = nullptr;
    TKyEdit* edtOrigem = nullptr;
    TKyEdit* edtDestino = nullptr;
    TKyEdit* edtEmbarque = nullptr;
    TKyEdit* edtDesembarque = nullptr;
    TKyEdit* edtDataSaida = nullptr;
    TKyEdit* edtHoraSaida = nullptr;
    TKyEdit* edtDataViagem = nullptr;
    TKyEdit* edtHoraViagem = nullptr;
    TKyDBEdit* edtBilhete = nullptr;
    TKyDBEdit* edtPoltrona = nullptr;
    TKyDBEdit* edtPassageiro_Nome = nullptr;
    TKyDBEdit* edtPassageiro_Telefone = nullptr;
    TKyDBEdit* edtPassageiro_OrgaoExpedidor = nullptr;
    TKyDBEdit* edtPassageiro_Identidade = nullptr;
    QLabel* lblTimerSemaforo = nullptr;
    QTimer* TimerSemaforo = nullptr;

    TKyClientDataSet* cdsPassagem = nullptr;
    TKyDataSource* dtsPassagem = nullptr;

private:
    TChavePassagem Digitada() const;
    transferenciaPassagem::TDireitosCarga Direitos() const;
    transferenciaPassagem::TMarcacaoTransferencia Marcacao() const;
    void ParametroValidado();
    void ConfigurarConsHorario();
    void CriarPaginas();
    void LiberarPaginas();
    // The question of the ticket pages before the operation is given up; false keeps it.
    bool CancelarOperacao();

    TFConsHorarioDlg* FConsHorario = nullptr;
    TContagemSemaforo* FContagem = nullptr;
    transferenciaPassagem::TCargaTransferencia FCarga;
    transferenciaPassagem::TTransferenciaPassagem FGravacao;
    transferenciaPassagem::TPassagemCarregada FPassagem;
    std::vector<WizardPage*> FPaginas;
    bool FOperacaoConcluida = false;
    TKyEventos FEventos; // the last member
};

// The wizard modal on a ticket: parameters cleared, the four values written with each edit
// validated in turn (a check that fails then reaches the caller and nothing shows). Returns the
// modal result.
int AbrirTransferenciaPassagem(const QString& Empresa, const QString& Modelo, const QString& Serie,
                               const QString& Bilhete);
// The opener by name: the single wizard brought to the front.
TFTransferirPassagem* ExibirTransferirPassagem();

// The wizard's openings for the voucher and tele-sale lines and the connection dialog's menu, and
// its opener by name.
void RegistrarTransferenciaPassagem();
