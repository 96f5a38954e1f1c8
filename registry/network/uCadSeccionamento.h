#pragma once

// Sections: the master with its switches, addresses, opening hours, turnstile companies and
// integration codes; its intermediary company with the service and gateway fees; a bus station's
// boarding fees; an agency's contracts; the terminals; an outsourced agency's card-product link;
// the billing data; and the situations. A new section gets its first situation, its gateway fees
// and its company history in the transaction of its insert. The menu opens it empty; other screens
// open it on one section:
//   TFBaseAssDB::ClassExibir<TFCadSeccionamento>(QStringLiteral("Seccionamento.Id = ") + QString::number(id));

#include "uBaseAssDBMap.h"

class TKyDBCheckBox;
class TKyDBComboBox;
class TKyDBComboEdit;
class TKyDBEdit;
class TKyDBGrid;
class TKyGroupBox;
class TKyZReadOnlyQuery;
class QTabWidget;

class TFCadSeccionamento : public TFBaseAssDBMap {
    Q_OBJECT
public:
    explicit TFCadSeccionamento(QWidget* AOwner = nullptr);

    void Preparar() override;
    void HabilitarPaginas() override;
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;
    void AssistenteActivePageChanged() override;

    // The current section's id (0 without one, or while a new one is not yet written).
    int Seccionamento_Id() const;

    // ---- The master and its situations
    QTabWidget* tabMestre = nullptr;
    TKyDBEdit* edtCodigo = nullptr;
    TKyDBComboBox* cbxTipo = nullptr;
    TKyDBEdit* edtExpiraReserva = nullptr;
    TKyDBEdit* edtCodigoANTT = nullptr;
    TKyDBEdit* edtCodigoInstalacaoANTT = nullptr;
    TKyDBCheckBox* chkeRodoviaria = nullptr;
    TKyDBCheckBox* chkPublico = nullptr;
    TKyDBCheckBox* chkTempoBloquearAcessoExtra = nullptr;
    TKyDBCheckBox* chkBloquearVendaDinheiro = nullptr;
    TKyDBCheckBox* chkBloquearReservaPoltrona = nullptr;
    WizardPage* pagSituacao = nullptr;
    TKyZReadOnlyQuery* dsSituacao = nullptr;
    TKyDataSource* dtsSituacao = nullptr;
    TKyDBGrid* grdSituacao = nullptr;
    TKywwNavButton* wwNavSituacaoNovo = nullptr;
    TKywwNavButton* wwNavSituacaoAtualizar = nullptr;
    QAction* mniListarSeccionamentosRetaguarda = nullptr;
    QAction* mniHistoricoBloqueioReservaPoltrona = nullptr;
    QAction* mniAuditoriaELogSeccionamento = nullptr;

    // Appends a situation of the current section ("Esta situação já está ativa." for the current one).
    void AdicionarSituacao(const QString& Situacao, const QString& Obs);
    // The intermediary-company history for the write of that kind, in its transaction.
    void GravarHistoricoAgenciadora(TUpdateKind Tipo);

    // ---- Fees, contracts, terminals and partner links
    WizardPage* pagSeccionamentoAgenciadora = nullptr;
    WizardPage* pagTaxaEmbarque = nullptr;
    WizardPage* pagContrato = nullptr;
    WizardPage* pagSeccionamentoPDV = nullptr;
    WizardPage* pagSeccionamentoCartaoKycard = nullptr;
    WizardPage* pagDadosCobranca = nullptr;
    TKyZDataSet* dsSeccionamentoTaxaServico = nullptr;
    TKyDataSource* dtsSeccionamentoTaxaServico = nullptr;
    TKyZDataSet* dsTaxaAdministrativa = nullptr;
    TKyDataSource* dtsTaxaAdministrativa = nullptr;
    TKyZDataSet* dsTaxaEmbarque = nullptr;
    TKyDataSource* dtsTaxaEmbarque = nullptr;
    TKyZDataSet* dsContrato = nullptr;
    TKyDataSource* dtsContrato = nullptr;
    TKyZDataSet* dsPontoVenda = nullptr;
    TKyDataSource* dtsPontoVenda = nullptr;
    TKyZDataSet* dsCatracaEletronica = nullptr;
    TKyDataSource* dtsCatracaEletronica = nullptr;
    TKyZDataSet* dsSeccionamentoCartaoKycard = nullptr;
    TKyDataSource* dtsSeccionamentoCartaoKycard = nullptr;
    TKyZDataSet* dsSeccionamentoOrvita = nullptr;
    TKyDataSource* dtsSeccionamentoOrvita = nullptr;
    TKyGroupBox* grpTaxaServico = nullptr;
    TKyGroupBox* grpTaxaAdministrativa = nullptr;
    TKyDBComboEdit* edtEmpresa_Codigo = nullptr;
    TKyDBEdit* edtToken = nullptr;
    TKyDBGrid* grdTaxaAdministrativa = nullptr;
    TKyDBGrid* grdTaxaEmbarque = nullptr;
    TKyDBGrid* grdContrato = nullptr;
    TKyDBGrid* grdPontoVenda = nullptr;
    TKyDBGrid* grdCatracaEletronica = nullptr;
    TKywwNavButton* navExcluirTxAdm = nullptr;
    TKywwNavButton* wwNavCatracaExcluir = nullptr;

    // The gateway fees of the new section, in its insert's transaction.
    void GerarTaxasAdministrativas();
    void InserirTaxaAdministrativa(int Seccionamento_Id, int Gateway_Id);

    void navExcluirTxAdmClick();
    void wwNavCatracaExcluirClick();
    void grdCatracaEletronicaEditButtonClick();
    void grdTaxaAdministrativaEditButtonClick();
    void edtPessoaResponsavel_IdButtonClick();

    // Master handlers reached from the screen's controls.
    void edtPessoa_IdButtonClick();
    void edtLocalidade_IdButtonClick();
    void edtSeccionamento_Codigo_AdministracaoButtonClick();
    void edtEmpresa_CodigoButtonClick();
    void navMestreLocalizarClick();
    void wwNavSituacaoNovoClick();
    void wwNavSituacaoAtualizarClick();
    void mniListarSeccionamentosRetaguardaClick();
    void mniHistoricoBloqueioReservaPoltronaClick();
    void mniAuditoriaELogSeccionamentoClick();

protected:
    void FormCreate() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void construirPaginasDetalhe();
    TKywwDBNavigator* wwNavCatraca = nullptr;
    void prepararMestre();
    void prepararDetalhes();
    void aplicarDireitos();
    void aplicarDireitosDetalhes();
    void habilitarPaginasDetalhe(bool Secao);
    void localidadeSetText(const QString& Texto);
    void dsMestreBeforePost();
    void dsMestreAfterUpdate(TUpdateKind Tipo);
    void dsMestreBeforeDelete();
    void dsTaxaAdministrativaBeforePost();
    void dsTaxaAdministrativaBeforeDelete();
    void dsCatracaEletronicaBeforeUpdate(TUpdateKind Tipo);
    void dsPontoVendaBeforePost();
    void dsPontoVendaBeforeDelete();
    void dsSeccionamentoCartaoKycardBeforePost();
    void pagSeccionamentoAgenciadoraPage();
    void popMestrePopup();

    bool FTaxaServicoVisivel = false;
    bool FTaxaAdministrativaVisivel = false;
    WizardPage* FPaginaDeixada = nullptr;
};

TFCadSeccionamento* ExibirCadSeccionamento();

// The opener of the sections registry, by name.
void RegistrarSeccionamentos();
