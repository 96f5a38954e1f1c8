#pragma once

// The discount coupon registry ("Cupom de desconto"): a code a customer presents at an agency, on
// the web site or in the application for a percentage off a sale, limited by the user's authority,
// with its validity, purchase conditions, scope lists (uCadCupomDescontoListas.cpp), the tickets
// that used it and its situation history. A coupon follows the rule life cycle (lifecycle/):
// edited while pending, "Confirmar" (F9) freezes it, "Voltar pendente" opens it again; "Cancelar"
// records its cancellation and "&Gerador de cupons" issues a confirmed batch.

#include "Cupons.h"
#include "uBaseAssDBMap.h"
#include "uListasRegra.h"

class QAction;
class TCicloRegra;
class TKyClientDataSet;
class TKyDBCheckBox;
class TKyDBComboBox;
class TKyDBComboEdit;
class TKyDBEdit;
class TKyDBGrid;
class TKyLabel;
class TKywwDBNavigator;
class QTabWidget;

class TFormCadCupomDesconto : public TFBaseAssDBMap {
    Q_OBJECT
public:
    explicit TFormCadCupomDesconto(QWidget* AOwner = nullptr);
    ~TFormCadCupomDesconto() override;

    void Preparar() override;
    // The pages and controls as the current coupon's emitter asks.
    void HabilitarPaginas() override;
    // The life cycle's freeze.
    void VerificarAlterar() override;
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;

    TCicloRegra* Ciclo() const { return FCiclo; }
    int CupomAtual() const;
    const TDireitosCupom& Direitos() const { return FDireitos; }
    const TLimiteCupom& Limite() const { return FLimite; }

    void navMestreLocalizarClick();
    void mnuConfirmarClick();
    void mnuVoltarPendenteClick();
    void popCancelarcupomClick();
    void popGeradordecuponsClick();
    void AssistenteFinishButtonClick();
    void IncluirSituacao(const QString& Situacao, const QString& Obs);
    // The page arranged by the emitter (agency or not).
    void AplicarLayoutEmissor();
    void edtPessoa_IdButtonClick();
    // The gender sets the kind: "Automático" (2) for a gender, "Manual" (1) for none.
    void cbxGeneroCupomChange();
    // "Detalhes da passagem" of the used tickets.
    void navPassagemDetalhesClick();

    // Master page.
    TKyLabel* lblDescontoMaximo = nullptr;
    TKyDBEdit* edtId = nullptr;
    TKyDBComboBox* cbxEmissor = nullptr;
    TKyDBComboBox* cbxTipoDesconto = nullptr;
    TKyDBEdit* edtPercentagem = nullptr;
    TKyDBEdit* edtDescontoMaximoPermitido = nullptr;
    TKyDBEdit* edtCupom = nullptr;
    TKyDBEdit* edtConfirmado = nullptr;
    TKyDBComboEdit* edtPessoa_Id = nullptr;
    TKyDBEdit* edtDataVigenciaInicial = nullptr;
    TKyDBEdit* edtDataViagemInicial = nullptr;
    TKyDBEdit* edtDataViagemFinal = nullptr;
    TKyDBEdit* edtValorMinimoCompra = nullptr;
    TKyDBEdit* edtQuantidadeMaximaCompras = nullptr;
    TKyDBEdit* edtQuantidadeMaxima = nullptr;
    TKyDBCheckBox* chkSomentePrimeiraCompra = nullptr;
    TKyDBCheckBox* chkSomenteUnicaCompra = nullptr;
    TKyDBCheckBox* chkDescontoTotal = nullptr;
    TKyDBCheckBox* chkQuantidadeMaximaLimite = nullptr;
    TKyDBComboBox* cbxGeneroCupom = nullptr;
    QTabWidget* tabOpcoes = nullptr;
    QWidget* tabOpcoesVendaOnline = nullptr;
    QAction* popGeradordecupons = nullptr;
    QAction* mnuConfirmar = nullptr;
    QAction* mnuVoltarPendente = nullptr;
    QAction* popCancelarcupom = nullptr;

    // The scope lists, each a page with its navigator and grid, on the rule lists' engine.
    using TLista = TListasRegra::TLista;
    TLista Categoria, Linha, Horario, Viagem, Itinerario, Poltrona, Agencia;
    // The cancellation, a detail of the coupon.
    WizardPage* pagCancelado = nullptr;
    TKyZDataSet* dsCupomDescontoCancelado = nullptr;
    TKyDataSource* dtsCupomDescontoCancelado = nullptr;
    // The tickets that used the coupon.
    WizardPage* pagPassagem = nullptr;
    TKyClientDataSet* cdsPassagem = nullptr;
    TKyDataSource* dtsPassagem = nullptr;
    TKyDBGrid* grdPassagem = nullptr;
    TKywwDBNavigator* navPassagem = nullptr;

protected:
    void FormCreate() override;

private:
    void CriarPaginasListas();
    void PrepararListas();
    TLista CriarLista(TDefLista Def);
    void VerificarSalvarMestre();
    void VerificarUsos();
    void PercentagemSetText(Field& Sender, const QString& Text);
    bool Agencia_() const;

    TCicloRegra* FCiclo = nullptr;
    TListasRegra* FListas = nullptr;
    TDireitosCupom FDireitos;
    TLimiteCupom FLimite;

    TKyEventos FEventos; // the last member
};

// Opens the registry, or brings the open one forward.
TFormCadCupomDesconto* ExibirFormCadCupomDesconto();
// A coupon (Id not 0): a registry of its own filtered on it, shown modally; 0: a new registry,
// unfiltered, shown modelessly.
void AbrirCupomDesconto(int Id);
// The user's coupon rights as the permission actions are enabled now.
TDireitosCupom DireitosCupomAtuais();
