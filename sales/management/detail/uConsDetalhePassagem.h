#pragma once

// "Consultar detalhes da passagem": the four keys of a ticket on the parameters page and, once the
// wizard leaves it, everything recorded about that ticket on the pages after it (the ticket, its
// extras, passenger, discounts, payments, BP-e, NFS-e, insurance, linked tickets and history). It
// writes nothing but the personal-data access log; the look-up is TConsultaDetalhePassagem's.

#include "DetalhePassagem.h"
#include "KyEventos.h"
#include "uBaseAssMap.h"

#include <memory>

class TKyComboEdit;
class TKyDBComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyEdit;
class TKyMemo;
class TKywwDBNavigator;
class TKywwNavButton;

class TFConsDetalhePassagem : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFConsDetalhePassagem(QWidget* AOwner = nullptr);

    WizardPage* pagPassagem = nullptr;
    WizardPage* pagAdicional = nullptr;
    WizardPage* pagPassageiro = nullptr;
    WizardPage* pagDesconto = nullptr;
    WizardPage* pagFormasDePagamento = nullptr;
    WizardPage* pagBPe = nullptr;
    WizardPage* pagNFSe = nullptr;
    WizardPage* pagSeguroViagem = nullptr;
    WizardPage* pagVinculo = nullptr;
    WizardPage* pagHistorico = nullptr;

    TKyComboEdit* edtEmpresa_Codigo = nullptr;
    TKyEdit* edtEmpresa_Nome = nullptr;
    TKyEdit* edtModelo_Codigo = nullptr;
    TKyEdit* edtSerie_Codigo = nullptr;
    TKyEdit* edtBilhete = nullptr;
    TKyComboEdit* edtAcerto = nullptr;
    TKyDBComboEdit* edtRequisicao_Id = nullptr;
    TKyDBComboEdit* edtVenda_Id = nullptr;
    TKyDBComboEdit* edtHistorico_Id = nullptr;
    TKyDBGrid* grdDesconto = nullptr;
    TKyDBGrid* grdPagamento = nullptr;
    TKyDBGrid* grdNFSe = nullptr;
    TKyDBGrid* grdSeguroViagem = nullptr;
    TKyDBGrid* grdVinculos = nullptr;
    TKyDBGrid* grdTiposVinculos = nullptr;
    TKyMemo* mmoHistorico = nullptr;
    TKywwDBNavigator* navDesconto = nullptr;
    TKywwDBNavigator* navPagamento = nullptr;
    TKywwDBNavigator* navNFSe = nullptr;
    TKywwDBNavigator* navVinculo = nullptr;
    TKywwNavButton* navDescontoExcluir = nullptr;
    TKywwNavButton* navDescontoDetalhe = nullptr;
    TKywwNavButton* navNFSeDetalhes = nullptr;
    TKywwNavButton* navNFSeImprimir = nullptr;
    TKywwNavButton* navPagamentoSituacao = nullptr;
    TKywwNavButton* navVinculoConsultar = nullptr;

    TKyDataSource* dtsPassagem = nullptr;
    TKyDataSource* dtsDevolucao = nullptr;
    TKyDataSource* dtsDesconto = nullptr;
    TKyDataSource* dtsBPe = nullptr;
    TKyDataSource* dtsNFSe = nullptr;
    TKyDataSource* dtsPagamento = nullptr;
    TKyDataSource* dtsSeguroViagem = nullptr;
    TKyDataSource* dtsVinculos = nullptr;
    TKyDataSource* dtsTiposVinculos = nullptr;

    detalhePassagem::TConsultaDetalhePassagem& Consulta() { return *FConsulta; }
    // The state of the sale's, requisition's and discount deletion's buttons after the last look-up.
    const detalhePassagem::TBotoesDetalhe& BotoesDetalhe() const { return FBotoes; }

    void AssistenteActivePageChanging(WizardPage*& ToPage) override;
    void AssistenteActivePageChanged() override;
    void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;

    // The checks of the parameters page, the first that fails raised at its edit.
    void ValidarParametros();
    // The look-up of the ticket of the four keys and the state of the buttons after it.
    void ConsultarPassagem();
    void grdVinculosCellClick();
    void pagFormasDePagamentoPage();
    // The buttons of the pages (uConsDetalhePassagemAcoes.cpp).
    void navDescontoExcluirClick();
    void navDescontoDetalheClick();
    void navNFSeDetalhesClick();
    void navNFSeImprimirClick();
    void navPagamentoSituacaoClick();
    void navVinculoConsultarClick();
    void edtBPeChaveAcessoButtonClick();
    void edtRequisicao_IdButtonClick();
    void ListaItensRequisicao(int Requisicao);
    void edtVenda_IdButtonClick();
    void edtAcertoButtonClick();
    void edtTipoBilheteButtonClick();
    // "Imprimir": the ticket sheet, stored report 119, with the print rows.
    void AssistenteFinishButtonClick();

private:
    void MontarParametros();
    void MontarPaginas();
    void LigarFontes();
    void CriarBotoes();
    // The discount deletion's button as its right is held and the grid has rows.
    void DecidirBotoes();

    std::unique_ptr<detalhePassagem::TConsultaDetalhePassagem> FConsulta;
    detalhePassagem::TBotoesDetalhe FBotoes;
    TKyEventos FEventos; // the last member
};

// The ticket detail brought to the front (created when none is open) on its first page with the four
// texts in its key edits as given; with all four, the look-up runs at once and its error reaches the
// caller, leaving the screen on the parameters page.
TFConsDetalhePassagem* AbrirDetalhePassagem(const QString& Empresa, const QString& Modelo, const QString& Serie,
                                            const QString& Bilhete);
// The main menu's opener: the screen with its keys empty.
TFConsDetalhePassagem* ExibirConsDetalhePassagem();
